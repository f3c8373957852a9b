// The mixer library as the engine's sound decoder, on both backends: opening it (the headless
// backend on the dummy driver), its format, its loaders. The one place that calls it for them.
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/codecs/asset_rwops.h"
#include "engine/codecs/codecs.h"

namespace engine {

namespace {

bool g_open = false;  // under mixerDecodeMutex()

// Frames the device takes at a time: a sound started by a touch waits for the next of these
// before it is mixed (5.8 ms at most).
constexpr int kDeviceFrames = 256;

bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kDeviceFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(33);  // 1..32 used; 0 stays free
  return true;
}

// The mixer's sample formats that a stream can be decoded to; None for the others.
SampleFormat sampleFormatOf(Uint16 mixerFormat) {
  switch (mixerFormat) {
    case AUDIO_U8:
      return SampleFormat::U8;
    case AUDIO_S16SYS:
      return SampleFormat::S16;
    case AUDIO_S32SYS:
      return SampleFormat::S32;
    case AUDIO_F32SYS:
      return SampleFormat::F32;
    default:
      return SampleFormat::None;
  }
}

}  // namespace

std::mutex& mixerDecodeMutex() {
  static std::mutex decoding;
  return decoding;
}

bool openMixerLocked(bool silent, bool* silentOut) {
  if (g_open) return true;
  bool usedDummy = silent;
  bool ok = false;
  if (!silent) ok = tryOpen();
  if (!ok) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    usedDummy = true;
    ok = tryOpen();
  }
  if (silentOut) *silentOut = usedDummy;
  g_open = ok;
  return ok;
}

bool openMixer(bool silent, bool* silentOut) {
  std::lock_guard lock(mixerDecodeMutex());
  return openMixerLocked(silent, silentOut);
}

void closeMixer() {
  std::lock_guard lock(mixerDecodeMutex());
  if (!g_open) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

bool mixerStreamFormat(StreamFormat& format) {
  int freq = 0, channels = 0;
  Uint16 mixerFormat = 0;
  if (!Mix_QuerySpec(&freq, &mixerFormat, &channels)) return false;
  const SampleFormat sample = sampleFormatOf(mixerFormat);
  if (freq <= 0 || channels <= 0 || sample == SampleFormat::None) return false;
  format.freq = freq;
  format.channels = channels;
  format.sample = sample;
  format.frameBytes = SDL_AUDIO_BITSIZE(mixerFormat) / 8 * channels;
  format.silence = sample == SampleFormat::U8 ? 0x80 : 0;
  return true;
}

double mixerSeconds(const std::string& path) {
  SDL_RWops* probe = openAssetRWops(path);
  if (!probe) return -1;
  Mix_Music* music = Mix_LoadMUS_RW(probe, 0);
  const double seconds = music ? Mix_MusicDuration(music) : -1;
  if (music) Mix_FreeMusic(music);
  SDL_RWclose(probe);
  return seconds;
}

std::shared_ptr<PcmSound> loadByMixer(const std::string& path) {
  // We close the file ourselves: the loader leaves it open on a file it cannot read.
  SDL_RWops* rw = openAssetRWops(path);
  if (!rw) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return nullptr;
  // The loader converts to the mixer's format.
  auto pcm = std::make_shared<PcmSound>();
  if (mixerStreamFormat(pcm->format)) pcm->samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  if (pcm->format.frameBytes <= 0) return nullptr;
  return pcm;
}

void endSoundDecoderThread() {
  SDL_TLSCleanup();
}

}  // namespace engine
