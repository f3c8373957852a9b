#include "tools/assetgen/picture_file.h"

#include <algorithm>
#include <iterator>

#include "common/jpeg_file.h"
#include "tools/assetgen/font.h"
#include "tools/assetgen/png_bytes.h"

namespace assetgen {

namespace {

constexpr int kMaxTextScale = 8;

int borderFor(int width, int height, int divisor, int most) {
  return std::clamp(std::min(width, height) / divisor, 1, most);
}

struct Fit {
  std::vector<std::string> lines;
  std::vector<int> scales;
};

int blockHeight(const Fit& fit) {
  int h = 0;
  for (int s : fit.scales) h += kLineAdvance * s;
  return fit.scales.empty() ? 0 : h - (kLineAdvance - kGlyphHeight) * fit.scales.back();
}

// The first line as large as fits in the box (up to `most`); each further line at half that
// size or smaller, as its width allows, and left out when it fits at no size. Lines are
// dropped from the end only when the block fits at no size; the first line then stands alone
// at the smallest size, clipped.
Fit fitText(const std::vector<std::string>& lines, int boxWidth, int boxHeight, int most) {
  if (lines.empty()) return {};
  for (std::size_t count = lines.size(); count >= 1; --count) {
    for (int s = most; s >= 1; --s) {
      if (textWidth(lines[0], s) > boxWidth) continue;
      Fit fit{{lines[0]}, {s}};
      for (std::size_t i = 1; i < count; ++i) {
        int small = std::max(1, s / 2);
        while (small > 0 && textWidth(lines[i], small) > boxWidth) --small;
        if (small == 0) continue;
        fit.lines.push_back(lines[i]);
        fit.scales.push_back(small);
      }
      if (blockHeight(fit) <= boxHeight) return fit;
    }
  }
  return {{lines[0]}, {1}};
}

// Centred on (cx, cy); a line wider than the canvas starts at its left edge instead, so that
// the start of a name shows.
void drawBlock(Canvas& canvas, int cx, int cy, const Fit& fit, Rgb colour) {
  int y = cy - blockHeight(fit) / 2;
  for (std::size_t i = 0; i < fit.lines.size(); ++i) {
    const int s = fit.scales[i];
    const int w = textWidth(fit.lines[i], s);
    drawText(canvas, w > canvas.width() ? 0 : cx - w / 2, y, fit.lines[i], s, colour);
    y += kLineAdvance * s;
  }
}

std::string stem(const std::string& file) {
  std::string name = file.substr(file.rfind('/') + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::vector<std::uint8_t> withoutAlpha(const Canvas& canvas) {
  const std::size_t n = static_cast<std::size_t>(canvas.width()) * canvas.height();
  std::vector<std::uint8_t> rgb(n * 3);
  const std::uint8_t* p = canvas.pixels();
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = p[i * 4 + c];
  return rgb;
}

}  // namespace

Canvas drawCard(int width, int height, const std::string& file,
                const std::vector<std::string>& lines) {
  Canvas canvas(width, height, calmColour(file, 0.92));
  canvas.outlineRect(0, 0, width, height, borderFor(width, height, 64, 6), calmColour(file, 0.55));
  drawBlock(canvas, width / 2, height / 2,
            fitText(lines, width * 9 / 10, height * 17 / 20, kMaxTextScale),
            calmColour(file, 0.25));
  return canvas;
}

FigureBox figureBox(int x, int y, int width, int height) {
  const int mx = width * 6 / 100, my = height * 6 / 100;
  return {x + mx, y + my, width - 2 * mx, height - 2 * my};
}

FigureBox keptClear(FigureBox figure, const std::vector<FigureBox>& clear) {
  for (const FigureBox& c : clear) {
    const int right = figure.x + figure.width, bottom = figure.y + figure.height;
    if (c.x >= right || c.x + c.width <= figure.x || c.y >= bottom || c.y + c.height <= figure.y)
      continue;
    // What is left beside the box on each side: right of it, left of it, below it, above it.
    const FigureBox sides[] = {
        {c.x + c.width, figure.y, right - (c.x + c.width), figure.height},
        {figure.x, figure.y, c.x - figure.x, figure.height},
        {figure.x, c.y + c.height, figure.width, bottom - (c.y + c.height)},
        {figure.x, figure.y, figure.width, c.y - figure.y},
    };
    auto area = [](const FigureBox& b) {
      return b.width > 0 && b.height > 0 ? static_cast<long>(b.width) * b.height : 0L;
    };
    const FigureBox& kept = *std::max_element(
        std::begin(sides), std::end(sides),
        [&](const FigureBox& a, const FigureBox& b) { return area(a) < area(b); });
    // A box that would take more than a quarter of the figure lies under it by design (black
    // keys over white ones): the figure stays as it is.
    if (area(kept) * 4 >= area(figure) * 3) figure = kept;
  }
  return figure;
}

namespace {

// A rounded figure in the file's colour, bordered, with `lines` centred on it.
void drawFigure(Canvas& canvas, const FigureBox& f, const std::string& file,
                const std::vector<std::string>& lines, int textWide, int textHigh, int most,
                int border) {
  const int radius = std::min(f.width, f.height) / 4;
  canvas.fillRoundedRect(f.x, f.y, f.width, f.height, radius, calmColour(file, 0.92));
  canvas.outlineRoundedRect(f.x, f.y, f.width, f.height, radius, border, calmColour(file, 0.55));
  drawBlock(canvas, f.x + f.width / 2, f.y + f.height / 2,
            fitText(lines, f.width * textWide / 10, f.height * textHigh / 10, most),
            calmColour(file, 0.25));
}

}  // namespace

Canvas drawCutout(int width, int height, const std::string& file,
                  const std::vector<std::string>& lines, const std::vector<FigureBox>& clear) {
  Canvas canvas(width, height);
  const FigureBox f = keptClear(figureBox(0, 0, width, height), clear);
  drawFigure(canvas, f, file, lines, 8, 7, kMaxTextScale, borderFor(f.width, f.height, 64, 6));
  return canvas;
}

Canvas drawSheet(int width, int height, const std::string& file,
                 const std::vector<engine::FrameRect>& frames) {
  Canvas canvas(width, height);
  const std::string name = stem(file);
  std::vector<bool> done(frames.size(), false);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (done[i]) continue;
    const engine::FrameRect& f = frames[i];
    std::string numbers;
    for (std::size_t j = i; j < frames.size(); ++j) {
      const engine::FrameRect& g = frames[j];
      if (g.x != f.x || g.y != f.y || g.width != f.width || g.height != f.height) continue;
      done[j] = true;
      numbers += (numbers.empty() ? "" : ",") + std::to_string(j + 1);
    }
    const FigureBox box = figureBox(f.x, f.y, f.width, f.height);
    drawFigure(canvas, box, file, {numbers, name}, 8, 6, 2 * kMaxTextScale,
               borderFor(box.width, box.height, 40, 4));
  }
  return canvas;
}

encoded::Encoded canvasPng(const Canvas& canvas) {
  // An opaque card is written without its alpha, which is all 255.
  if (canvas.opaque())
    return encodePng(canvas.width(), canvas.height(), 3, withoutAlpha(canvas).data(), true);
  return encodePng(canvas.width(), canvas.height(), 4, canvas.pixels(), true);
}

encoded::Encoded canvasJpeg(const Canvas& canvas) {
  return jpeg_file::encodeJpeg(withoutAlpha(canvas).data(), canvas.width(), canvas.height(),
                               jpeg_file::kJpegQuality);
}

}  // namespace assetgen
