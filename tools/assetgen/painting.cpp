#include "tools/assetgen/painting.h"

#include <algorithm>
#include <cmath>

#include "common/jpeg_file.h"
#include "common/name_hash.h"
#include "tools/assetgen/png_bytes.h"
#include "tools/assetgen/value_noise.h"

namespace assetgen {

namespace {

struct Palette {
  double base[3], accent[3], shade[3];
};

Palette paletteFor(std::uint64_t h) {
  auto hue = [](double t, double* out, double light) {
    for (int i = 0; i < 3; ++i)
      out[i] = light * (0.55 + 0.45 * std::cos(6.2831853 * (t + i / 3.0)));
  };
  Palette p{};
  const double t = static_cast<double>(h % 1000) / 1000.0;
  hue(t, p.base, 0.95);
  hue(t + 0.33, p.accent, 0.9);
  hue(t + 0.6, p.shade, 0.45);
  return p;
}

// How rough the paint is: the depth of the brush blotches and of the grain (in levels), of the
// fine detail (noise from 32 px down to 2 px, as a share of the colour), and the hard-edged
// forms a million pixels hold.
struct Texture {
  double brush = 0.2, grain = 6, detail = 0, forms = 0;
};
// Set so that the files cost what painted art costs to decode (bench/paint_decode_bench.cpp
// compares them with a painting of many scales): a full page near 1.9 bytes a pixel as PNG, a
// cut-out's figure as dense.
constexpr Texture kBackground{0.12, 8, 0.4, 15};
constexpr Texture kCutout{0.22, 8, 0.4, 15};
// A full page saved as JPEG carries the fine detail of a photograph: near 0.45 bytes a pixel at
// quality 90.
constexpr Texture kPhoto{0.3, 28, 0.5, 15};

// A shape painted over the washes with a hard edge, shaded from above, some with a dark
// outline: the objects of an illustration.
struct Form {
  double cx = 0, cy = 0, rx = 1, ry = 1, cos = 1, sin = 0;
  double line = 0;  // the outline's width in pixels; 0: none
  double colour[3] = {};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the pixels it may cover
};

std::vector<Form> formsIn(const Palette& pal, const Texture& tex, std::uint64_t seed,
                          const engine::FrameRect& area) {
  const double pixels = static_cast<double>(area.width) * area.height;
  const auto count = static_cast<int>(std::lround(tex.forms * pixels / 1e6));
  const double most = std::min(area.width, area.height) * 0.3;
  std::vector<Form> out;
  for (int i = 0; i < count; ++i) {
    auto r = [&](int k) { return lattice(seed + 40 + k, i, 7); };
    Form f;
    f.cx = area.x + r(0) * area.width;
    f.cy = area.y + r(1) * area.height;
    f.rx = 8 + most * r(2) * r(2);
    f.ry = f.rx * (0.35 + r(3));
    const double angle = 3.14159265 * r(4);
    f.cos = std::cos(angle);
    f.sin = std::sin(angle);
    f.line = r(5) < 0.5 ? 1.5 + 3 * r(6) : 0;
    const double t = r(7), light = 0.6 + 0.5 * r(8);
    for (int c = 0; c < 3; ++c)
      f.colour[c] = std::min(1.0, light * (pal.accent[c] * t + pal.base[c] * (1 - t)));
    const double reach = std::max(f.rx, f.ry) + 1;
    f.x0 = static_cast<int>(f.cx - reach);
    f.x1 = static_cast<int>(f.cx + reach) + 1;
    f.y0 = static_cast<int>(f.cy - reach);
    f.y1 = static_cast<int>(f.cy + reach) + 1;
    out.push_back(f);
  }
  return out;
}

// The colour of one pixel of paint, 0..255 per channel.
void paint(const Palette& pal, const Texture& tex, const std::vector<Form>& forms,
           std::uint64_t seed, int x, int y, std::uint8_t* out) {
  const double big = noise(seed, x, y, 300);
  const double mid = noise(seed + 1, x, y, 60);
  const double brush = noise(seed + 2, x + 3 * noise(seed + 3, x, y, 20) * 8, y, 7);
  const double wash = std::clamp(big * 0.7 + mid * 0.3, 0.0, 1.0);
  double v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = pal.base[i] * (1 - wash) + pal.accent[i] * wash;
    v[i] = v[i] * (1 - tex.brush / 2 + tex.brush * brush) - pal.shade[i] * 0.25 * mid;
  }
  for (const Form& f : forms) {
    if (x < f.x0 || x >= f.x1 || y < f.y0 || y >= f.y1) continue;
    const double dx = x - f.cx, dy = y - f.cy;
    const double ex = (dx * f.cos + dy * f.sin) / f.rx, ey = (dy * f.cos - dx * f.sin) / f.ry;
    // Pixels inside the edge, near enough.
    const double inside = (1 - std::sqrt(ex * ex + ey * ey)) * std::min(f.rx, f.ry);
    const double cover = std::clamp(inside + 0.5, 0.0, 1.0);
    if (cover <= 0) continue;
    const double shade = 0.8 - 0.2 * ey;
    const double outline = f.line > 0 ? std::clamp(f.line - inside + 0.5, 0.0, 1.0) : 0;
    for (int i = 0; i < 3; ++i) {
      const double body = f.colour[i] * shade * (1 - 0.7 * outline);
      v[i] = v[i] * (1 - cover) + body * cover;
    }
  }
  double fine = 0;
  if (tex.detail > 0)
    for (int i = 0, cell = 32; cell >= 2; ++i, cell /= 2)
      fine += noise(seed + 10 + i, x, y, cell) - 0.5;
  const std::uint32_t g = mix(seed ^ (static_cast<std::uint64_t>(y) << 20) ^ x);
  for (int i = 0; i < 3; ++i) {
    const double grain = ((g >> (i * 8)) & 0xff) / 255.0 - 0.5;
    const double c = v[i] * (1 + tex.detail * fine) * 255 + grain * tex.grain;
    out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(c), 0L, 255L));
  }
}

