#include "engine/sound_file.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <fstream>
#include <mutex>

namespace engine {

namespace {
bool g_open = false;

bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(33);  // 1..32 used; 0 stays free
  return true;
}
}  // namespace

bool openMixer(bool silent, bool* silentOut) {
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

void closeMixer() {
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

std::shared_ptr<void> decodeSoundFile(const std::string& path, double& lengthMs,
                                      std::string* refused) {
  // A pipe or device would block the decoder on its open: only regular files are sounds.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  // The mixer library's decoders are set up lazily and share state: one decode at a time.
  static std::mutex decoding;
  std::lock_guard lock(decoding);
  if (!g_open && !openMixer(true)) return nullptr;
  // Its length first, from the stream decoder, which holds little: a sound too long to keep is
  // never decoded whole.
  if (SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb")) {
    Mix_Music* music = Mix_LoadMUS_RW(probe, 0);
    const double seconds = music ? Mix_MusicDuration(music) : -1;
    if (music) Mix_FreeMusic(music);
    SDL_RWclose(probe);
    if (seconds * 1000 > kLongestSoundMs) {
      if (refused)
        *refused = "sound " + path + " is too long to keep (" +
                   std::to_string(static_cast<long>(seconds)) + " s): left out";
      return nullptr;
    }
  }
  // We close the file ourselves: the loader leaves it open on a file it cannot read.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) return nullptr;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  const double bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8.0) * channels;
  lengthMs = freq > 0 && bytesPerFrame > 0 ? chunk->alen / bytesPerFrame / freq * 1000.0 : 0;
  return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

}  // namespace engine
