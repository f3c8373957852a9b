// libFuzzer target for the PNG reader (TUNEVALE_FUZZ, clang only): any bytes are refused with
// words or decoded, never read out of bounds, and where libpng gives a picture too it is ours.
//   build-fuzz/png_fuzz -max_len=4096 CORPUS_DIR tests/png_corpus
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "png_differential.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto o =
      pngdifferential::compare(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!o.mismatch.empty()) {
    std::fprintf(stderr, "our reader and libpng differ: %s\n", o.mismatch.c_str());
    std::abort();
  }
  return 0;
}