Pixels paintOpaque(int width, int height, std::string_view name, const Texture& texture) {
  Pixels p{width, height, 3, {}};
  p.data.resize(static_cast<std::size_t>(width) * height * 3);
  const std::uint64_t seed = name_hash::nameHash(name);
  const Palette pal = paletteFor(seed);
  const std::vector<Form> forms = formsIn(pal, texture, seed, {0, 0, width, height});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      paint(pal, texture, forms, seed, x, y,
            &p.data[(static_cast<std::size_t>(y) * width + x) * 3]);
  return p;
}

}  // namespace

Pixels paintBackground(int width, int height, std::string_view name) {
  return paintOpaque(width, height, name, kBackground);
}

Pixels paintPhoto(int width, int height, std::string_view name) {
  return paintOpaque(width, height, name, kPhoto);
}

Pixels paintCutouts(int width, int height, std::string_view name,
                    const std::vector<engine::FrameRect>& cells) {
  Pixels p{width, height, 4, {}};
  p.data.assign(static_cast<std::size_t>(width) * height * 4, 0);
  const std::uint64_t seed = name_hash::nameHash(name);
  const Palette pal = paletteFor(seed);
  std::vector<engine::FrameRect> shapes = cells;
  if (shapes.empty()) shapes.push_back({0, 0, width, height});
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    const engine::FrameRect& f = shapes[k];
    const double cx = f.x + f.width / 2.0, cy = f.y + f.height / 2.0;
    const double rx = f.width * 0.47, ry = f.height * 0.47;
    if (rx < 1 || ry < 1) continue;
    const std::vector<Form> forms = formsIn(pal, kCutout, seed + k, f);
    const int x0 = std::max(0, f.x), x1 = std::min(width, f.x + f.width);
    const int y0 = std::max(0, f.y), y1 = std::min(height, f.y + f.height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        // A blob with a wobbly outline and a soft, antialiased edge.
        const double wobble = 0.82 + 0.18 * noise(seed + 7 + k, x, y, 40);
        const double edge = (wobble - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
        if (edge <= 0) continue;
        std::uint8_t* px = &p.data[(static_cast<std::size_t>(y) * width + x) * 4];
        paint(pal, kCutout, forms, seed + k, x, y, px);
        px[3] = static_cast<std::uint8_t>(std::lround(std::min(1.0, edge / 2) * 255));
      }
    }
  }
  return p;
}

encoded::Encoded pixelsPng(const Pixels& pixels) {
  return encodePng(pixels.width, pixels.height, pixels.channels, pixels.data.data(), false);
}

encoded::Encoded pixelsJpeg(const Pixels& pixels) {
  if (pixels.channels != 3) return {{}, "a JPEG holds no clear pixels"};
  return jpeg_file::encodeJpeg(pixels.data.data(), pixels.width, pixels.height,
                               jpeg_file::kJpegQuality);
}

std::string writePixelsPng(const std::string& path, const Pixels& pixels) {
  return encoded::writeEncoded(path, pixelsPng(pixels));
}

std::string writePixelsJpeg(const std::string& path, const Pixels& pixels) {
  return encoded::writeEncoded(path, pixelsJpeg(pixels));
}

}  // namespace assetgen
