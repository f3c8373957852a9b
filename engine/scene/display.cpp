/*
 * Places a tree of display objects and finds what a point touches. Each object gives a transform
 * into its parent's space; multiplied up the parent_ chain these give content coordinates, which
 * bounds and clips use and hit tests invert. Groups own children by shared handle and children
 * point back at them, so both links must change together. Sprites turn played time into a frame,
 * whose size feeds the same transforms.
 */
#include "engine/scene/display.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The right operand acts first: (t * o) applied to a point is t applied to o's result.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

void Affine::apply(double px, double py, double& ox, double& oy) const {
  ox = a * px + c * py + e;
  oy = b * px + d * py + f;
}

std::optional<Affine> Affine::inverse() const {
  double det = a * d - b * c;
  if (std::abs(det) < 1e-12) return std::nullopt;
  Affine r;
  r.a = d / det;
  r.b = -b / det;
  r.c = -c / det;
  r.d = a / det;
  // Needs the inverted a to d from above. Scale 2 with e = 10 gives r.a = 0.5 and r.e = -5: 4 goes
  // to 18 and back to 9 - 5 = 4.
  r.e = -(r.a * e + r.c * f);
  r.f = -(r.b * e + r.d * f);
  return r;
}

Affine Affine::rotateDegrees(double deg) {
  double rad = deg * std::numbers::pi / 180.0;
  double cs = std::cos(rad), sn = std::sin(rad);
  return {cs, sn, -sn, cs, 0, 0};
}

// The parent may hold the last handle, so this object may be gone on return.
void DisplayObject::removeSelf() {
  if (parent_) parent_->remove(this);
}

double DisplayObject::field(const std::string& key, double fallback) const {
  auto it = fields_.find(key);
  return it == fields_.end() ? fallback : it->second;
}

// Read right to left: the anchor goes to the origin, then scale, turn and move. With width 100,
// anchorX 0.5, xScale 2 and x 300, unturned, the left edge lands at 300 - 100 = 200.
Affine DisplayObject::localTransform() const {
  return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-anchorX * width(), -anchorY * height());
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  for (const Group* g = parent_; g; g = g->parent()) t = g->localTransform() * t;
  return t;
}

double DisplayObject::shownAlpha() const {
  double a = alpha;
  for (const Group* g = parent_; g; g = g->parent()) a *= g->alpha;
  return std::clamp(a, 0.0, 1.0);
}

bool DisplayObject::takesInput() const {
  for (const DisplayObject* o = this; o; o = o->parent()) {
    if (!o->isVisible || o->alpha <= 0) return false;
  }
  return true;
}

// A turn can make any corner the extreme, so all four are taken: a 10 by 10 square at 45 degrees
// spans about 14.1.
Box boundsOf(const Affine& t, const Box& b) {
  double xs[4], ys[4];
  t.apply(b.left, b.top, xs[0], ys[0]);
  t.apply(b.right, b.top, xs[1], ys[1]);
  t.apply(b.left, b.bottom, xs[2], ys[2]);
  t.apply(b.right, b.bottom, xs[3], ys[3]);
  return {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
          *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)};
}

static Box transformedBox(const Affine& t, double w, double h) {
  return boundsOf(t, {0, 0, w, h});
}

Box DisplayObject::boundsInParent() const {
  return transformedBox(localTransform(), width(), height());
}

Box DisplayObject::contentBounds() const {
  return transformedBox(contentTransform(), width(), height());
}

bool DisplayObject::insideClips(double cx, double cy) const {
  for (const Group* g = parent_; g; g = g->parent()) {
    if (!g->clip) continue;
    const Box b =
        transformedBox(g->contentTransform() * Affine::translate(g->clip->left, g->clip->top),
                       g->clip->width(), g->clip->height());
    if (cx < b.left || cx > b.right || cy < b.top || cy > b.bottom) return false;
  }
  return true;
}

