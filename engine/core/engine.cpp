#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/assets/resource_path.h"
#include "engine/base/format.h"
#include "engine/codecs/av_decode.h"
#include "engine/core/self_changing.h"

namespace engine {

namespace {
// False when the object does not take it.
bool sendTouch(DisplayObject& o, const char* phase, double x, double y) {
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.target = &o;
  return o.dispatchEvent(e);
}
}  // namespace

Engine::Engine(Backend backend)
    : backend_(std::move(backend)),
      tweens_(&now_),
      transitions_(&now_),
      stage_(std::make_shared<Group>()),
      scenes_(*stage_, &now_),
      audio_(std::move(backend_.mixer), &now_, &assets_),
      pictures_(assets_) {
  timers_.setClock(&now_);
  auto onError = [this](const std::exception& e) { reportError(e.what()); };
  tweens_.onError = onError;
  transitions_.onError = onError;
  scenes_.onError = onError;
  scenes_.onEvent = [this](const Scene& s, const std::string& phase) {
    traceLine("scene " + s.name() + " " + phase);
  };
  scenes_.onEnter = [this](const std::string& name, const std::string& effect, double timeMs) {
    traceLine("enter " + name + " " + (effect.empty() ? "-" : effect) + " " + num(timeMs));
  };
  audio_.trace = [this](const std::string& line) { traceLine(line); };
  audio_.afterLoad = [this](const std::string& path, bool loaded) {
    return afterLoad("sound", path, loaded);
  };
}

void Engine::setMemoryBudget(std::size_t bytes, std::size_t ceiling) {
  room_ = MemoryRoom(bytes, ceiling);
  applyBudget(bytes);
}

std::size_t Engine::memoryCeiling() const {
  return room_.ceiling(pictures_.outputScale());
}

void Engine::keepRoomFor(std::size_t pictureBytes) {
  if (!room_.limited()) return;
  applyBudget(room_.budgetFor(pictureBytes + audio_.cache().bytes(), pictures_.outputScale()));
}

std::size_t Engine::memoryLeftBesides(std::size_t pictureBytes) {
  // Sounds that nobody holds or wants any more go in the next trim: they leave room.
  return room_.leftBesides(pictureBytes + audio_.cache().keptBytes(), pictures_.outputScale());
}

void Engine::applyBudget(std::size_t bytes) {
  budget_ = bytes;
  assets_.setBudget(bytes);
}

void Engine::startDecoding(int pictureThreads, bool sounds) {
#ifdef __GLIBC__
  // Decoded pixels and samples come and go in blocks of up to megabytes, on several threads.
  // Under glibc's sliding threshold such blocks settle in the heap arenas once one has been
  // freed, and the arenas fragment: memory grows page after page over a long run. Blocks over
  // 256 KiB are mapped on their own and given back whole when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  pictures_.startWorkers(pictureThreads);
  if (sounds) audio_.cache().startWorker();
  if (assets_.workers() > 0) audio_.mixer().useWorkers(assets_);
}

Engine::~Engine() {
  // The workers decode with the mixer and the picture decoders: they stop before those go.
  assets_.stopWorkers();
  // Scenes and overlays first: their objects may hold sounds and pictures.
  overlays_.reset();
  stage_.reset();
}

void Engine::runFrame(Micros t) {
  now_ = t;
  timers_.fireDue(now_);
  scenes_.update(now_);
  tweens_.step(now_);
  transitions_.step(now_);
  physics_.step(now_);
  selfChanging()->step(now_);
  audio_.update(now_);
  for (const std::string& line : takeMediaLines()) print(line);
  if (backend_.render) backend_.render(*stage_);
}

std::optional<Micros> Engine::nextWork() const {
  if (tweens_.playing() > 0 || transitions_.active() > 0 || scenes_.changing() ||
      !physics_.empty() || !audio_.mixer().settled() || selfChanging()->anyChanges())
    return now_;
  return timers_.nextDue();
}

std::shared_ptr<const SelfChanging> Engine::selfChanging() const {
  if (!selfChanging_ || !selfChanging_->current(*stage_))
    selfChanging_ = std::make_shared<const SelfChanging>(*stage_);
  return selfChanging_;
}

void Engine::advanceTo(Micros untilMicros) {
  while (frameTime(frame_ + 1) <= untilMicros) {
    ++frame_;
    runFrame(frameTime(frame_));
  }
  now_ = std::max(now_, untilMicros);
}

bool Engine::send(Event& e) {
  traceLine("bus " + e.name);
  return bus_.dispatchEvent(e);
}

TimerHandle Engine::startTimer(double ms, std::function<void()> fn, int times) {
  return timers_.start(
      now_, ms, [this, fn = std::move(fn)] { guard(fn); }, times);
}

void Engine::print(const std::string& text) {
  traceLine("console " + text);
  if (consoleSink) consoleSink(text);
}

void Engine::guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    reportError(e.what());
  }
}

void Engine::reportError(const std::string& message) {
  ErrorEvent e;
  e.errorMessage = message;
  bool handled = false;
  try {
    handled = send(e);
  } catch (const std::exception& inner) {
    print(std::string("error in the error listener: ") + inner.what());
    handled = true;
  }
  if (!handled) print("unhandled error: " + message);
}

