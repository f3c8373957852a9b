// Pictures made in memory, temporary folders and pixel reading for the SDL backend's tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/content.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A picture of w x h pixels, row by row from `pixels`.
inline engine::PictureHandle makePicture(int w, int h, const std::vector<Rgba>& pixels) {
  auto p = std::make_shared<engine::Picture>();
  p->width = w;
  p->height = h;
  p->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < pixels.size() && i * 4 < p->rgba.size(); ++i) {
    p->rgba[i * 4] = pixels[i].r;
    p->rgba[i * 4 + 1] = pixels[i].g;
    p->rgba[i * 4 + 2] = pixels[i].b;
    p->rgba[i * 4 + 3] = pixels[i].a;
  }
  return p;
}

// The pixels that differ (alpha aside), and where the first one is; empty when none do.
inline std::string difference(const engine::Picture& a, const engine::Picture& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.empty()) return "sizes differ";
  std::size_t bad = 0, first = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
      if (bad++ == 0) first = i / 4;
  if (bad == 0) return "";
  return std::to_string(bad) + " pixels differ, the first at (" +
         std::to_string(first % static_cast<std::size_t>(a.width)) + ", " +
         std::to_string(first / static_cast<std::size_t>(a.width)) + ")";
}

// w x h pixels of a colour ramp, all at alpha `a`.
inline engine::PictureHandle ramp(int w, int h, std::uint8_t a) {
  std::vector<Rgba> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back({static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                    static_cast<std::uint8_t>((x + y) * 7), a});
  auto p = makePicture(w, h, px);
  std::const_pointer_cast<engine::Picture>(p)->opaque = a == 255;
  return p;
}

// An image of the picture, w x h at (x, y).
inline std::shared_ptr<engine::Image> image(engine::PictureHandle p, double w, double h, double x,
                                            double y) {
  auto i = std::make_shared<engine::Image>(std::move(p), w, h);
  i->x = x;
  i->y = y;
  return i;
}

// A w x h rectangle of `fill` at (x, y).
inline std::shared_ptr<engine::Rect> rect(double w, double h, double x, double y,
                                          engine::Color fill) {
  auto r = std::make_shared<engine::Rect>(w, h);
  r->x = x;
  r->y = y;
  r->fill = fill;
  return r;
}

// The output pixel that shows content point (cx, cy).
inline Rgba pixelAt(const engine::Picture& pic, double cx, double cy) {
  const int x = static_cast<int>(cx * pic.width / engine::kContentWidth);
  const int y = static_cast<int>(cy * pic.height / engine::kContentHeight);
  const std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * pic.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

inline bool near(const Rgba& got, const Rgba& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

inline std::string describe(const Rgba& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A fresh folder under the system's temporary one, removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdl-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};