// The point is taken back into the object's own space, so a turned object is tested by its true
// outline. One scaled to nothing has no inverse and cannot be hit.
bool DisplayObject::hit(double cx, double cy) const {
  if (!insideClips(cx, cy)) return false;
  auto inv = contentTransform().inverse();
  if (!inv) return false;
  double lx, ly;
  inv->apply(cx, cy, lx, ly);
  return lx >= 0 && ly >= 0 && lx <= width() && ly <= height();
}

// Children held by other handles outlive the group and must not keep a dangling parent.
Group::~Group() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const DisplayHandle& child) {
  insertAt(children_.size(), child);
}

void Group::insertAt(std::size_t index, const DisplayHandle& child) {
  if (!child || child.get() == this) return;
  // `child` may refer to the entry in the old parent's vector, which remove erases; the copy keeps
  // handle and object alive.
  DisplayHandle keep = child;
  if (keep->parent_) keep->parent_->remove(keep.get());
  // Clamped after the removal, which may have shortened this same vector: moving the first of
  // three to index 3 finds two left and lands at 2.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
  changed();
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const DisplayHandle& c) { return c.get() == child; });
  if (it == children_.end()) return;
  DisplayHandle keep = *it;  // destroyed after we are done with the vector
  keep->parent_ = nullptr;
  children_.erase(it);
  changed();
}

void Group::toFront(DisplayObject* child) {
  if (auto i = indexOf(child)) {
    // The vector may be the sole owner, so this handle spans the gap between erase and push_back.
    // parent_ stays as it is.
    DisplayHandle keep = children_[*i];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*i));
    children_.push_back(keep);
    changed();
  }
}

void Group::toBack(DisplayObject* child) {
  if (auto i = indexOf(child)) {
    DisplayHandle keep = children_[*i];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(*i));
    children_.insert(children_.begin(), keep);
    changed();
  }
}

// Counts on every ancestor too, so the root's count moves with an insertion, removal or reordering
// at any depth.
void Group::changed() {
  for (Group* g = this; g; g = g->parent_) ++g->treeChanges_;
}

std::optional<std::size_t> Group::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return i;
  return std::nullopt;
}

namespace {

// The box around every child's box; empty without children.
template <typename Children, typename BoxOf>
Box boxAround(const Children& children, BoxOf boxOf) {
  if (children.empty()) return {};
  // Seeded from the first child: starting from an empty box would stretch a span of 100 to 150
  // into 0 to 150.
  Box box = boxOf(*children.front());
  for (const auto& c : children) {
    const Box b = boxOf(*c);
    box.left = std::min(box.left, b.left);
    box.top = std::min(box.top, b.top);
    box.right = std::max(box.right, b.right);
    box.bottom = std::max(box.bottom, b.bottom);
  }
  return box;
}

}  // namespace

Box Group::childrenBox() const {
  return boxAround(children_, [](const DisplayObject& c) { return c.boundsInParent(); });
}

// With anchorChildren the anchor point of the children's box lands on x, y: left 20, width 100 and
// anchorX 0.5 shift by -70. Moving a child can thus shift the whole group.
Affine Group::localTransform() const {
  Affine t =
      Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale);
  if (!anchorChildren) return t;
  Box box = childrenBox();
  return t * Affine::translate(-(box.left + anchorX * box.width()),
                               -(box.top + anchorY * box.height()));
}

Box Group::boundsInParent() const {
  Box inner = childrenBox();
  Affine t = localTransform() * Affine::translate(inner.left, inner.top);
  return transformedBox(t, inner.width(), inner.height());
}

Box Group::contentBounds() const {
  return boxAround(children_, [](const DisplayObject& c) { return c.contentBounds(); });
}

bool Group::hit(double cx, double cy) const {
  return std::any_of(children_.begin(), children_.end(),
                     [&](const DisplayHandle& c) { return c->hit(cx, cy); });
}

Image::Image(PictureHandle picture, double w, double h)
    : DisplayObject(Kind::Image), picture_(std::move(picture)) {
  width_ = w;
  height_ = h;
}

