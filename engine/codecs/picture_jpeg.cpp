#include "engine/codecs/picture_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace engine {

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// A broken file is told by the result, not on stderr.
[[noreturn]] void quietExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}
void quietMessage(j_common_ptr) {}

struct Decompress {
  jpeg_decompress_struct info{};
  volatile bool made = false;  // set after the jump point
  ~Decompress() {
    if (made) jpeg_destroy_decompress(&info);
  }
};

}  // namespace

int jpegScaleFor(int shrink) {
  for (int scale : {8, 4, 2})
    if (shrink % scale == 0) return scale;
  return 1;
}

bool decodeJpegRows(const std::string& bytes, int scale,
                    const std::function<bool(int fileW, int fileH, int w, int h)>& start,
                    const std::function<void(const std::uint8_t* rgba)>& row) {
  // Everything with a destructor is made before the jump point: a long jump back out of the
  // decoder skips destructors of anything made after it.
  Decompress d;
  JpegError error;
  std::vector<std::uint8_t> line;
  d.info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = quietExit;
  error.manager.output_message = quietMessage;
  if (setjmp(error.back)) return false;
  jpeg_create_decompress(&d.info);
  d.made = true;
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
  d.info.out_color_space = JCS_EXT_RGBA;
  d.info.scale_num = 1;
  d.info.scale_denom = static_cast<unsigned>(scale);
  jpeg_start_decompress(&d.info);
  const int w = static_cast<int>(d.info.output_width), h = static_cast<int>(d.info.output_height);
  if (d.info.output_components != 4 ||
      !start(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height), w, h))
    return false;
  line.resize(static_cast<std::size_t>(w) * 4);
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW rows[1] = {line.data()};
    if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return false;
    row(line.data());
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace engine
