/*
 * Builds the thumbnail strip, shows it scrolled to the current page, and leaves the page when
 * another thumbnail is tapped. make must run before show or hide, since both work on the group
 * that make stores in the application state and throw without it. Hiding only sets the alpha to 0,
 * so the strip stays built. A tap clears up sounds and timers, hides the strip, and then changes
 * the scene.
 */
#include "folio/extlib/k_navi.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/base/content.h"
#include "folio/runtime.h"

namespace folio {

KNavi::~KNavi() {
  // The engine outlives the book's modules: their strips leave the screen with them.
  for (const auto& weak : built_)
    if (auto g = weak.lock()) g->removeSelf();
}

void KNavi::make(KNaviOptions options, std::function<void()> beforeLeave) {
  // Copied because `options` is moved from below while the edge is still needed. It is checked
  // before anything is stored, so an unknown edge leaves the previous strip and options as they
  // were.
  const std::string dire = options.dire;
  if (dire != "top" && dire != "bottom" && dire != "left" && dire != "right")
    throw std::invalid_argument("kNavi: unknown edge \"" + dire + "\"");
  options_ = std::move(options);
  beforeLeave_ = std::move(beforeLeave);
  auto& engine = rt_.engine;

  auto group = engine.newGroup();
  rt_.app.kNavig = group;
  built_.push_back(group);

  // Excluded pages get no entry and so leave no hole in the strip: of pages 1 to 5 without 2, page
  // 4 is the third entry.
  entries_.clear();
  for (int page = 1; page <= options_.totPages; ++page) {
    const auto& ex = options_.exclude;
    if (std::find(ex.begin(), ex.end(), page) != ex.end()) continue;
    entries_.push_back({options_.imageDir + "p" + std::to_string(page) + "_thumb.png", page});
  }

  // The background and the scroll area share one place and size.
  const double W = engine::kContentWidth, H = engine::kContentHeight;
  // The strip is one thumbnail plus a gap on either side: a height of 100 gives 120, and the
  // bottom strip then starts at H - 120.
  const double T = options_.thumbH + 2 * kGap, S = options_.thumbW + 2 * kGap;
  double left = 0, top = 0, width = W, height = T;
  if (dire == "bottom") top = H - T;
  if (dire == "left" || dire == "right") width = S, height = H;
  if (dire == "right") left = W - S;
  auto back = engine.newRect(width, height);
  // The rectangle is placed by its centre, the scroll area by its top left corner, hence the
  // different sums for the same place.
  back->x = left + width / 2;
  back->y = top + height / 2;
  back->fill = {options_.backColor[0] / 255, options_.backColor[1] / 255,
                options_.backColor[2] / 255, 1};
  back->alpha = options_.alpha;
  group->insert(back);
  auto area = engine.newScrollArea(width, height);
  area->x = left;
  area->y = top;
  area->scrollsAcross = across();
  area->scrollsDown = !across();
  area->showsScrollBar = true;
  rt_.app.kNavigation = area;

  items_ = engine.newGroup();
  double x = 0, y = 0, lastWidth = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    auto thumb = thumbnail(entries_[i]);
    if (across()) {
      // Thumbnails 100 wide start at x = 10, 120, 230.
      x = i == 0 ? kGap : x + kGap + lastWidth;
      y = options_.thumbH / 2 + 5;
    } else {
      x = kGap;
      // Here y is the centre of a thumbnail, so the first lies half its height below the gap:
      // heights of 100 give 60, 170, 280.
      y = i == 0 ? kGap + thumb->height() / 2 : y + kGap + thumb->height();
    }
    thumb->x = x;
    thumb->y = y;
    lastWidth = thumb->width();
    items_->insert(thumb);
  }
  area->content().insert(items_);
  group->insert(area);
  // Touches on the strip go no further, to the page below.
  group->addEventListener("touch", this, [](engine::Event&) { return true; });
  engine.overlays().insert(group);
}

engine::DisplayHandle KNavi::thumbnail(const Entry& entry) {
  const std::string path = rt_.resourcePath(entry.file);
  engine::DisplayHandle thumb;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    if (auto pic = rt_.engine.pictures().get(path))
      thumb = rt_.engine.newImage(path, pic->fileWidth(), pic->fileHeight());
  }
  // A missing or unreadable picture is replaced by a plain square, so its page can still be
  // reached.
  if (!thumb) {
    rt_.engine.print(entry.file + " does not exist!");
    thumb = rt_.engine.newRect(100, 100);
  }
  // make relies on these anchors: its x is the thumbnail's left edge and its y the vertical
  // centre.
  thumb->anchorX = 0;
  thumb->anchorY = 0.5;
  thumb->setField("page", entry.page);
  const int page = entry.page;
  thumb->addEventListener("tap", this, [this, page](engine::Event&) { return tapped(page); });
  return thumb;
}

void KNavi::show() {
  auto& group = rt_.app.kNavig;
  if (!group || !rt_.app.kNavigation) throw std::logic_error("kNavi: the page strip is not built");
  group->alpha = 1;
  std::size_t k = 1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].page == options_.curPage) k = i + 1;
  // Counts the entries before the current page; a page with no entry counts as the first. With
  // widths of 100, the third entry scrolls to -(20 + 200) = -220, which brings its thumbnail from
  // x = 230 to 10, keeping the leading gap.
  const double before = static_cast<double>(k - 1);
  if (across())
    rt_.app.kNavigation->scrollToPosition(-(before * kGap + before * options_.thumbW),
                                          std::nullopt);
  else
    rt_.app.kNavigation->scrollToPosition(std::nullopt,
                                          -(before * kGap + before * options_.thumbH));
  // If a tap has already hidden the strip, the alpha is 0 and the timer does nothing.
  rt_.app.startTimer("timer_nav", kHideAfterMs, [this] {
    if (rt_.app.kNavig && rt_.app.kNavig->alpha == 1) hide();
  });
}

void KNavi::hide() {
  if (!rt_.app.kNavig) throw std::logic_error("kNavi: the page strip is not built");
  rt_.app.kNavig->alpha = 0;
}

bool KNavi::tapped(int page) {
  rt_.engine.print("current page: " + std::to_string(options_.curPage) +
                   " clicked: " + std::to_string(page));
  if (page == options_.curPage) return false;  // the tap goes on to what lies below
  rt_.app.disposeMultiplier = 1;
  auto& audio = rt_.engine.audio();
  // The list is emptied as it is taken, so a later tap on the same strip cannot release the sounds
  // a second time.
  const auto sounds = std::exchange(options_.audio, {});
  for (const auto& [channel, sound] : sounds) {
    audio.stop(channel);
    if (sound) audio.release(sound);
  }
  // This cancels the strip's own hiding timer too, which is why hide is called directly
  // afterwards.
  if (options_.timer == 1) rt_.app.cancelAllTimers();
  hide();
  auto& scenes = rt_.engine.scenes();
  const std::string target = sceneClass(page);
  // A target scene that was already created is removed, so that it is not entered in its old
  // state.
  if (auto* s = scenes.find(target); s && s->created()) scenes.removeScene(target);
  if (beforeLeave_) beforeLeave_();
  scenes.gotoScene(target);
  return true;
}

void defineNavigationModule(Runtime& rt) {
  // The maker keeps a reference to the runtime, which must therefore outlive its use.
  rt.modules.define("extlib/kNavi", [&rt] { return std::make_shared<KNavi>(rt); });
}

}  // namespace folio