Sprite::Sprite(SheetHandle sheet, std::vector<Sequence> sequences)
    : DisplayObject(Kind::Sprite), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  // Keeps sequences_[current_] valid for the methods below.
  if (sequences_.empty()) sequences_.push_back(Sequence{"default", 1, 1, 0, 0, false});
  updateFrame();
}

double Sprite::width() const {
  return currentRect().width;
}

double Sprite::height() const {
  return currentRect().height;
}

// Stops and rewinds; play must follow to run it. An unknown name changes nothing.
bool Sprite::setSequence(const std::string& seqName) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name == seqName) {
      current_ = i;
      elapsed_ = 0;
      playing_ = false;
      updateFrame();
      return true;
    }
  }
  return false;
}

// Time runs on from elapsed_, so a finished sequence ends again at the next update unless
// setSequence rewinds it.
void Sprite::play(Micros now) {
  if (playing_) return;
  playing_ = true;
  playedAt_ = now;
}

void Sprite::pause(Micros now) {
  if (!playing_) return;
  elapsed_ += now - playedAt_;
  playing_ = false;
  showFrameAt(elapsed_);
}

const std::string& Sprite::sequence() const {
  return sequences_[current_].name;
}

// At least 1, and cut at the sheet's end: start 8, count 5 of 10 frames gives 3.
int Sprite::frameCount() const {
  const Sequence& s = sequences_[current_];
  int total = sheet_ ? static_cast<int>(sheet_->frames.size()) : 1;
  int start = std::clamp(s.start, 1, std::max(total, 1));
  return std::max(1, std::min(s.count, total - start + 1));
}

int Sprite::sheetFrame() const {
  int total = sheet_ ? static_cast<int>(sheet_->frames.size()) : 1;
  int start = std::clamp(sequences_[current_].start, 1, std::max(total, 1));
  return start + frameInSequence_;
}

const FrameRect& Sprite::currentRect() const {
  static const FrameRect none{};
  if (!sheet_ || sheet_->frames.empty()) return none;
  return sheet_->frames[static_cast<std::size_t>(sheetFrame() - 1)];
}

void Sprite::update(Micros now) {
  if (!playing_) return;
  showFrameAt(elapsed_ + (now - playedAt_));
}

void Sprite::updateFrame() {
  showFrameAt(elapsed_);
}

void Sprite::showFrameAt(Micros played) {
  const Sequence& s = sequences_[current_];
  const int n = frameCount();
  const auto passTime = static_cast<Micros>(std::llround(s.time * 1000.0));
  if (passTime <= 0) {  // a pass without time is over at once
    frameInSequence_ = n - 1;
    if (s.loopCount > 0) playing_ = false;
    return;
  }
  // A bounce pass runs 1 2 3 2 and lands on 1 again, which is where the next pass begins, so
  // the first frame shows no longer at the turn than any other.
  const int passLength = s.bounce && n > 1 ? 2 * (n - 1) : n;
  // Multiplying before dividing avoids a rounded frame time: 3 frames in 100000 would take 33333
  // each and reach step 3 at 99999, a microsecond early.
  const long long step = played * n / passTime;  // frames shown so far, each time / n long
  const long long total = static_cast<long long>(passLength) * s.loopCount;
  long long idx = 0;
  if (s.loopCount > 0 && step >= total) {
    idx = s.bounce ? 0 : n - 1;  // rests on the frame the last pass reached
    playing_ = false;
    elapsed_ = played;
  } else {
    idx = step % passLength;
  }
  // Past the last frame a bounce walks back: 4 frames make a pass of 6, so idx 4 shows 6 - 4 = 2,
  // the third frame.
  frameInSequence_ = static_cast<int>(idx < n ? idx : passLength - idx);
}

Widget::Widget(PictureHandle normal, PictureHandle pressed, double w, double h)
    : DisplayObject(Kind::Widget), normal_(std::move(normal)), pressedPic_(std::move(pressed)) {
  width_ = w;
  height_ = h;
}

}  // namespace engine
