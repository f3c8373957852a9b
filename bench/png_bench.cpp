// PNG decoding on one thread, ours against libpng with the transforms the engine once asked of
// it, over the real-kind pictures (TUNEVALE_REAL_ASSETS; skipped when absent): every file of the
// set in turn, and the cover's sheet alone; ours at the file's size and halved. The counter
// Mpx_per_s is the file's pixels decoded per second of CPU time; both read the file as part of
// the decode.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/png_reference.h"
#include "engine/base/system.h"
#include "engine/pictures/picture.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& realKindPngs() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    const fs::path folder = fs::path(TUNEVALE_REAL_ASSETS) / "assets";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".png") out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
  }();
  return files;
}

// The pixels of one file, by our reader or by libpng.
double decodeOurs(const std::string& path) {
  const engine::PictureHandle p = engine::decodePicture(path);
  return p ? static_cast<double>(p->width) * p->height : -1;
}

// Halved, as a window smaller than the content area has them: the file's pixels.
double decodeOursHalved(const std::string& path) {
  const engine::PictureHandle p = engine::decodePicture(path, 2);
  return p ? static_cast<double>(p->fileWidth()) * p->fileHeight() : -1;
}

double decodeLibpng(const std::string& path) {
  const auto bytes = engine::readFile(path, std::size_t{64} << 20);
  const auto p = bytes ? png_reference::decode(*bytes) : std::nullopt;
  return p ? static_cast<double>(p->width) * p->height : -1;
}

void decodeAll(benchmark::State& state, const std::vector<std::string>& files,
               double (*decode)(const std::string&)) {
  if (files.empty()) {
    state.SkipWithError("no real-kind pictures (TUNEVALE_REAL_ASSETS)");
    return;
  }
  double pixels = 0;
  for (auto _ : state) {
    for (const std::string& f : files) {
      const double n = decode(f);
      if (n < 0) {
        state.SkipWithError(("did not decode: " + f).c_str());
        return;
      }
      pixels += n;
    }
  }
  state.counters["Mpx_per_s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
  state.counters["files"] = static_cast<double>(files.size());
}

std::vector<std::string> coverSheet() {
  for (const std::string& f : realKindPngs())
    if (fs::path(f).filename() == "zxlogo.png") return {f};
  return {};
}

// With the quarter-side copy the window keeps of every picture: made of the rows on the way, or
// of the decoded picture after.
double decodeWithCopy(const std::string& path) {
  engine::SmallerCopy copy{4, nullptr};
  const engine::PictureHandle p = engine::decodePicture(path, 1, nullptr, &copy);
  return p && copy.picture ? static_cast<double>(p->width) * p->height : -1;
}

double decodeThenShrink(const std::string& path) {
  const engine::PictureHandle p = engine::decodePicture(path);
  return p && engine::shrinkPicture(*p, 4) ? static_cast<double>(p->width) * p->height : -1;
}

void BM_RealKindPngs_Ours(benchmark::State& state) {
  decodeAll(state, realKindPngs(), decodeOurs);
}
void BM_RealKindPngs_OursHalved(benchmark::State& state) {
  decodeAll(state, realKindPngs(), decodeOursHalved);
}
void BM_RealKindPngs_Libpng(benchmark::State& state) {
  decodeAll(state, realKindPngs(), decodeLibpng);
}
void BM_CoverSheet_Ours(benchmark::State& state) {
  decodeAll(state, coverSheet(), decodeOurs);
}
void BM_CoverSheet_OursHalved(benchmark::State& state) {
  decodeAll(state, coverSheet(), decodeOursHalved);
}
void BM_CoverSheet_Libpng(benchmark::State& state) {
  decodeAll(state, coverSheet(), decodeLibpng);
}
void BM_CoverSheetAndCopy_OnTheWay(benchmark::State& state) {
  decodeAll(state, coverSheet(), decodeWithCopy);
}
void BM_CoverSheetAndCopy_After(benchmark::State& state) {
  decodeAll(state, coverSheet(), decodeThenShrink);
}
BENCHMARK(BM_RealKindPngs_Ours)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_RealKindPngs_OursHalved)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_RealKindPngs_Libpng)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_CoverSheet_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverSheet_OursHalved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverSheet_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverSheetAndCopy_OnTheWay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverSheetAndCopy_After)->Unit(benchmark::kMillisecond);

}  // namespace
