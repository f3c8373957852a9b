// Video: plays, pauses and rewinds a video object.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

// Each command acts on its first argument. If that is empty or not a video, the cast gives null
// and the command does nothing.
class VideoFamily : public Family {
 public:
  VideoFamily() {
    define("playVideo", [](const Call& c) {
      if (auto* v = video(c)) v->play();
    });
    define("pauseVideo", [](const Call& c) {
      if (auto* v = video(c)) v->pause();
    });
    // Only the position is changed here; play and pause are left to their own commands.
    define("rewindVideo", [](const Call& c) {
      if (auto* v = video(c)) v->seek(0);
    });
  }
  static engine::Video* video(const Call& c) {
    return dynamic_cast<engine::Video*>(c.object(0).get());
  }
};

}  // namespace

std::shared_ptr<Family> makeVideoFamily(Runtime&) {
  return std::make_shared<VideoFamily>();
}

}  // namespace folio
