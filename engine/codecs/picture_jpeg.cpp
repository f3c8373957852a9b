#include "engine/codecs/picture_jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>

namespace engine {

namespace {

// Past this the decoder's own buffers (a progressive file keeps every coefficient of the
// picture) fail as out of memory: a picture of the largest size taken, in four components,
// needs about 100 MiB.
constexpr long kMaxDecoderBytes = 160L << 20;

// How a decode stops: a long jump back, with the words that say why.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  std::string* why;
};

JpegError& errorOf(j_common_ptr info) {
  return *reinterpret_cast<JpegError*>(info->err);
}

// No object with a destructor may be alive in the frames the jump skips: `why` is set first.
[[noreturn]] void stop(j_common_ptr info) {
  std::longjmp(errorOf(info).back, 1);
}

[[noreturn]] void failExit(j_common_ptr info) {
  char words[JMSG_LENGTH_MAX] = {};
  (*info->err->format_message)(info, words);
  errorOf(info).why->assign("cannot be decoded: ").append(words);
  stop(info);
}

// Warnings let the decoder go on, but a file that ends early would show grey below its top:
// that is a failed decode. Other warnings (bytes between segments) are harmless.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  if (info->err->msg_code == JWRN_JPEG_EOF) {
    errorOf(info).why->assign("cannot be decoded: cut short");
    stop(info);
  }
  if (info->err->msg_code == JWRN_HIT_MARKER) failExit(info);
}

void quietOutput(j_common_ptr) {}

void countScans(j_common_ptr info) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number <= kMaxJpegScans) return;
  errorOf(info).why->assign("refused: more than ").append(std::to_string(kMaxJpegScans));
  errorOf(info).why->append(" scans");
  stop(info);
}

struct Decompress {
  jpeg_decompress_struct info{};
  volatile bool made = false;  // set after the jump point
  ~Decompress() {
    if (made) jpeg_destroy_decompress(&info);
  }
};

// CMYK as the decoder gives it, in place to RGBA. Files with Adobe's marker store each ink
// inverted (255: none).
void cmykToRgba(std::uint8_t* p, int width, bool inverted) {
  for (int x = 0; x < width; ++x, p += 4) {
    const unsigned k = inverted ? p[3] : 255u - p[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? p[c] : 255u - p[c];
      p[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
    }
    p[3] = 255;
  }
}

}  // namespace

int jpegScaleFor(int shrink) {
  for (int scale : {8, 4, 2})
    if (shrink % scale == 0) return scale;
  return 1;
}

bool decodeJpegRows(const std::string& bytes, int scale,
                    const std::function<std::string(int fileW, int fileH, int w, int h)>& start,
                    const std::function<void(const std::uint8_t* rgba)>& row, std::string& why) {
  // Everything with a destructor is made before the jump point: a long jump back out of the
  // decoder skips destructors of anything made after it.
  Decompress d;
  JpegError error;
  jpeg_progress_mgr progress{};
  std::vector<std::uint8_t> line;
  why.clear();
  error.why = &why;
  d.info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = failExit;
  error.manager.emit_message = onMessage;
  error.manager.output_message = quietOutput;
  progress.progress_monitor = countScans;
  if (setjmp(error.back)) return false;
  jpeg_create_decompress(&d.info);
  d.made = true;
  d.info.progress = &progress;
  d.info.mem->max_memory_to_use = kMaxDecoderBytes;
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
    why = "cannot be decoded: no picture in it";
    return false;
  }
  // The decoder gives four-component files as CMYK only.
  const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
  const bool inverted = cmyk && d.info.saw_Adobe_marker;
  d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  d.info.scale_num = 1;
  d.info.scale_denom = static_cast<unsigned>(scale);
  jpeg_calc_output_dimensions(&d.info);
  const int w = static_cast<int>(d.info.output_width), h = static_cast<int>(d.info.output_height);
  why = start(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height), w, h);
  if (!why.empty()) return false;
  jpeg_start_decompress(&d.info);
  if (d.info.output_components != 4) {
    why = "cannot be decoded: " + std::to_string(d.info.output_components) + " components";
    return false;
  }
  line.resize(static_cast<std::size_t>(w) * 4);
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW rows[1] = {line.data()};
    if (jpeg_read_scanlines(&d.info, rows, 1) != 1) {
      why = "cannot be decoded: cut short";
      return false;
    }
    if (cmyk) cmykToRgba(line.data(), w, inverted);
    row(line.data());
  }
  // Every row is in; what follows the last scan is not read.
  return true;
}

}  // namespace engine
