#include "engine/sdl/sdl_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/codecs/codecs.h"
#include "engine/sound/sound_file.h"

namespace engine::sdl {

namespace {

// Filled on the mixer's thread (or inside a halt), emptied in update().
std::mutex g_finishedMutex;
std::vector<int> g_finished;
// The thread whose frames read the notices: it needs no wake-up for its own halts.
std::thread::id g_mainThread;

// Wakes the frame loop for the notice (SDL_PushEvent may be called from any thread).
void wakeFrames() {
  if (std::this_thread::get_id() == g_mainThread || !SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

void SDLCALL onChannelFinished(int channel) {
  {
    std::lock_guard lock(g_finishedMutex);
    g_finished.push_back(channel);
  }
  wakeFrames();
}

int mixVolume(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

// Channel calls on a closed mixer would touch freed channel state.
bool mixerOpen() {
  return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

Mix_Chunk* chunkOf(const std::shared_ptr<void>& data) {
  return static_cast<Mix_Chunk*>(data.get());
}

// A whole sound's frames, held by the chunk that plays them.
struct PcmChunk {
  std::shared_ptr<const PcmSound> pcm;
  Mix_Chunk* chunk = nullptr;
  ~PcmChunk() {
    if (chunk) Mix_FreeChunk(chunk);  // stops any play of it before the frames go
  }
};

// On the mixer's thread: the silent chunk's samples are replaced by the stream's. The mix that
// ends the play wakes the frames, which halt its channel.
void SDLCALL mixStream(int, void* stream, int len, void* play) {
  auto* p = static_cast<StreamPlay*>(play);
  const bool ended = p->ended();
  p->mix(static_cast<std::uint8_t*>(stream), static_cast<std::size_t>(std::max(len, 0)));
  if (!ended && p->ended()) wakeFrames();
}

constexpr int kSilentFrames = 4096;

}  // namespace

SdlMixer::SdlMixer() {
  g_mainThread = std::this_thread::get_id();
  Mix_ChannelFinished(onChannelFinished);
}

SdlMixer::~SdlMixer() {
  if (mixerOpen()) Mix_HaltChannel(-1);
  for (auto& c : channels_) endStream(c);
  if (silentChunk_) Mix_FreeChunk(silentChunk_);
  Mix_ChannelFinished(nullptr);
  std::lock_guard lock(g_finishedMutex);
  g_finished.clear();
}

bool SdlMixer::decode(Sound& sound) {
  if (!readSound(sound)) return false;
  if (sound.streamed) return true;
  // The mixer plays the frames where they are.
  auto own = std::make_shared<PcmChunk>();
  own->pcm = std::static_pointer_cast<const PcmSound>(sound.data);
  own->chunk = Mix_QuickLoad_RAW(const_cast<std::uint8_t*>(own->pcm->samples.data()),
                                 static_cast<Uint32>(own->pcm->samples.size()));
  if (!own->chunk) {
    sound.data.reset();
    return false;
  }
  sound.data = std::shared_ptr<void>(own, own->chunk);
  return true;
}

std::size_t SdlMixer::bytesOf(const Sound& sound) const {
  if (sound.streamed) {
    const auto* longSound = static_cast<const LongSound*>(sound.data.get());
    return longSound ? longSound->head.size() : 0;
  }
  const Mix_Chunk* chunk = chunkOf(sound.data);
  return chunk ? chunk->alen : 0;
}

void SdlMixer::start(int channel, int fadeInMs) {
  Channel& c = at(channel);
  if (!mixerOpen()) {
    c.on = false;
    c.data.reset();
    endStream(c);
    return;
  }
  Mix_Volume(channel, mixVolume(c.volume));
  if (c.streamed) {
    c.on = startStream(channel, fadeInMs);
  } else {
    const int got = fadeInMs > 0 ? Mix_FadeInChannel(channel, chunkOf(c.data), c.loops, fadeInMs)
                                 : Mix_PlayChannel(channel, chunkOf(c.data), c.loops);
    c.on = got == channel;
    endStream(c);  // its effect went with the play it replaced
  }
  c.paused = false;
  c.rewound = false;
  c.volumeDue = false;
  if (!c.on) c.data.reset();
}

bool SdlMixer::startStream(int channel, int fadeInMs) {
  Channel& c = at(channel);
  // Playing on a busy channel would drop the effect registered for the new play with the old.
  Mix_HaltChannel(channel);
  endStream(c);
  auto sound = std::static_pointer_cast<const LongSound>(c.data);
  StreamFormat format;
  if (!sound || !mixerStreamFormat(format) || !(format == sound->format)) return false;
  const std::size_t bytes = static_cast<std::size_t>(kSilentFrames) * format.frameBytes;
  if (!silentChunk_ || silence_.size() != bytes || silence_[0] != format.silence) {
    // Only after the mixer was opened again in another format: nothing plays the old one.
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    silence_.assign(bytes, format.silence);
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(bytes));
    if (!silentChunk_) return false;
  }
  auto play = std::make_shared<StreamPlay>(sound, c.loops);
  if (!Mix_RegisterEffect(channel, mixStream, nullptr, play.get())) return false;
  const int got = fadeInMs > 0 ? Mix_FadeInChannel(channel, silentChunk_, -1, fadeInMs)
                               : Mix_PlayChannel(channel, silentChunk_, -1);
  if (got != channel) {
    Mix_UnregisterAllEffects(channel);
    return false;
  }
  c.stream = play;
  feeder_.add(std::move(play));
  return true;
}

void SdlMixer::endStream(Channel& c) {
  if (!c.stream) return;
  c.stream->drop();
  c.stream.reset();
}

void SdlMixer::stopped(Channel& c) {
  c.on = false;
  c.paused = false;
  c.rewound = false;
  c.data.reset();
  endStream(c);
}

void SdlMixer::play(int channel, const Sound& sound, int loops, double fadeInMs) {
  if (!valid(channel) || !sound.data) return;
  Channel& c = at(channel);
  c.data = sound.data;
  c.streamed = sound.streamed;
  c.loops = loops;
  start(channel, static_cast<int>(std::lround(std::max(0.0, fadeInMs))));
}

void SdlMixer::halt(int channel) {
  if (!valid(channel)) return;
  if (mixerOpen()) Mix_HaltChannel(channel);
  stopped(at(channel));
}

void SdlMixer::pause(int channel) {
  if (!valid(channel) || !at(channel).on || at(channel).paused || !mixerOpen()) return;
  Mix_Pause(channel);
  at(channel).paused = true;
}

void SdlMixer::resume(int channel) {
  if (!valid(channel)) return;
  Channel& c = at(channel);
  if (!c.on || !c.paused || !mixerOpen()) return;
  if (c.rewound) {
    start(channel, 0);
    return;
  }
  Mix_Resume(channel);
  c.paused = false;
}

void SdlMixer::rewind(int channel) {
  if (!valid(channel)) return;
  Channel& c = at(channel);
  if (!c.on) return;
  // Restarting a paused channel now would let a little sound out before it pauses again.
  if (c.paused)
    c.rewound = true;
  else
    start(channel, 0);
}

void SdlMixer::setVolume(int channel, double volume) {
  if (!valid(channel)) return;
  Channel& c = at(channel);
  c.volume = volume;
  if (!mixerOpen()) return;
  // A fade-in ends on the volume the channel had when it began; the new one follows it.
  if (c.on && Mix_FadingChannel(channel) == MIX_FADING_IN)
    c.volumeDue = true;
  else
    Mix_Volume(channel, mixVolume(volume));
}

void SdlMixer::setMasterVolume(double volume) {
  if (mixerOpen()) Mix_MasterVolume(mixVolume(volume));
}

bool SdlMixer::playing(int channel) const {
  return valid(channel) && channels_[static_cast<std::size_t>(channel)].on;
}

void SdlMixer::update(Micros) {
  std::vector<int> finished;
  {
    std::lock_guard lock(g_finishedMutex);
    finished.swap(g_finished);
  }
  if (!mixerOpen()) {
    // Closed under us: nothing plays any more.
    for (auto& c : channels_) {
      const double volume = c.volume;
      endStream(c);
      c = Channel{};
      c.volume = volume;
    }
    return;
  }
  // A notice may be stale (the channel was restarted since); the mixer's state decides.
  for (int ch : finished) {
    if (!valid(ch)) continue;
    Channel& c = at(ch);
    if (c.on && !Mix_Playing(ch)) stopped(c);
  }
  // A streamed play ends when its last pass has been mixed; its silent chunk would loop on.
  for (int ch = 1; ch <= Audio::kChannels; ++ch) {
    Channel& c = at(ch);
    if (c.on && c.stream && c.stream->ended()) halt(ch);
  }
  for (int ch = 1; ch <= Audio::kChannels; ++ch) {
    Channel& c = at(ch);
    if (c.volumeDue && (!c.on || Mix_FadingChannel(ch) != MIX_FADING_IN)) {
      Mix_Volume(ch, mixVolume(c.volume));
      c.volumeDue = false;
    }
  }
}

bool SdlMixer::settled() const {
  return std::none_of(channels_.begin(), channels_.end(),
                      [](const Channel& c) { return c.volumeDue; });
}

void SdlMixer::release(Sound& sound) {
  // The engine halts every channel playing it first. Other loads of the same file share the
  // samples and play on: the samples go with the last of them (and the cache).
  sound.data.reset();
}

}  // namespace engine::sdl
