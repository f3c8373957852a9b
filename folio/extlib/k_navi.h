// `extlib/kNavi`: a strip of page thumbnails along one edge of the screen, above every page.
// The reader scrolls it and taps a thumbnail to go to its page; it hides itself five seconds
// after it is shown.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/display.h"
#include "engine/sound/audio.h"
#include "folio/modules.h"

namespace folio {

class Runtime;

// The options of `new`; left at their defaults, they build nothing (the edge is required).
struct KNaviOptions {
  std::string dire;  // the edge: "top", "bottom", "left" or "right"
  double thumbW = 0, thumbH = 0;
  int totPages = 0;                          // pages 1 to this get a thumbnail
  std::vector<int> exclude;                  // pages that get none
  int curPage = 0;                           // the page shown when the strip is built
  std::string imageDir;                      // folder of the thumbnails inside the resource folder
  std::array<double, 3> backColor{0, 0, 0};  // 0 to 255
  double alpha = 1;                          // the background's
  // Channels to stop and sounds to release when the strip leaves the page.
  std::vector<std::pair<int, engine::SoundHandle>> audio;
  int timer = 0;  // 1: cancel every timer of the registry when the strip leaves the page
};

class KNavi : public Module {
 public:
  explicit KNavi(Runtime& rt) : rt_(rt) {}
  ~KNavi() override;

  struct Entry {
    std::string file;  // inside the resource folder
    int page = 0;
  };

  // `new`: builds the strip into the engine's overlays and makes it `kNavig`; `beforeLeave`
  // runs just before a tapped thumbnail's page is entered. An unknown edge is an error.
  void make(KNaviOptions options, std::function<void()> beforeLeave = {});
  // Errors before the strip is built.
  void show();
  void hide();
  const engine::GroupHandle& getItems() const { return items_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // The gap between thumbnails and around them.
  static constexpr double kGap = 10;
  static constexpr double kHideAfterMs = 5000;

 private:
  bool across() const { return options_.dire == "top" || options_.dire == "bottom"; }
  engine::DisplayHandle thumbnail(const Entry& entry);
  bool tapped(int page);

  Runtime& rt_;
  KNaviOptions options_;
  std::function<void()> beforeLeave_;
  std::vector<Entry> entries_;
  engine::GroupHandle items_;
  std::vector<engine::WeakDisplay> built_;  // every strip made, to take off the screen at the end
};

// Defines the module "extlib/kNavi" (loading it builds nothing).
void defineNavigationModule(Runtime& rt);

}  // namespace folio
