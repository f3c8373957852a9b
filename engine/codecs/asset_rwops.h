// An asset file as SDL's reader, for the SDL libraries' decoders (sounds, fonts): opened by the
// asset opener, so that no library opens an asset by its name.
#pragma once

#include <SDL_rwops.h>

#include <string>

#include "engine/assets/asset_file.h"

namespace engine {

// Closes the file when the reader is closed; nullptr when not opened.
inline SDL_RWops* openAssetRWops(const std::string& path) {
  std::FILE* file = openAssetStream(path);
  if (!file) return nullptr;
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
  if (!rw) std::fclose(file);
  return rw;
}

}  // namespace engine
