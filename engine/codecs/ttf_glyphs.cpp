// Glyph runs through the font library, for both backends: the one place that calls it for text.
#include "engine/codecs/glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <map>
#include <utility>

#include "engine/codecs/asset_rwops.h"

namespace engine {

namespace {

// Open fonts by file and whole point size, for the run, closed at exit. Text is laid out on
// the main thread only.
struct Fonts {
  std::map<std::pair<std::string, int>, TTF_Font*> open;
  bool started = false;
  ~Fonts() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    if (started) TTF_Quit();
  }
};

TTF_Font* openFont(const std::string& file, int points) {
  static Fonts fonts;
  if (file.empty()) return nullptr;
  auto key = std::make_pair(file, points);
  if (auto it = fonts.open.find(key); it != fonts.open.end()) return it->second;
  if (!fonts.started) {
    if (TTF_Init() != 0) return nullptr;
    fonts.started = true;
  }
  SDL_RWops* rw = openAssetRWops(file);
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, points) : nullptr;
  if (f) fonts.open[key] = f;  // a failure is tried again next time
  return f;
}

}  // namespace

std::optional<GlyphRunSize> glyphRunSize(const std::string& fontFile, int points,
                                         const std::string& text) {
  TTF_Font* f = openFont(fontFile, points);
  if (!f) return std::nullopt;
  int w = 0, h = 0;
  if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  return GlyphRunSize{w, TTF_FontHeight(f)};
}

std::optional<GlyphRun> drawGlyphRun(const std::string& fontFile, int points,
                                     const std::string& text, GlyphColor color) {
  TTF_Font* f = openFont(fontFile, points);
  if (!f || text.empty()) return std::nullopt;
  SDL_Surface* glyphs =
      TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
  if (!glyphs) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return std::nullopt;
  GlyphRun run;
  run.width = rgba->w;
  run.height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  run.rgba.resize(rowBytes * rgba->h);
  SDL_LockSurface(rgba);
  for (int line = 0; line < rgba->h; ++line)
    std::memcpy(&run.rgba[line * rowBytes],
                static_cast<const std::uint8_t*>(rgba->pixels) + line * rgba->pitch, rowBytes);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return run;
}

}  // namespace engine