void Engine::tap(double x, double y) {
  const bool sameSeries = hadTap_ && now_ - lastTapAt_ <= kSeriesWindow &&
                          std::hypot(x - lastTapX_, y - lastTapY_) <= kTapReach;
  series_ = sameSeries ? series_ + 1 : 1;
  hadTap_ = true;
  lastTapAt_ = now_;
  lastTapX_ = x;
  lastTapY_ = y;
  traceLine("tap " + num(x) + " " + num(y) + " " + std::to_string(series_));
  guard([&] { deliverTap(x, y, series_); });
}

namespace {

bool shown(const DisplayObject& o) {
  return o.isVisible && o.alpha > 0;
}

// False when the object has no tap listener or none handles it.
bool offerTap(DisplayObject& o, double x, double y, int numTaps) {
  if (!o.hasEventListener("tap")) return false;
  TapEvent e;
  e.x = x;
  e.y = y;
  e.numTaps = numTaps;
  e.target = &o;
  auto keep = o.shared_from_this();
  return o.dispatchEvent(e);
}

// The shown objects under `g` at (x, y), topmost first; everything in a hidden group is hidden.
void collectHits(const Group& g, double x, double y, std::vector<DisplayHandle>& hits) {
  const auto& children = g.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const DisplayHandle& c = *it;
    if (!shown(*c)) continue;
    if (c->kind() == DisplayObject::Kind::Group)
      collectHits(static_cast<const Group&>(*c), x, y, hits);
    else if (c->hit(x, y))
      hits.push_back(c);
  }
}

// The groups within `view` that hold `hits`, innermost first, each once.
std::vector<DisplayHandle> groupsHolding(const std::vector<DisplayHandle>& hits,
                                         const DisplayObject& view) {
  std::vector<DisplayHandle> groups;
  for (const auto& o : hits) {
    for (Group* g = o->parent(); g && g != &view; g = g->parent()) {
      auto found = std::find_if(groups.begin(), groups.end(),
                                [&](const DisplayHandle& k) { return k.get() == g; });
      if (found == groups.end()) groups.push_back(g->shared_from_this());
    }
  }
  return groups;
}

// Who in one view hears the tap, settled before anyone does (listeners may change the tree):
// the objects under the point, then their groups, then the view itself. True once one handles
// it.
bool tapInView(DisplayObject& view, double x, double y, int numTaps) {
  if (view.kind() != DisplayObject::Kind::Group)
    return view.hit(x, y) && offerTap(view, x, y, numTaps);
  std::vector<DisplayHandle> hits;
  collectHits(static_cast<const Group&>(view), x, y, hits);
  const std::vector<DisplayHandle> groups = groupsHolding(hits, view);
  for (const auto& o : hits)
    if (offerTap(*o, x, y, numTaps)) return true;
  for (const auto& g : groups)
    if (offerTap(*g, x, y, numTaps)) return true;
  return offerTap(view, x, y, numTaps);
}

}  // namespace

void Engine::deliverTap(double x, double y, int numTaps) {
  // Every object under the point hears the tap, topmost first, until a listener handles it;
  // objects without a tap listener let it through. Transparent or hidden objects, and everything
  // in a transparent or hidden group, take none. Then the groups that hold the tapped objects
  // hear it, innermost first, and the scene's view last (it hears every tap that reaches it).
  for (const DisplayHandle& view : tapViews())
    if (shown(*view) && tapInView(*view, x, y, numTaps)) return;
}

std::vector<DisplayHandle> Engine::tapViews() const {
  std::vector<DisplayHandle> views;
  const auto top = stage_->children();
  for (auto v = top.rbegin(); v != top.rend(); ++v) {
    if (v->get() != overlays_.get()) {
      views.push_back(*v);
      continue;
    }
    if (!shown(*overlays_)) continue;
    const auto layers = overlays_->children();
    views.insert(views.end(), layers.rbegin(), layers.rend());
  }
  return views;
}

void Engine::touch(double x, double y, bool down) {
  guard([&] {
    if (down)
      touchDown(x, y);
    else
      touchUp(x, y);
  });
}

void Engine::touchDown(double x, double y) {
  touched_.reset();
  dragged_.reset();
  touchListener_.reset();
  takeTouch(*stage_, x, y);
}

bool Engine::takeTouch(Group& g, double x, double y) {
  // Topmost first; what a group holds comes before the group itself.
  auto offer = [&](DisplayObject& o) {
    if (!o.hasEventListener("touch")) return false;
    auto keep = o.shared_from_this();
    if (!sendTouch(o, "began", x, y)) return false;
    touchListener_ = keep;
    return true;
  };
  const auto children = g.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    DisplayObject& c = **it;
    if (!shown(c)) continue;
    if (c.kind() == DisplayObject::Kind::Group) {
      if (takeTouch(static_cast<Group&>(c), x, y)) return true;
      if (!c.hit(x, y)) continue;
      if (auto area = std::dynamic_pointer_cast<ScrollArea>(c.shared_from_this())) {
        area->beginDrag(x, y);
        dragged_ = area;
        return true;
      }
      if (offer(c)) return true;
    } else if (c.hit(x, y)) {
      if (c.kind() == DisplayObject::Kind::Widget) {
        auto* w = static_cast<Widget*>(&c);
        w->setPressed(true);
        touched_ = std::static_pointer_cast<Widget>(w->shared_from_this());
        return true;
      }
      if (offer(c)) return true;
    }
  }
  return false;
}

