// `actionCommand`: the operations through which commands act on a page. It knows no page: it
// acts on what the calling command passes and on the application's registries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "engine/scene/timers.h"
#include "engine/scene/tween.h"
#include "engine/sound/audio.h"
#include "folio/modules.h"
#include "folio/wirework.h"

namespace folio {

class Runtime;

class ActionLibrary : public Module {
 public:
  explicit ActionLibrary(Runtime& rt);

  // The 23 family keys, in the order the families load.
  static const std::vector<std::string>& familyKeys();
  // The family module of a key ("Layer" -> "layerAction").
  static std::string familyModule(const std::string& key);

  // Layer
  engine::TransitionHandle showHide(engine::DisplayObject& obj, bool show, bool toggle,
                                    double timeMs, double delayMs);
  void frontBack(engine::DisplayObject& obj, bool front);
  // Page
  void gotoPage(int page, const std::string& effect, double delayMs, double timeMs);
  void autoPlay(int currentPage);
  // The page strip: shown when it is fully transparent, else hidden.
  void showHideNavigation();
  // Re-enters the shown page through the reload scene.
  void reloadPage(bool resetCanvas);
  // Action
  void playAction(const std::string& eventName, const BusEvent& pageEvent);
  // Timer
  void createTimer(const std::string& name, double delaySeconds, const std::string& eventName,
                   int times, const BusEvent& pageEvent);
  void startTimer(const std::string& name, double delaySeconds, std::function<void()> fn,
                  int times);
  void pauseTimer(const std::string& name);
  void resumeTimer(const std::string& name);
  void cancelTimer(const std::string& name);
  // Sprite
  void playSprite(engine::Sprite& sprite, const std::string& sequence);
  void pauseSprite(engine::Sprite& sprite);
  // Audio
  void playAudio(const engine::SoundHandle& sound, int channel, bool keepChannel, double delayMs,
                 int loops, double volume, const std::string& timerName);
  void stopAudio(const engine::SoundHandle& sound, int channel, bool keepChannel);
  void rewindAudio(const engine::SoundHandle& sound, int channel, bool keepChannel);
  void pauseAudio(const engine::SoundHandle& sound, int channel, bool keepChannel);
  void resumeAudio(const engine::SoundHandle& sound, int channel, bool keepChannel);
  void setVolume(double volume, int channel);
  void muteUnmute();
  // Records into a file of the documents folder (silence: the book has no microphone input);
  // the recording stops when its time is up or when the page hides.
  struct RecordHolder {
    engine::SoundHandle playback;
  };
  void recordAudio(double timeMs, const std::string& fileName, double alpha,
                   const engine::DisplayHandle& indicator,
                   const std::shared_ptr<RecordHolder>& holder);
  void stopRecording();
  // Animation
  void playAnimation(const std::string& name);
  void pauseAnimation(const std::string& name);
  void resumeAnimation(const std::string& name);
  // Web
  void gotoURL(const std::string& address);
  // `run`: a named function of a command module of the page folders.
  void run(const std::string& argument, const std::string& moduleName,
           const std::string& functionName);

  // The channel each sound took when played with `keepChannel`. Keyed by the sound's ownership,
  // not its address: a sound freed and another made where it was are two keys.
  using KeptChannels = std::map<std::weak_ptr<engine::Sound>, int, std::owner_less<>>;
  const KeptChannels& x9() const { return x9_; }

 private:
  int channelFor(const engine::SoundHandle& sound, int channel, bool keepChannel) const;
  Runtime& rt_;
  KeptChannels x9_;
  struct Recording {
    std::string path;
    engine::Micros startedAt = 0;
    engine::WeakDisplay indicator;
    std::shared_ptr<RecordHolder> holder;
  };
  std::optional<Recording> recording_;
};

// A command module may offer named functions for `run`.
struct FunctionModule : CommandModule {
  std::map<std::string, std::function<void(const std::string&)>> functions;
};

}  // namespace folio
