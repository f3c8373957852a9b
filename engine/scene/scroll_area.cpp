/*
 * Moves a content group behind a fixed clip box and lays two scroll bars from where that group
 * stands. Drags, jumps and slides end in place(), which applies the axis locks and then lays the
 * bars again. Starting a slide drops a drag and the other way round, so the two never pull on the
 * content together. A slide advances only in step(), whose time must come from the clock given to
 * the constructor.
 */
#include "engine/scene/scroll_area.h"

#include <algorithm>

#include "engine/scene/tween.h"

namespace engine {

namespace {
constexpr double kBarMargin = 2;
constexpr double kBarMinLength = 24;
const Color kBarColor{0.2, 0.2, 0.2, 0.5};

// Extent of the content along one axis: its far edge, with the margin before its first child
// kept after its last.
double extent(double nearEdge, double farEdge) {
  return farEdge + std::max(0.0, nearEdge);
}
}  // namespace

ScrollArea::ScrollArea(double width, double height, const Micros* clock)
    : viewW_(width),
      viewH_(height),
      clock_(clock),
      content_(std::make_shared<Group>()),
      barAcross_(std::make_shared<Rect>(kBarThickness, kBarThickness)),
      barDown_(std::make_shared<Rect>(kBarThickness, kBarThickness)) {
  clip = Box{0, 0, width, height};
  // The content goes in before the bars, so that they lie over it.
  insert(content_);
  for (const auto& bar : {barAcross_, barDown_}) {
    bar->fill = kBarColor;
    bar->isVisible = false;
    insert(bar);
  }
}

double ScrollArea::minScrollX() const {
  const Box b = content_->childrenBox();
  // With a view 320 wide and children from 10 to 500, the extent is 510 and the lowest position is
  // -190; content that fits gives 0.
  return std::min(0.0, viewW_ - extent(b.left, b.right));
}

double ScrollArea::minScrollY() const {
  const Box b = content_->childrenBox();
  return std::min(0.0, viewH_ - extent(b.top, b.bottom));
}

void ScrollArea::place(double px, double py) {
  if (scrollsAcross) content_->x = px;
  if (scrollsDown) content_->y = py;
  layoutBars();
}

void ScrollArea::scrollTo(std::optional<double> px, std::optional<double> py) {
  slide_.reset();
  drag_.reset();
  place(px.value_or(scrollX()), py.value_or(scrollY()));
}

void ScrollArea::scrollToPosition(std::optional<double> px, std::optional<double> py,
                                  double timeMs) {
  if (timeMs <= 0) {
    scrollTo(px, py);
    return;
  }
  drag_.reset();
  // An absent coordinate gets the present position as its target, so that axis stands still during
  // the slide.
  slide_ = Slide{scrollX(), scrollY(),     px.value_or(scrollX()), py.value_or(scrollY()),
                 now(),     millis(timeMs)};
}

void ScrollArea::beginDrag(double cx, double cy) {
  slide_.reset();
  drag_ = Drag{cx, cy};
}

void ScrollArea::dragTo(double cx, double cy) {
  if (!drag_) return;
  // Never further past an end than where the content stands now, so content that a scroll
  // put past its end comes back but goes no further out.
  auto follow = [](double at, double by, double lowest) {
    // Since the lowest position is at most 0, the lower bound cannot exceed the upper. Content
    // standing at 30 has 30 as its upper bound: a move of -10 gives 20, one of +10 stays at 30.
    return std::clamp(at + by, std::min(lowest, at), std::max(0.0, at));
  };
  const double nx = follow(scrollX(), cx - drag_->lastX, minScrollX());
  const double ny = follow(scrollY(), cy - drag_->lastY, minScrollY());
  // The finger's place is kept even when the content was held at an end, so it moves as soon as
  // the finger turns back.
  drag_->lastX = cx;
  drag_->lastY = cy;
  place(nx, ny);
}

void ScrollArea::endDrag() {
  drag_.reset();
}

void ScrollArea::step(Micros t) {
  if (slide_) {
    const Slide s = *slide_;
    const double k =
        s.duration > 0 ? std::clamp(double(t - s.start) / double(s.duration), 0.0, 1.0) : 1.0;
    const double e = ease("outQuad", k);
    // Halfway through, the easing gives 0.75, so a slide from 0 to -200 stands at -150.
    place(s.fromX + (s.toX - s.fromX) * e, s.fromY + (s.toY - s.fromY) * e);
    if (k >= 1) slide_.reset();
  }
  // Also runs without a slide, because the children, and with them the extent, may have changed
  // since the last frame.
  layoutBars();
}

void ScrollArea::layoutBars() {
  const Box b = content_->childrenBox();
  // A bar is a unit square stretched: its length shows how much of the content is in view,
  // its place how far along the view stands.
  auto lay = [](Rect& bar, bool on, double view, double total, double at, double crossView,
                double& along, double& cross, double& length) {
    bar.isVisible = on && total > view;
    if (!bar.isVisible) return;
    const double track = std::max(0.0, view - 2 * kBarMargin);
    // The minimum length is itself capped by the track, which keeps the clamp bounds in order in a
    // very small area.
    length = std::clamp(track * view / total, std::min(kBarMinLength, track), track);
    const double k = std::clamp(-at / (total - view), 0.0, 1.0);
    // The bar is placed by its centre, hence the half length. A view of 200 over 400 has a track
    // of 196 and a bar of 98; at -100, k is 0.5 and the centre lies at 100.
    along = kBarMargin + (track - length) * k + length / 2;
    cross = crossView - kBarMargin - kBarThickness / 2;
  };
  double along = 0, cross = 0, length = 0;
  lay(*barAcross_, showsScrollBar && scrollsAcross, viewW_, extent(b.left, b.right), scrollX(),
      viewH_, along, cross, length);
  barAcross_->x = along;
  barAcross_->y = cross;
  barAcross_->xScale = length / kBarThickness;
  barAcross_->yScale = 1;
  lay(*barDown_, showsScrollBar && scrollsDown, viewH_, extent(b.top, b.bottom), scrollY(), viewW_,
      along, cross, length);
  barDown_->x = cross;
  barDown_->y = along;
  barDown_->xScale = 1;
  barDown_->yScale = length / kBarThickness;
}

// This and the two overrides below name the DisplayObject version, passing over Group, so that the
// area answers as one box and not through its children.
Box ScrollArea::boundsInParent() const {
  return DisplayObject::boundsInParent();
}

Box ScrollArea::contentBounds() const {
  return DisplayObject::contentBounds();
}

bool ScrollArea::hit(double cx, double cy) const {
  return DisplayObject::hit(cx, cy);
}

}  // namespace engine
