#include "engine/sound_file.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/asset_rwops.h"
#include "engine/audio.h"
#include "engine/sound_stream.h"
#include "engine/system.h"

namespace engine {

namespace {
// The mixer library's decoders are set up lazily and share state: one decode at a time. Whether
// the mixer is open is read and written under it too, as decoders open it on first use.
std::mutex g_decoding;
bool g_open = false;
std::atomic<double> g_longestWholeMs{kLongestWholeSoundMs};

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

// With g_decoding held.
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
}  // namespace

bool openMixer(bool silent, bool* silentOut) {
  std::lock_guard lock(g_decoding);
  return openMixerLocked(silent, silentOut);
}

void closeMixer() {
  std::lock_guard lock(g_decoding);
  if (!g_open) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

bool writeWavFile(const std::string& path, int rate, const std::vector<std::int16_t>& samples) {
  const auto r = static_cast<std::uint32_t>(rate);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(r);
  u32(r * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(dataBytes);
  for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << b;
  out.close();
  return static_cast<bool>(out);
}

void setLongestWholeSoundMs(double ms) {
  g_longestWholeMs.store(ms);
}

double longestWholeSoundMs() {
  return g_longestWholeMs.load();
}

namespace {

// A pipe or device would block the decoder on its open: only regular files are sounds.
bool regularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Seconds from the mixer's music decoder, exact for the files it knows; below 0 when it cannot
// tell. It takes the mixer's lock, and for a file without an info frame it may read it all.
double mixerSeconds(const std::string& path) {
  SDL_RWops* probe = openAssetRWops(path);
  if (!probe) return -1;
  Mix_Music* music = Mix_LoadMUS_RW(probe, 0);
  const double seconds = music ? Mix_MusicDuration(music) : -1;
  if (music) Mix_FreeMusic(music);
  SDL_RWclose(probe);
  return seconds;
}

// The mixer library's own loader for music formats holds the mixer's lock for the whole
// decode, so that no sound plays meanwhile: those formats go through the stream decoder.
// Wave, AIFF and VOC files are read by its loaders that do not lock.
bool ownLoaderReads(const std::string& path) {
  const auto magic = readFileStart(path, 4);
  if (!magic || magic->size() < 4) return false;
  for (const char* m : {"RIFF", "WAVE", "FORM", "Crea"})
    if (std::memcmp(magic->data(), m, 4) == 0) return true;
  return false;
}

std::shared_ptr<void> decodeByStream(const std::string& path, double& seconds, double mostSeconds,
                                     bool& longer) {
  seconds = -1;
  longer = false;
  StreamFormat format;
  if (!mixerStreamFormat(format)) return nullptr;
  auto pcm = std::make_shared<PcmSound>();
  pcm->format = format;
  if (!decodeWholeFile(path, format, pcm->samples, seconds, mostSeconds, &longer)) return nullptr;
  return pcm;
}

std::shared_ptr<void> loadByMixer(const std::string& path) {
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

bool tooLong(double seconds) {
  return seconds * 1000 > longestWholeSoundMs();
}

// With g_decoding held. The file decoded whole when it plays no longer than is kept whole; else
// nullptr, with `seconds` how long it plays (below 0 when nothing can tell).
// A music file is opened once by the stream decoder, which tells its length without the mixer's
// lock and decodes it. That length counts an MP3's encoder padding, so a file near the limit, or
// of no known length, asks the mixer, whose exact length a streamed sound then plays.
// No decode goes on past the limit, whatever a header says: a file that turns out longer is
// timed by its packets (both decoders take the length its header claims) and streamed.
std::shared_ptr<void> decodeIfShort(const std::string& path, double& lengthMs, double& seconds) {
  const bool ownLoader = ownLoaderReads(path);
  const double limit = longestWholeSoundMs() / 1000;
  const double nearLimit = limit * 0.9;
  std::shared_ptr<void> data;
  bool longer = false;
  if (ownLoader)
    seconds = streamSeconds(path);
  else
    data = decodeByStream(path, seconds, nearLimit, longer);
  if (!data) {
    if (longer)
      seconds = std::max(seconds, countedSeconds(path));
    else if (seconds < 0 || seconds >= nearLimit)
      seconds = mixerSeconds(path);
    if (tooLong(seconds)) return nullptr;
    double again = 0;
    if (!ownLoader) data = decodeByStream(path, again, limit, longer);
    if (longer) {
      seconds = std::max(again, countedSeconds(path));
      return nullptr;
    }
    if (!data) data = loadByMixer(path);
    if (!data) return nullptr;
  }
  const auto& pcm = *static_cast<const PcmSound*>(data.get());
  const int freq = pcm.format.freq, bytesPerFrame = pcm.format.frameBytes;
  lengthMs = freq > 0 && bytesPerFrame > 0
                 ? static_cast<double>(pcm.samples.size()) / bytesPerFrame / freq * 1000.0
                 : 0;
  return data;
}

}  // namespace

std::shared_ptr<void> decodeSoundFile(const std::string& path, double& lengthMs,
                                      std::string* refused) {
  if (!regularFile(path)) return nullptr;
  std::lock_guard lock(g_decoding);
  if (!openMixerLocked(true, nullptr)) return nullptr;
  // A sound too long to keep is never decoded whole.
  double seconds = -1;
  auto data = decodeIfShort(path, lengthMs, seconds);
  if (!data && tooLong(seconds) && refused)
    *refused = "sound " + path + " is too long to keep (" +
               std::to_string(static_cast<long>(seconds)) + " s): left out";
  return data;
}

void endSoundDecoderThread() {
  SDL_TLSCleanup();
}

bool readSound(Sound& sound) {
  if (!regularFile(sound.path)) return false;
  double seconds = -1;
  StreamFormat format;
  {
    std::lock_guard lock(g_decoding);
    if (!openMixerLocked(true, nullptr)) return false;
    sound.data = decodeIfShort(sound.path, sound.lengthMs, seconds);
    sound.streamed = false;
    if (sound.data || !tooLong(seconds)) return sound.data != nullptr;
    if (!mixerStreamFormat(format)) return false;
  }
  // Streamed: the length is the stream decoder's (its duration, or its packets' for a file that
  // plays longer than it says), the same on every backend.
  const double lengthMs = seconds * 1000;
  auto longSound = openLongSound(sound.path, lengthMs, format);
  if (!longSound) {
    sound.refused = "sound " + sound.path + " cannot be streamed: left out";
    return false;
  }
  sound.data = std::move(longSound);
  sound.lengthMs = lengthMs;
  sound.streamed = true;
  return true;
}

}  // namespace engine
