// Our PNG reader and libpng on the same bytes, read from memory as from a file: where both give
// a picture it must be the same, to the byte. For the fuzz target and the mutation test.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/png_reference.h"
#include "engine/pictures/png_reader.h"

namespace pngdifferential {

// Larger pictures are not compared (what libpng would allocate for them is not fuzzing).
constexpr std::size_t kMostPixels = std::size_t{1} << 20;

struct Outcome {
  bool ours = false, libpng = false;
  std::string why;       // ours, when it gave none
  std::string mismatch;  // empty when they agree
};

inline bool readOurs(std::string_view bytes, png_reference::Rgba& out, std::string& why) {
  if (bytes.size() < 8 || bytes.substr(0, 8) != engine::kPngSignature) return false;
  std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!file) return false;
  struct Rows : engine::PngRows {
    png_reference::Rgba& out;
    explicit Rows(png_reference::Rgba& o) : out(o) {}
    void start(int w, int h) override {
      out.width = w;
      out.height = h;
    }
    void row(const std::uint8_t* rgba) override {
      out.pixels.insert(out.pixels.end(), rgba, rgba + static_cast<std::size_t>(out.width) * 4);
    }
  } rows(out);
  const bool ok = std::fseek(file, 8, SEEK_SET) == 0 && engine::readPngRows(file, rows, why);
  std::fclose(file);
  return ok;
}

inline Outcome compare(std::string_view bytes) {
  Outcome o;
  png_reference::Rgba ours;
  o.ours = readOurs(bytes, ours, o.why);
  if (o.ours && static_cast<std::size_t>(ours.width) * ours.height > kMostPixels) return o;
  const auto theirs = png_reference::decode(bytes, kMostPixels);
  o.libpng = theirs.has_value();
  if (!o.ours || !o.libpng) return o;
  if (ours.width != theirs->width || ours.height != theirs->height)
    o.mismatch = "sizes differ";
  else if (ours.pixels != theirs->pixels)
    o.mismatch = "pixels differ";
  return o;
}

}  // namespace pngdifferential
