// What a pixel of the real-kind pictures costs to decode, beside a photo-like painting: 1/f
// noise from 512 px down to 2 px, a gradient ground, hard-edged shaded shapes with outlines,
// and grain, at a photograph's JPEG rate (near 0.45 bytes a pixel at quality 90). The counter
// s_per_Mpx is CPU time per million pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "engine/pictures/picture.h"
#include "tools/assetgen/painting.h"
#include "tools/assetgen/value_noise.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 2048, kHeight = 1536;

// Equal depth at every scale, as in photographs: about -0.5..0.5.
double manyScales(std::uint64_t seed, double x, double y, double top, double bottom) {
  double v = 0;
  int n = 0;
  // From 512 down to 2 this visits nine cell sizes, from 64 six. The cell size is added to the
  // seed so that each scale draws its own noise.
  for (double cell = top; cell >= bottom; cell /= 2, ++n)
    v += assetgen::noise(seed + static_cast<std::uint64_t>(cell), x, y, cell) - 0.5;
  // Dividing by the number of scales keeps the strength alike however many were summed; a top
  // below bottom sums none and gives 0.
  return n > 0 ? 2 * v / n : 0;
}

// Each pixel starts from the ground gradient, is covered by the shapes in list order, so later
// ones lie on top, and then takes noise and grain. All seeds are fixed, so the three- and
// four-channel paintings have the same colours.
assetgen::Pixels photoLikePainting(int channels) {
  assetgen::Pixels p{kWidth, kHeight, channels, {}};
  p.data.resize(static_cast<std::size_t>(kWidth) * kHeight * channels);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0, 1);
  struct Shape {
    double cx, cy, rx, ry, angle, colour[3], line;
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < 70; ++i) {
    // Squaring favours small shapes: a draw of 0.5 gives a radius of 117.5, and the largest stays
    // below 380.
    const double r = 30 + 350 * std::pow(u(rng), 2);
    // Braced initialisers are evaluated left to right, so the order of these fields fixes which
    // draw goes where; reordering them changes the painting. About half the shapes get an outline
    // 2 to 5 px wide, the others 0.
    shapes.push_back({u(rng) * kWidth,
                      u(rng) * kHeight,
                      r,
                      r * (0.4 + u(rng)),
                      u(rng) * 3.14,
                      {u(rng), u(rng), u(rng)},
                      u(rng) < 0.5 ? 2 + 3 * u(rng) : 0});
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double t = static_cast<double>(y) / kHeight;
      double c[3] = {0.35 + 0.4 * t, 0.55 - 0.2 * t, 0.85 - 0.5 * t};
      for (const Shape& s : shapes) {
        const double dx = x - s.cx, dy = y - s.cy;
        // Turns the offset into the shape's own axes and divides by its radii, so the edge lies at
        // length 1.
        const double ex = (dx * std::cos(s.angle) + dy * std::sin(s.angle)) / s.rx;
        const double ey = (dy * std::cos(s.angle) - dx * std::sin(s.angle)) / s.ry;
        // Roughly the distance to the edge in pixels, positive inside: with radii 100 and 50, a
        // point at length 0.98 is 1 px in.
        const double inside = (1 - std::sqrt(ex * ex + ey * ey)) * std::min(s.rx, s.ry);
        if (inside <= -1) continue;
        // Softens the edge over one pixel: -0.5 gives no cover, 0 gives half and 0.5 gives full.
        const double cover = std::clamp(inside + 0.5, 0.0, 1.0);
        for (int k = 0; k < 3; ++k) {
          // Shades along the shape's own axis, from 1.25 times the colour at one end to 0.75 at
          // the other.
          double v = s.colour[k] * (1 - 0.25 * ey);
          if (s.line > 0 && inside < s.line) v *= 0.25;
          c[k] = c[k] * (1 - cover) + v * cover;
        }
      }
      std::uint8_t* out = &p.data[(static_cast<std::size_t>(y) * kWidth + x) * channels];
      // One value for all three channels changes the brightness; the weaker noise seeded per
      // channel below shifts the hue.
      const double light = manyScales(5, x, y, 512, 2);
      for (int k = 0; k < 3; ++k) {
        double v = c[k] + 0.35 * light + 0.12 * manyScales(104 + k, x, y, 64, 2);
        // Grain is added after scaling to 0..255, so its factor of 48 is in byte levels.
        v = v * 255 + (assetgen::lattice(12 + k, x, y) - 0.5) * 48;
        // Shading and noise can pass either end, and a bare cast would wrap: 1.25 * 255 is about
        // 319 and must become 255.
        out[k] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
      if (channels == 4) out[3] = 255;
    }
  }
  return p;
}

// Maps a file name to the function that paints and writes it, returning an error text that is
// empty on success. The benchmarks look their names up with at(), which throws for a name not
// listed here.
const std::map<std::string, std::function<std::string(const std::string&)>>& writers() {
  using namespace assetgen;
  static const std::map<std::string, std::function<std::string(const std::string&)>> all = {
      {"real_kind_page.png",
       [](const std::string& f) {
         return writePixelsPng(f, paintBackground(kWidth, kHeight, "p1/fondo.png"));
       }},
      {"real_kind_cutout.png",
       [](const std::string& f) {
         return writePixelsPng(f, paintCutouts(kWidth / 2, kHeight / 2, "p1/figure.png", {}));
       }},
      {"real_kind_photo.jpg",
       [](const std::string& f) {
         return writePixelsJpeg(f, paintPhoto(kWidth, kHeight, "p1/photo.jpg"));
       }},
      {"photo_like.png",
       [](const std::string& f) { return writePixelsPng(f, photoLikePainting(3)); }},
      {"photo_like.jpg",
       [](const std::string& f) { return writePixelsJpeg(f, photoLikePainting(3)); }},
      {"photo_like_rgba.png",
       [](const std::string& f) { return writePixelsPng(f, photoLikePainting(4)); }},
  };
  return all;
}

void BM_DecodePerMpx(benchmark::State& state, const std::string& name) {
  // Files made once per run, removed at exit.
  static const bench::BenchFolder folder("paint-decode-bench");
  const std::string file = folder.file(name);
  // Painting happens outside the timed loop, and only when no earlier call has made the file.
  if (!fs::exists(file)) {
    if (const std::string error = writers().at(name)(file); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  double pixels = 0;
  for (auto _ : state) {
    engine::PictureHandle p = engine::decodePicture(file);
    if (!p) {
      state.SkipWithError("no picture");
      return;
    }
    // Taken from the decoded picture because the sizes differ: the cutout is half as wide and half
    // as high as the others.
    pixels = static_cast<double>(p->width) * p->height;
    benchmark::DoNotOptimize(p);
  }
  // The library multiplies by the iterations, divides by the seconds and inverts: 3.15 Mpx decoded
  // 100 times in 10 s is 31.5 Mpx/s, shown as about 0.032.
  state.counters["s_per_Mpx"] = benchmark::Counter(
      pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_px"] = static_cast<double>(fs::file_size(file)) / pixels;
}

// The second argument only labels the result; the string is the file name and the key in
// writers().
BENCHMARK_CAPTURE(BM_DecodePerMpx, real_kind_page_png, std::string("real_kind_page.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePerMpx, real_kind_cutout_png, std::string("real_kind_cutout.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePerMpx, real_kind_photo_jpeg, std::string("real_kind_photo.jpg"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePerMpx, photo_like_png, std::string("photo_like.png"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePerMpx, photo_like_jpeg, std::string("photo_like.jpg"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePerMpx, photo_like_rgba_png, std::string("photo_like_rgba.png"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
