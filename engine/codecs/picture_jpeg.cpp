#include "engine/codecs/picture_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>

namespace engine {

namespace {

// Past this the decoder's own buffers fail as out of memory, and a frame whose coefficients
// alone would need more is refused before any is read: a progressive picture of the largest size
// taken, in four components, keeps about 100 MiB of them.
constexpr std::int64_t kMaxDecoderBytes = std::int64_t{160} << 20;

// How often the scans of a file may read each 8 x 8 block of the picture, counted over every
// component: a baseline painting reads it 1.5 to 4 times, a progressive one 8 to 24. A picture
// of fewer than 1024 blocks may read as many as 1024 would, so a small one of many scans is not
// refused: the scan limit holds it.
constexpr std::int64_t kMaxBlockReads = 64;
constexpr std::int64_t kFewestBlocksCounted = 1024;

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
// that is a failed decode, as is a scan that a marker cuts short. Other warnings (bytes between
// segments) are harmless.
void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
    errorOf(info).why->assign("cannot be decoded: cut short");
    stop(info);
  }
}

void quietOutput(j_common_ptr) {}

std::int64_t blocksOf(const jpeg_component_info& c) {
  return std::int64_t{c.width_in_blocks} * c.height_in_blocks;
}

unsigned byteAt(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]);
}

// The blocks each scan of the file reads, counted over its components, summed; and its scans.
struct ScanReads {
  int scans = 0;
  std::int64_t blocks = 0;
};

// The blocks a scan header (its body, after the length) names; 0 where the decoder would stop
// at it.
std::int64_t scanBlocks(const jpeg_decompress_struct& d, const std::string& b, std::size_t at,
                        std::size_t length) {
  const unsigned count = byteAt(b, at);
  if (count < 1 || count > MAX_COMPS_IN_SCAN || 1 + 2 * count > length) return 0;
  std::int64_t blocks = 0;
  for (unsigned i = 0; i < count; ++i) {
    const int id = static_cast<int>(byteAt(b, at + 1 + 2 * i));
    const jpeg_component_info* c = d.comp_info;
    while (c < d.comp_info + d.num_components && c->component_id != id) ++c;
    if (c == d.comp_info + d.num_components) return 0;
    blocks += blocksOf(*c);
  }
  return blocks;
}

// The scans the decoder will read, found in the bytes before it reads them: the one whose
// header it has read, then every scan header from there to the end, found as the decoder finds
// it (any byte up to an FF skipped, as are fill bytes, stuffed zeros and restarts), up to a
// marker the decoder stops at or one scan past the limit. A file of one scan that holds every
// component is read no further.
ScanReads scanReads(j_decompress_ptr d, const std::string& b) {
  ScanReads reads{1, 0};
  for (int i = 0; i < d->comps_in_scan; ++i) reads.blocks += blocksOf(*d->cur_comp_info[i]);
  if (!jpeg_has_multiple_scans(d)) return reads;
  // The decoder reads from `b` itself: what it has not read yet ends it.
  std::size_t at = b.size() - std::min(b.size(), d->src->bytes_in_buffer);
  while (reads.scans <= kMaxJpegScans) {
    while (at < b.size() && byteAt(b, at) != 0xFF) ++at;
    while (at < b.size() && byteAt(b, at) == 0xFF) ++at;
    if (at >= b.size()) break;
    const unsigned marker = byteAt(b, at++);
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    // Tables, restart intervals, line counts, application data, comments: skipped.
    const bool skipped = marker == 0xC4 || marker == 0xCC || (marker >= 0xDB && marker <= 0xDD) ||
                         (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
    if ((marker != 0xDA && !skipped) || at + 2 > b.size()) break;
    const std::size_t length = (std::size_t{byteAt(b, at)} << 8) | byteAt(b, at + 1);
    if (length < 2 || at + length > b.size()) break;
    if (marker == 0xDA) {
      const std::int64_t blocks = scanBlocks(*d, b, at + 2, length - 2);
      if (blocks == 0) break;
      ++reads.scans;
      reads.blocks += blocks;
    }
    at += length;
  }
  return reads;
}

// Why the decoder is not let at the file's scans: too many of them, too many blocks read for
// the picture's size, or more memory than it may take for the coefficients a file of several
// scans keeps whole. Empty when they may be read.
std::string scanRefusal(j_decompress_ptr d, const std::string& bytes) {
  if (jpeg_has_multiple_scans(d)) {
    const auto roundUp = [](std::int64_t n, int m) { return (n + m - 1) / m * m; };
    std::int64_t coefficients = 0;
    for (int i = 0; i < d->num_components; ++i) {
      const jpeg_component_info& c = d->comp_info[i];
      coefficients += roundUp(c.width_in_blocks, c.h_samp_factor) *
                      roundUp(c.height_in_blocks, c.v_samp_factor) *
                      static_cast<std::int64_t>(sizeof(JBLOCK));
    }
    if (coefficients > kMaxDecoderBytes)
      return "refused: " + std::to_string(coefficients) +
             " bytes of coefficients is more than the decoder takes";
  }
  const ScanReads reads = scanReads(d, bytes);
  if (reads.scans > kMaxJpegScans)
    return "refused: more than " + std::to_string(kMaxJpegScans) + " scans";
  const std::int64_t pictureBlocks =
      std::int64_t{(d->image_width + 7) / 8} * std::int64_t{(d->image_height + 7) / 8};
  const std::int64_t most = kMaxBlockReads * std::max(pictureBlocks, kFewestBlocksCounted);
  if (reads.blocks > most)
    return "refused: " + std::to_string(reads.scans) + " scans read " +
           std::to_string(reads.blocks) + " blocks, more than " + std::to_string(most) +
           " at its size";
  return {};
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
  std::vector<std::uint8_t> line;
  why.clear();
  error.why = &why;
  d.info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = failExit;
  error.manager.emit_message = onMessage;
  error.manager.output_message = quietOutput;
  if (setjmp(error.back)) return false;
  jpeg_create_decompress(&d.info);
  d.made = true;
  d.info.mem->max_memory_to_use = kMaxDecoderBytes;
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
    why = "cannot be decoded: no picture in it";
    return false;
  }
  why = scanRefusal(&d.info, bytes);
  if (!why.empty()) return false;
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
