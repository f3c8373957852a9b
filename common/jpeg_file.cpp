/*
 * Encodes RGB pixels to JPEG bytes in memory with libjpeg and tells JPEG names by their ending.
 * encodeJpeg checks the size, then hands compress a buffer pointer and an ErrorJump that live in
 * its own frame, so both outlast a jump out of the library. The result carries either the bytes or
 * libjpeg's own message.
 */
#include "common/jpeg_file.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>

namespace jpeg_file {

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back into
// compress() with the message kept.
struct ErrorJump {
  // Must stay the first member: libjpeg holds a pointer to this part, and jumpBack casts it back
  // to the whole ErrorJump.
  jpeg_error_mgr base;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  auto* e = reinterpret_cast<ErrorJump*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->back, 1);
}

void quiet(j_common_ptr, int) {}

// Everything here is plain C data, so that the jump skips no destructor.
bool compress(unsigned char** out, unsigned long* size, const std::uint8_t* rgb, int width,
              int height, int quality, ErrorJump& err) {
  jpeg_compress_struct info{};
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = jumpBack;
  err.base.emit_message = quiet;
  // Set before the first library call that can fail. It gives 0 on the direct pass and 1 when
  // jumpBack lands here.
  if (setjmp(err.back)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // Given a null pointer and a zero size, the library allocates the memory itself, and the caller
  // has to free it.
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    // The library's row type is not const, though compression just reads it. At width 100, row 2
    // starts at byte 600.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

encoded::Encoded encodeJpeg(const std::uint8_t* rgb, int width, int height, int quality) {
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
    return {{},
            "a JPEG cannot be " + std::to_string(width) + "x" + std::to_string(height) + " pixels"};
  unsigned char* bytes = nullptr;  // the library's, grown as it writes
  unsigned long size = 0;
  ErrorJump err{};
  encoded::Encoded out;
  if (compress(&bytes, &size, rgb, width, height, quality, err))
    out.bytes.assign(reinterpret_cast<const char*>(bytes), size);
  else
    out.error = err.message;
  std::free(bytes);
  return out;
}

bool jpegName(const std::string& file) {
  auto endsWith = [&](const char* ext) {
    const std::size_t n = std::char_traits<char>::length(ext);
    // "a.JPG" passes, but ".jpg" alone does not, since the name must be longer than the ending.
    return file.size() > n && std::equal(file.end() - static_cast<std::ptrdiff_t>(n), file.end(),
                                         ext, [](char a, char b) {
                                           return std::tolower(static_cast<unsigned char>(a)) == b;
                                         });
  };
  return endsWith(".jpg") || endsWith(".jpeg");
}

}  // namespace jpeg_file
