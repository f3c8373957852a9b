#include "engine/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/asset_rwops.h"

namespace engine {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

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

int points(double size) {
  return std::max(1, static_cast<int>(std::lround(size)));
}

}  // namespace

std::string fontFile(const std::string& name) {
  namespace fs = std::filesystem;
  std::string stem;
  for (char c : name)
    if (c != ' ') stem += c;
  std::error_code ec;
  if (!stem.empty() && stem.find('/') == std::string::npos) {
    const std::string path = kFontFolder + stem + ".ttf";
    if (fs::is_regular_file(path, ec)) return path;
  }
  const std::string system = std::string(kFontFolder) + kSystemFont + ".ttf";
  return fs::is_regular_file(system, ec) ? system : std::string();
}

TextSize measureText(const std::string& text, const std::string& font, double size) {
  TTF_Font* f = openFont(fontFile(font), points(size));
  if (!f) return {};
  int w = 0, h = 0;
  if (!text.empty() && TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) w = 0;
  return {static_cast<double>(w), static_cast<double>(TTF_FontHeight(f))};
}

Text::Text(std::string text, std::string font, double size)
    : DisplayObject(Kind::Text), text_(std::move(text)), font_(std::move(font)), size_(size) {
  measure();
}

void Text::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  picture_.reset();
  measure();
}

void Text::measure() {
  const TextSize s = measureText(text_, font_, size_);
  width_ = s.width;
  height_ = s.height;
}

const PictureHandle& Text::picture() const {
  const bool sameColor = color.r == drawnColor_.r && color.g == drawnColor_.g &&
                         color.b == drawnColor_.b && color.a == drawnColor_.a;
  if (picture_ && sameColor) return picture_;
  picture_.reset();
  drawnColor_ = color;
  TTF_Font* f = openFont(fontFile(font_), points(size_));
  if (!f || text_.empty()) return picture_;
  auto byte = [](double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(
      f, text_.c_str(), SDL_Color{byte(color.r), byte(color.g), byte(color.b), 255});
  if (!glyphs) return picture_;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return picture_;
  auto pic = std::make_shared<Picture>();
  pic->path = "text:" + text_;
  pic->width = rgba->w;
  pic->height = rgba->h;
  pic->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  const double a = std::clamp(color.a, 0.0, 1.0);
  SDL_LockSurface(rgba);
  for (int line = 0; line < rgba->h; ++line) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + line * rgba->pitch;
    std::uint8_t* out = &pic->rgba[static_cast<std::size_t>(line) * rgba->w * 4];
    for (int i = 0; i < rgba->w * 4; i += 4) {
      out[i] = row[i];
      out[i + 1] = row[i + 1];
      out[i + 2] = row[i + 2];
      out[i + 3] = static_cast<std::uint8_t>(std::lround(row[i + 3] * a));
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  picture_ = std::move(pic);
  return picture_;
}

std::shared_ptr<Text> newText(const std::string& text, const std::string& font, double size) {
  return std::make_shared<Text>(text, font, size);
}

}  // namespace engine
