/*
 * Turns a font name, a size and a string into measured dimensions and, on demand, a picture of the
 * glyphs. Measuring happens at construction and on a change of text, while drawing waits for
 * picture(), which keeps its result until the text or colour differs. Both go through fontFile()
 * and points(), so they use the same font file and whole size.
 */
#include "engine/scene/text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/codecs/glyphs.h"

namespace engine {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Rounds to a whole size of at least 1: 12.5 becomes 13 and 0.3 becomes 1.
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
  // A name with a slash goes straight to the system font, so the lookup stays within the font
  // folder.
  if (!stem.empty() && stem.find('/') == std::string::npos) {
    const std::string path = kFontFolder + stem + ".ttf";
    if (fs::is_regular_file(path, ec)) return path;
  }
  const std::string system = std::string(kFontFolder) + kSystemFont + ".ttf";
  return fs::is_regular_file(system, ec) ? system : std::string();
}

TextSize measureText(const std::string& text, const std::string& font, double size) {
  const auto run = glyphRunSize(fontFile(font), points(size), text);
  if (!run) return {};
  return {static_cast<double>(run->width), static_cast<double>(run->lineHeight)};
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
  // Color is a public field without a setter, so a change is noticed only by comparing it with the
  // colour last drawn.
  drawnColor_ = color;
  auto run = drawGlyphRun(fontFile(font_), points(size_), text_,
                          {toByte(color.r), toByte(color.g), toByte(color.b)});
  // After a failed draw the picture stays null, so the next call tries again.
  if (!run) return picture_;
  auto pic = std::make_shared<Picture>();
  pic->path = "text:" + text_;
  pic->width = run->width;
  pic->height = run->height;
  pic->rgba = std::move(run->rgba);
  // The glyph run gets only red, green and blue; opacity is multiplied into each pixel's alpha
  // here, so 200 at an opacity of 0.5 becomes 100.
  const double a = std::clamp(color.a, 0.0, 1.0);
  for (std::size_t i = 3; i < pic->rgba.size(); i += 4)
    pic->rgba[i] = static_cast<std::uint8_t>(std::lround(pic->rgba[i] * a));
  picture_ = std::move(pic);
  return picture_;
}

std::shared_ptr<Text> newText(const std::string& text, const std::string& font, double size) {
  return std::make_shared<Text>(text, font, size);
}

}  // namespace engine