void Engine::touchUp(double x, double y) {
  if (auto area = dragged_.lock()) {
    dragged_.reset();
    area->dragTo(x, y);
    area->endDrag();
  }
  if (auto o = touchListener_.lock()) {
    touchListener_.reset();
    sendTouch(*o, "ended", x, y);
  }
  auto w = touched_.lock();
  touched_.reset();
  if (!w) return;
  w->setPressed(false);
  if (w->hit(x, y) && w->onRelease) w->onRelease();
}

void Engine::touchMove(double x, double y) {
  guard([&] {
    if (auto area = dragged_.lock()) area->dragTo(x, y);
    if (auto o = touchListener_.lock()) sendTouch(*o, "moved", x, y);
  });
}

void Engine::key(const std::string& name, bool down) {
  KeyEvent e;
  e.keyName = name;
  e.phase = down ? "down" : "up";
  guard([&] { bus_.dispatchEvent(e); });
}

void Engine::notice(const std::string& text) {
  print(text);
  if (noticeSink) noticeSink(text);
}

std::string Engine::afterLoad(const std::string& kind, const std::string& path, bool loaded) {
  const Folders f = backend_.system ? backend_.system->folders() : Folders{};
  const std::string own = resourceFileOf(f.resources, f.placeholders, path);
  const bool ownFile = own == path;
  const std::string standIn =
      loaded || !ownFile ? std::string() : placeholderFor(f.resources, f.placeholders, path);
  std::string why = unusableWhy(own);
  // A missing picture is a blank, told for the whole folder; a missing sound is silence.
  if (why.empty() && !loaded && ownFile && kind == "sound" && !resourcePresent(path))
    why = "missing";
  if (!why.empty() && told_.insert(own).second)
    notice(unusableLine(kind, own, why, (loaded && !ownFile) || !standIn.empty()));
  return standIn;
}

PictureHandle Engine::picture(const std::string& path) {
  PictureHandle pic = pictures_.get(path);
  if (const std::string standIn = afterLoad("picture", path, pic != nullptr); !standIn.empty())
    pic = pictures_.get(standIn);
  return pic;
}

std::shared_ptr<Image> Engine::newImage(const std::string& path, double w, double h) {
  PictureHandle pic = picture(path);
  if (!pic) return nullptr;
  return std::make_shared<Image>(pic, w, h);
}

std::shared_ptr<Rect> Engine::newRect(double w, double h) {
  return std::make_shared<Rect>(w, h);
}

std::shared_ptr<ScrollArea> Engine::newScrollArea(double w, double h) {
  return std::make_shared<ScrollArea>(w, h, &now_);
}

Group& Engine::overlays() {
  if (!overlays_) {
    overlays_ = std::make_shared<Group>();
    stage_->insert(overlays_);
    scenes_.keepBelow(overlays_.get());
  }
  return *overlays_;
}

GroupHandle Engine::newGroup() {
  return std::make_shared<Group>();
}

SheetHandle Engine::newImageSheet(const std::string& path, std::vector<FrameRect> frames,
                                  int sheetW, int sheetH) {
  PictureHandle pic = picture(path);
  if (!pic || frames.empty()) return nullptr;
  auto sheet = std::make_shared<ImageSheet>();
  sheet->picture = pic;
  sheet->frames = std::move(frames);
  sheet->sheetWidth = sheetW;
  sheet->sheetHeight = sheetH;
  return sheet;
}

std::shared_ptr<Sprite> Engine::newSprite(const SheetHandle& sheet,
                                          std::vector<Sequence> sequences) {
  if (!sheet) return nullptr;
  return std::make_shared<Sprite>(sheet, std::move(sequences));
}

std::shared_ptr<Widget> Engine::newWidget(const std::string& normal, const std::string& pressed,
                                          double w, double h) {
  return std::make_shared<Widget>(picture(normal), picture(pressed), w, h);
}

std::shared_ptr<Canvas> Engine::newCanvas() {
  return std::make_shared<Canvas>();
}

std::shared_ptr<Emitter> Engine::newEmitter(EmitterParams params, const std::string& texturePath) {
  PictureHandle texture = texturePath.empty() ? nullptr : picture(texturePath);
  return std::make_shared<Emitter>(std::move(params), std::move(texture), random_);
}

std::shared_ptr<Video> Engine::newVideo(const std::string& path, double w, double h) {
  // A file found unusable is not opened again while it is as it was.
  std::unique_ptr<VideoDecoder> decoder;
  if (unusableWhy(path).empty()) {
    std::string why;
    decoder = VideoDecoder::open(path, &why);
    if (!decoder) markUnusable(path, why);
  }
  return std::make_shared<Video>(std::move(decoder), w, h);
}

}  // namespace engine
