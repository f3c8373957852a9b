// The application state shared by every part, with its registries and their cancel-alls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/scroll_area.h"
#include "engine/scene/timers.h"
#include "engine/scene/tween.h"
#include "folio/family_call.h"
#include "folio/registry.h"

namespace engine {
class Engine;
}

namespace folio {

// An animation for the assembly script: frames "<fileName>_1.png" on.
struct AnimationRecord {
  std::string fileName;
  double fps = 5, delay = 0, loop = 0;
};

struct AsmModel {
  std::string sandboxPath, projPath;
  std::vector<AnimationRecord> APNG, AGIF;
};

class Application {
 public:
  explicit Application(engine::Engine& e) : engine_(e) {}

  std::string appName;
  std::string appDir;
  std::string imgDir, spriteDir, thumbDir, audioDir, videoDir, particleDir;
  std::string systemDir;
  Registry<engine::TransitionHandle> trans;
  Registry<engine::TweenHandle> gt;
  Registry<engine::TimerHandle> timerStash;
  bool kBidi = false;
  int goPage = 1;
  double kAutoPlay = 0;  // seconds; 0 is off
  std::string lang;
  std::string DocumentsDir;
  std::optional<std::string> kBookmark;  // absent until the bookmark command; read as a number
  bool appInstance = false;
  std::map<std::string, int> randomAction;                     // round-robin counters
  std::map<std::string, std::vector<std::string>> randomAnim;  // pools still to be played
  const void* kClean = nullptr;  // key of a multiplier's frame listener on "enterFrame"
  // Start functions of multipliers, under "multi_" and the name.
  std::map<std::string, std::function<void()>> multipliers;
  // A screen-capture service; the book provides none.
  struct ScreenshotService {
    virtual ~ScreenshotService() = default;
    virtual void takeScreenShot(const std::vector<Arg>& arguments) = 0;
  };
  std::shared_ptr<ScreenshotService> screenshot;
  std::string folioDir;
  std::optional<AsmModel> asmModel;
  // The page-thumbnail strip once built: its group (alpha 1 shown, 0 hidden) and its scroll area.
  engine::GroupHandle kNavig;
  std::shared_ptr<engine::ScrollArea> kNavigation;
  std::optional<int> disposeMultiplier;
  std::optional<double> plk_readMe;    // 0 switches the read-along off
  std::optional<double> reloadCanvas;  // 0 once a reload asked for a fresh canvas

  // Pauses every tween held in `gt` (no rewind), then empties it.
  void cancelAllTweens();
  void cancelAllTransitions();
  void cancelAllTimers();
  // Moves the object so that it stays where it is drawn with its anchor at (ax, ay); once.
  void repositionAnchor(engine::DisplayObject& obj, double ax, double ay);
  std::pair<double, double> ultimatePosition(double x, double y) const { return {x, y}; }
  bool isUltimateConfig() const { return false; }

  // Starts a timer held in `timerStash` under `name`; it leaves the registry once it has ended.
  engine::TimerHandle startTimer(const std::string& name, double ms, std::function<void()> fn,
                                 int times = 1);
  // Drops ended timers and fades, so the registries hold what still runs.
  void dropEnded();

  double kBookmarkNumber() const;

 private:
  engine::Engine& engine_;
};

}  // namespace folio
