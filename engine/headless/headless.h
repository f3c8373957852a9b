// The deterministic backend: virtual time, a mixer that keeps channel state on the clock,
// and a device that records alerts, links and exit requests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine::headless {

class HeadlessMixer : public Mixer {
 public:
  explicit HeadlessMixer(const Micros* clock) : clock_(clock) {}
  void setClock(const Micros* clock) { clock_ = clock; }
  // Only the length is kept: nothing here plays samples. A long sound's is learnt without
  // decoding it whole, exactly as the window's mixer learns it.
  bool decode(Sound& sound) override;
  std::size_t bytesOf(const Sound&) const override { return 0; }
  void play(int channel, const Sound& sound, int loops, double fadeInMs) override;
  void halt(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void rewind(int channel) override;
  void setVolume(int channel, double volume) override;
  void setMasterVolume(double volume) override { master_ = volume; }
  bool playing(int channel) const override;
  void update(Micros) override {}
  void release(Sound& sound) override { sound.data.reset(); }

  // Where a channel stands: ms played of the whole (all loops), and the level it is heard at
  // (fade-in and master volume applied).
  double playedMs(int channel) const;
  double level(int channel) const;

 private:
  struct Channel {
    bool on = false;
    double lengthMs = 0;
    int loops = 0;
    double fadeInMs = 0;
    Micros startedAt = 0;
    Micros pausedAt = 0;
    bool paused = false;
    double volume = 1;
  };
  Channel& at(int ch) { return channels_[static_cast<std::size_t>(ch)]; }
  const Channel& at(int ch) const { return channels_[static_cast<std::size_t>(ch)]; }
  Micros clock() const { return clock_ ? *clock_ : 0; }
  const Micros* clock_;
  Channel channels_[Audio::kChannels + 1]{};
  double master_ = 1;
};

struct Alert {
  int id = 0;
  std::string title, message;
  std::vector<std::string> buttons;
  std::function<void(int)> onClick;
};

class HeadlessSystem : public System {
 public:
  HeadlessSystem(SystemInfo info, Folders folders)
      : info_(std::move(info)), folders_(std::move(folders)) {}

  int showAlert(const std::string& title, const std::string& message,
                const std::vector<std::string>& buttons, std::function<void(int)> onClick) override;
  void cancelAlert(int id) override;
  void requestExit() override;
  void openURL(const std::string& address) override;
  SystemInfo info() const override { return info_; }
  void setStatusBarHidden(bool hidden) override { statusBarHidden = hidden; }
  void setMultitouch(bool on) override { multitouch = on; }
  void setIdleTimer(bool on) override { idleTimer = on; }
  Folders folders() const override { return folders_; }

  // Presses button n (1 = first) of the alert on top; false when there is none or no such button.
  bool pressAlert(int n);
  const std::vector<Alert>& alerts() const { return alerts_; }

  std::function<void(const std::string&)> trace;
  bool statusBarHidden = false;
  bool multitouch = false;
  bool idleTimer = true;
  bool exitRequested = false;
  std::vector<std::string> urls;

 private:
  SystemInfo info_;
  Folders folders_;
  std::vector<Alert> alerts_;
  int nextId_ = 1;
};

// An engine on the headless backend; `system` points into it.
struct HeadlessEngine {
  std::unique_ptr<Engine> engine;
  HeadlessSystem* system = nullptr;
  HeadlessMixer* mixer = nullptr;
};

HeadlessEngine makeHeadlessEngine(SystemInfo info, Folders folders);

}  // namespace engine::headless
