#include "engine/sound_file.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

namespace {
bool g_open = false;

bool tryOpen() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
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

std::shared_ptr<void> decodeSoundFile(const std::string& path, double& lengthMs) {
  if (!g_open && !openMixer(true)) return nullptr;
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
