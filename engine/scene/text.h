// Text objects: a line of text in a font and size, measured and drawn with the font files
// themselves, so that both backends lay text out to the same numbers.
#pragma once

#include <memory>
#include <string>

#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

namespace engine {

// The system font: DejaVu Sans.
inline constexpr const char* kSystemFont = "DejaVuSans";
inline constexpr const char* kSystemFontBold = "DejaVuSans-Bold";

// The font file of a font name: a DejaVu face by its file name ("DejaVuSerif-Bold") or its
// family name ("DejaVu Sans"); any other name is the system font. Empty when the fonts are not
// installed.
std::string fontFile(const std::string& name);

// Width and height of a text in content units, as it is drawn: the width of its glyphs and the
// font's line height. Zero when the font cannot be opened.
struct TextSize {
  double width = 0, height = 0;
};
TextSize measureText(const std::string& text, const std::string& font, double size);

// One line of text. Its position is its anchor point, the centre by default; its size is the
// measured size of the text. The glyphs are drawn into a picture in the text colour, made again
// only when text, font, size or colour change.
class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, double size);

  const std::string& text() const { return text_; }
  const std::string& font() const { return font_; }
  double size() const { return size_; }
  void setText(const std::string& text);

  Color color{0, 0, 0, 1};

  // The glyphs; nullptr for an empty text or a font that cannot be opened.
  const PictureHandle& picture() const;

 private:
  void measure();
  std::string text_, font_;
  double size_;
  mutable PictureHandle picture_;
  mutable Color drawnColor_{-1, -1, -1, -1};
};

std::shared_ptr<Text> newText(const std::string& text, const std::string& font, double size);

}  // namespace engine
