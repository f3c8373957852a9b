// What libpng makes of a PNG with the transforms the engine once asked of it (palettes and
// their transparency to RGBA, grey widened to RGB, tRNS to alpha, 16 bits cut to 8, a filler
// alpha): the pixels our own reader must equal, byte for byte.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace png_reference {

struct Rgba {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

namespace detail {

struct Source {
  std::string_view bytes;
  std::size_t at = 0;
};

inline void read(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  if (s->bytes.size() - s->at < length) png_error(png, "cut short");
  std::memcpy(data, s->bytes.data() + s->at, length);
  s->at += length;
}

inline void quiet(png_structp, png_const_charp) {}
[[noreturn]] inline void stop(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// Everything that lives across the jump is made by the caller.
inline bool decode(png_structp png, png_infop info, Source& source, Rgba& out,
                   std::vector<png_bytep>& rows, std::size_t mostPixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, read);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (static_cast<std::size_t>(w) * h > mostPixels) return false;
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(w) * 4) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  out.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (png_uint_32 y = 0; y < h; ++y) rows.push_back(&out.pixels[std::size_t{y} * w * 4]);
  png_read_image(png, rows.data());
  return true;
}

}  // namespace detail

// The picture, or nothing where libpng gives none (or it is over `mostPixels`).
inline std::optional<Rgba> decode(std::string_view bytes, std::size_t mostPixels = 1 << 26) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::stop, detail::quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  detail::Source source{bytes};
  if (bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0)
    source.at = 8;
  Rgba out;
  std::vector<png_bytep> rows;
  const bool ok =
      info && source.at == 8 && detail::decode(png, info, source, out, rows, mostPixels);
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace png_reference
