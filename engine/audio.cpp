#include "engine/audio.h"

#include <algorithm>

#include "engine/format.h"

namespace engine {

Audio::Audio(std::unique_ptr<Mixer> mixer, const Micros* clock)
    : mixer_(std::move(mixer)), clock_(clock) {}

void Audio::line(const std::string& text) const {
  if (trace) trace(text);
}

SoundHandle Audio::load(const std::string& path, const std::string& label) {
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->label = label;
  if (!mixer_->decode(*sound)) return nullptr;
  line("audio load " + label);
  return sound;
}

void Audio::release(const SoundHandle& sound) {
  if (!sound) return;
  for (int ch = 1; ch <= kChannels; ++ch) {
    if (channels_[ch].sound == sound) {
      mixer_->halt(ch);
      channels_[ch].sound.reset();
      channels_[ch].paused = false;
    }
  }
  mixer_->release(*sound);
  line("audio release " + sound->label);
}

int Audio::play(int channel, const SoundHandle& sound, int loops, double fadeInMs) {
  if (!valid(channel) || !sound || !sound->data) return 0;
  Channel& c = channels_[channel];
  if (c.sound) mixer_->halt(channel);
  c.sound = sound;
  c.paused = false;
  mixer_->setVolume(channel, c.volume);
  mixer_->play(channel, *sound, loops, fadeInMs);
  line("audio play " + std::to_string(channel) + " " + sound->label +
       " loops=" + std::to_string(loops) + " volume=" + num(c.volume) + " fade=" + num(fadeInMs));
  return channel;
}

void Audio::stop(int channel) {
  if (!valid(channel)) return;
  mixer_->halt(channel);
  channels_[channel].sound.reset();
  channels_[channel].paused = false;
  line("audio stop " + std::to_string(channel));
}

void Audio::pause(int channel) {
  if (!valid(channel)) return;
  if (inUse(channel)) {
    mixer_->pause(channel);
    channels_[channel].paused = true;
  }
  line("audio pause " + std::to_string(channel));
}

void Audio::resume(int channel) {
  if (!valid(channel)) return;
  if (channels_[channel].paused) {
    mixer_->resume(channel);
    channels_[channel].paused = false;
  }
  line("audio resume " + std::to_string(channel));
}

void Audio::rewind(int channel) {
  if (!valid(channel)) return;
  if (inUse(channel)) mixer_->rewind(channel);
  line("audio rewind " + std::to_string(channel));
}

void Audio::setVolume(int channel, double volume) {
  if (!valid(channel)) return;
  volume = std::clamp(volume, 0.0, 1.0);
  channels_[channel].volume = volume;
  mixer_->setVolume(channel, volume);
  line("audio volume " + std::to_string(channel) + " " + num(volume));
}

double Audio::volume(int channel) const {
  return valid(channel) ? channels_[channel].volume : 0;
}

void Audio::setMasterVolume(double volume) {
  master_ = std::clamp(volume, 0.0, 1.0);
  mixer_->setMasterVolume(master_);
}

bool Audio::inUse(int channel) const {
  if (!valid(channel)) return false;
  const Channel& c = channels_[channel];
  return c.sound && (c.paused || mixer_->playing(channel));
}

bool Audio::paused(int channel) const {
  return valid(channel) && inUse(channel) && channels_[channel].paused;
}

SoundHandle Audio::soundOn(int channel) const {
  return inUse(channel) ? channels_[channel].sound : nullptr;
}

void Audio::update(Micros now) {
  mixer_->update(now);
  for (int ch = 1; ch <= kChannels; ++ch) {
    Channel& c = channels_[ch];
    if (c.sound && !c.paused && !mixer_->playing(ch)) c.sound.reset();  // ended by itself
  }
}

}  // namespace engine
