/*
 * Keeps sound and device state without playing or showing it. The mixer stores when each channel
 * started and works out position, end and loudness from the clock when asked, so nothing has to
 * advance it. The system records what the program asks of the device and lets a caller press alert
 * buttons. makeHeadlessEngine() joins both to an engine, in an order its pointers depend on.
 */
#include "engine/headless/headless.h"

#include <algorithm>

#include "engine/codecs/codecs.h"
#include "engine/sound/sound_file.h"

namespace engine::headless {

bool HeadlessMixer::decode(Sound& sound) {
  if (!readSound(sound)) return false;
  sound.data = std::make_shared<char>(0);  // the length is all this mixer needs
  return true;
}

// Starting on a busy channel replaces what it held and counts from now; the volume set earlier
// stays.
void HeadlessMixer::play(int channel, const Sound& sound, int loops, double fadeInMs) {
  Channel& c = at(channel);
  c.on = true;
  c.lengthMs = sound.lengthMs;
  c.loops = loops;
  c.fadeInMs = fadeInMs;
  c.startedAt = clock();
  c.paused = false;
}

void HeadlessMixer::halt(int channel) {
  at(channel).on = false;
}

void HeadlessMixer::pause(int channel) {
  Channel& c = at(channel);
  if (!c.on || c.paused) return;
  c.paused = true;
  c.pausedAt = clock();
}

void HeadlessMixer::resume(int channel) {
  Channel& c = at(channel);
  if (!c.on || !c.paused) return;
  c.paused = false;
  // Moves the start by the length of the pause, so the position holds: started at 0 ms, paused at
  // 300 and resumed at 500, it starts at 200 and still stands at 300.
  c.startedAt += clock() - c.pausedAt;
}

void HeadlessMixer::rewind(int channel) {
  Channel& c = at(channel);
  if (!c.on) return;
  // A paused channel restarts from its pause time, so it reads 0 ms now and resume() still adds
  // the right shift.
  c.startedAt = c.paused ? c.pausedAt : clock();
}

void HeadlessMixer::setVolume(int channel, double volume) {
  at(channel).volume = volume;
}

double HeadlessMixer::playedMs(int channel) const {
  const Channel& c = at(channel);
  if (!c.on) return 0;
  const Micros until = c.paused ? c.pausedAt : clock();
  return static_cast<double>(until - c.startedAt) / 1000.0;
}

bool HeadlessMixer::playing(int channel) const {
  const Channel& c = at(channel);
  if (!c.on) return false;
  if (c.paused || c.loops < 0) return true;
  // loops counts repeats after the first pass: 500 ms with loops 2 ends at 1500 ms. Running out
  // does not clear `on`; the time alone decides.
  return playedMs(channel) < c.lengthMs * (c.loops + 1);
}

double HeadlessMixer::level(int channel) const {
  const Channel& c = at(channel);
  if (!playing(channel)) return 0;
  // The fade rises linearly: 50 ms into a 200 ms fade gives 0.25.
  double k = c.fadeInMs > 0 ? std::min(1.0, playedMs(channel) / c.fadeInMs) : 1.0;
  return c.volume * k * master_;
}

int HeadlessSystem::showAlert(const std::string& title, const std::string& message,
                              const std::vector<std::string>& buttons,
                              std::function<void(int)> onClick) {
  Alert a{nextId_++, title, message, buttons, std::move(onClick)};
  std::string joined;
  for (std::size_t i = 0; i < buttons.size(); ++i) joined += (i ? "," : "") + buttons[i];
  if (trace) trace("alert " + title + "|" + message + "|" + joined);
  alerts_.push_back(std::move(a));
  return alerts_.back().id;
}

void HeadlessSystem::cancelAlert(int id) {
  std::erase_if(alerts_, [&](const Alert& a) { return a.id == id; });
}

bool HeadlessSystem::pressAlert(int n) {
  if (alerts_.empty()) return false;
  Alert a = alerts_.back();
  if (n < 1 || n > static_cast<int>(a.buttons.size())) return false;
  // Removed before its callback runs, and called from a copy, because the callback may show or
  // cancel alerts and so change the list.
  alerts_.pop_back();
  if (a.onClick) a.onClick(n);
  return true;
}

void HeadlessSystem::requestExit() {
  exitRequested = true;
  if (trace) trace("exit");
}

void HeadlessSystem::openURL(const std::string& address) {
  urls.push_back(address);
  if (trace) trace("url " + address);
}

HeadlessEngine makeHeadlessEngine(SystemInfo info, Folders folders) {
  openMixer(/*silent=*/true);
  HeadlessEngine h;
  Backend b;
  auto system = std::make_unique<HeadlessSystem>(std::move(info), std::move(folders));
  h.system = system.get();
  b.system = std::move(system);
  // The mixer reads the engine's clock, which exists only once the engine does.
  auto mixer = std::make_unique<HeadlessMixer>(nullptr);
  h.mixer = mixer.get();
  b.mixer = std::move(mixer);
  h.engine = std::make_unique<Engine>(std::move(b));
  // Until this call the mixer's clock reads 0.
  h.mixer->setClock(h.engine->clockPtr());
  h.engine->random().seed(1);  // the same run every time
  Engine* e = h.engine.get();
  h.system->trace = [e](const std::string& line) { e->traceLine(line); };
  return h;
}

}  // namespace engine::headless
