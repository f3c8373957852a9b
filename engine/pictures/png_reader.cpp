#include "engine/pictures/png_reader.h"

#include <libdeflate.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "engine/pictures/picture_file.h"
#include "engine/pictures/png_unfilter.h"

namespace engine {

namespace {

enum Colour { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

struct Header {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour = 0, interlace = 0;
  int channels() const {
    switch (colour) {
      case kRgb:
        return 3;
      case kGreyAlpha:
        return 2;
      case kRgba:
        return 4;
      default:
        return 1;
    }
  }
  int bits() const { return channels() * depth; }
  std::size_t rowBytes(std::uint32_t w) const {
    return (static_cast<std::size_t>(w) * bits() + 7) / 8;
  }
};

bool validHeader(const Header& h, int compression, int filter) {
  const int d = h.depth;
  const bool depthFits = [&] {
    switch (h.colour) {
      case kGrey:
        return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
      case kPalette:
        return d == 1 || d == 2 || d == 4 || d == 8;
      case kRgb:
      case kGreyAlpha:
      case kRgba:
        return d == 8 || d == 16;
      default:
        return false;
    }
  }();
  return depthFits && compression == 0 && filter == 0 && (h.interlace == 0 || h.interlace == 1);
}

// One pass of the picture's pixels: all of them, or one of Adam7's seven.
struct Pass {
  std::uint32_t x0, y0, dx, dy;
  std::uint32_t width(std::uint32_t w) const { return w > x0 ? (w - x0 + dx - 1) / dx : 0; }
  std::uint32_t height(std::uint32_t h) const { return h > y0 ? (h - y0 + dy - 1) / dy : 0; }
};
constexpr std::array<Pass, 1> kWhole{{{0, 0, 1, 1}}};
constexpr std::array<Pass, 7> kAdam7{{{0, 0, 8, 8},
                                      {4, 0, 8, 8},
                                      {0, 4, 4, 8},
                                      {2, 0, 4, 4},
                                      {0, 2, 2, 4},
                                      {1, 0, 2, 2},
                                      {0, 1, 1, 2}}};

std::span<const Pass> passesOf(const Header& h) {
  if (h.interlace) return kAdam7;
  return kWhole;
}

// The filtered bytes of every row of every pass, each row led by its filter type.
std::size_t filteredBytes(const Header& h) {
  std::size_t n = 0;
  for (const Pass& p : passesOf(h)) {
    const std::uint32_t w = p.width(h.width), rows = p.height(h.height);
    if (w > 0) n += (h.rowBytes(w) + 1) * rows;
  }
  return n;
}

// The most compressed bytes the picture can need: its filtered bytes as a zlib stream of stored
// blocks (5 bytes of each block's header, a block holding a row at least, up to 32 KiB; 6 of the
// stream's own), and room for the block headers of writers that never store.
std::size_t mostCompressed(const Header& h, std::size_t filtered) {
  const std::size_t block = std::clamp<std::size_t>(h.rowBytes(h.width) + 1, 1, 32566);
  return filtered + 6 + 5 * (filtered / block + 1) + (std::size_t{1} << 20);
}

// Streams that hold more than the rows (padding some writers leave) decode as far as the rows go,
// up to this much more.
constexpr std::size_t kMostSpareBytes = 65536;

// A thread's buffers, kept for its next decode up to this size: larger ones go back to the
// system after each decode, as a worker keeping a page's worth of them (25 MiB) was that much
// more of the program's peak, while a page's pages fault in for a few milliseconds at most.
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

// Bytes mapped on their own, so that they leave the process when let go rather than stay in the
// heap of the thread that used them.
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { release(); }
  std::uint8_t* take(std::size_t n) {
    n = std::max<std::size_t>(n, 1);
    if (n > capacity_) {
      release();
      void* p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      bytes_ = static_cast<std::uint8_t*>(p);
      capacity_ = n;
    }
    return bytes_;
  }
  const std::uint8_t* bytes() const { return bytes_; }
  std::size_t capacity() const { return capacity_; }
  void release() {
    if (bytes_) ::munmap(bytes_, capacity_);
    bytes_ = nullptr;
    capacity_ = 0;
  }

 private:
  std::uint8_t* bytes_ = nullptr;
  std::size_t capacity_ = 0;
};

struct Scratch {
  Buffer compressed, filtered;
  void trim() {
    for (Buffer* b : {&compressed, &filtered})
      if (b->capacity() > kKeptBytes) b->release();
  }
};

struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() { libdeflate_free_decompressor(d); }
};

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool isLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A chunk's type as words can tell it: a byte that is no letter in hexadecimal, "t[33]Xt".
std::string nameOf(const std::uint8_t* type) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    if (isLetter(type[i])) {
      name += static_cast<char>(type[i]);
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    name += {'[', kHex[type[i] >> 4], kHex[type[i] & 15], ']'};
  }
  return name;
}

// What the chunks before the image data said, and how much image data there is.
struct Chunks {
  Header header;
  std::array<std::uint8_t, 256 * 4> palette{};  // RGBA; entries the file lacks are opaque black
  std::uint32_t paletteEntries = 0;
  // The grey level or colour that is transparent, in samples of the file's depth.
  std::array<std::uint32_t, 3> clear{};
  bool hasClear = false;
  std::size_t compressedBytes = 0;
};

// Reads the chunks up to the end of the image data, which goes into `compressed`; what follows
// is never read.
class ChunkWalk {
 public:
  ChunkWalk(std::FILE* file, Buffer& compressed, std::string& why)
      : file_(file), compressed_(compressed), why_(why) {}

  bool read(Chunks& c) {
    if (!header(c.header)) return false;
    const Header& h = c.header;
    for (std::size_t i = 0; i < 256; ++i) c.palette[i * 4 + 3] = 255;
    // Bounded before anything is made: by what the picture can need, and by the file.
    const std::size_t most = mostCompressed(h, filteredBytes(h));
    std::size_t inFile = most;
    if (!fileBytes(inFile)) return false;
    std::uint8_t* data = compressed_.take(std::min(most, inFile));
    bool inData = false;
    std::uint8_t head[8];
    for (;;) {
      const std::size_t got = std::fread(head, 1, 8, file_);
      const bool idat = got == 8 && std::memcmp(head + 4, "IDAT", 4) == 0;
      // The image data ends at the first other chunk, or where the file does.
      if (inData && !idat) return true;
      if (got != 8) return fail("cut short");
      const std::uint32_t length = be32(head);
      const std::string type = nameOf(head + 4);
      if (length > 0x7fffffffu) return fail("PNG unsigned integer out of range");
      if (!std::all_of(head + 4, head + 8, isLetter)) return fail(type + ": invalid chunk type");
      if (idat) {
        if (h.colour == kPalette && c.paletteEntries == 0)
          return fail("IDAT: Missing PLTE before IDAT");
        if (length > inFile - c.compressedBytes) return fail("cut short");
        // Past what the picture can need: the stream must have ended before.
        if (length > most - c.compressedBytes) return true;
        std::uint8_t* at = data + c.compressedBytes;
        if (!exactly(at, length) || !crcHolds(head + 4, at, length)) return false;
        c.compressedBytes += length;
        inData = true;
      } else if (type == "PLTE") {
        if (!palette(c, length, head + 4)) return false;
      } else if (type == "tRNS" && length <= 256) {
        if (!transparency(c, length, head + 4)) return false;
      } else if (head[4] >= 'A' && head[4] <= 'Z') {
        return fail(type + (type == "IEND" ? ": out of place" : ": unhandled critical chunk"));
      } else if (!skip(length + std::size_t{4})) {
        return false;
      }
    }
  }

 private:
  bool header(Header& h) {
    std::uint8_t head[8], ihdr[13];
    if (!exactly(head, 8)) return false;
    if (be32(head) != 13 || std::memcmp(head + 4, "IHDR", 4) != 0) return fail("IHDR: invalid");
    if (!exactly(ihdr, 13) || !crcHolds(head + 4, ihdr, 13)) return false;
    h.width = be32(ihdr);
    h.height = be32(ihdr + 4);
    h.depth = ihdr[8];
    h.colour = ihdr[9];
    h.interlace = ihdr[12];
    if (const std::string refusal = pictureSizeRefusal(h.width, h.height); !refusal.empty()) {
      why_ = "refused: " + refusal;
      return false;
    }
    return validHeader(h, ihdr[10], ihdr[11]) || fail("Invalid IHDR data");
  }
  bool fail(const std::string& words) {
    why_ = "cannot be decoded: " + words;
    return false;
  }
  bool exactly(void* to, std::size_t n) {
    return std::fread(to, 1, n, file_) == n || fail("cut short");
  }
  bool skip(std::size_t n) {
    return std::fseek(file_, static_cast<long>(n), SEEK_CUR) == 0 || fail("cut short");
  }
  static bool crcIs(const std::uint8_t* type, const std::uint8_t* data, std::size_t n,
                    const std::uint8_t* told) {
    return libdeflate_crc32(libdeflate_crc32(0, type, 4), data, n) == be32(told);
  }
  // The CRC after a critical chunk's data: one that fails it fails the decode.
  bool crcHolds(const std::uint8_t* type, const std::uint8_t* data, std::size_t n) {
    std::uint8_t told[4];
    if (!exactly(told, 4)) return false;
    return crcIs(type, data, n, told) || fail(nameOf(type) + ": CRC error");
  }
  // The file's bytes, when it can tell them (else `bytes` is left): its compressed data cannot be
  // more. False when the reading cannot go on where it was.
  bool fileBytes(std::size_t& bytes) {
    const long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return true;
    const long end = std::ftell(file_);
    if (std::fseek(file_, here, SEEK_SET) != 0) return fail("cut short");
    if (end >= 0) bytes = static_cast<std::size_t>(end);
    return true;
  }
  bool palette(Chunks& c, std::uint32_t length, const std::uint8_t* type) {
    const bool needed = c.header.colour == kPalette;
    if (needed && c.paletteEntries > 0) return fail("PLTE: duplicate");
    if (needed && (length == 0 || length > 768 || length % 3 != 0)) return fail("PLTE: invalid");
    if (length > 768) return skip(length + std::size_t{4});
    std::uint8_t rgb[768];
    if (!exactly(rgb, length) || !crcHolds(type, rgb, length)) return false;
    if (!needed) return true;  // a suggestion for screens of few colours
    c.paletteEntries = length / 3;
    for (std::uint32_t i = 0; i < c.paletteEntries; ++i)
      std::memcpy(&c.palette[i * 4], &rgb[i * 3], 3);
    return true;
  }
  // A tRNS chunk that does not fit the colour type, comes twice or fails its CRC is passed over.
  bool transparency(Chunks& c, std::uint32_t length, const std::uint8_t* type) {
    std::uint8_t b[256], told[4];
    if (!exactly(b, length) || !exactly(told, 4)) return false;
    if (!crcIs(type, b, length, told) || c.hasClear) return true;
    const Header& h = c.header;
    // Compared with the samples at the file's depth: bits above it do not count.
    const std::uint32_t mask = (1u << h.depth) - 1;
    auto sample = [&](std::size_t i) {
      return (std::uint32_t{b[i * 2]} << 8 | b[i * 2 + 1]) & mask;
    };
    if (h.colour == kGrey && length == 2) {
      c.clear = {sample(0), 0, 0};
    } else if (h.colour == kRgb && length == 6) {
      c.clear = {sample(0), sample(1), sample(2)};
    } else if (h.colour == kPalette && length > 0 && length <= c.paletteEntries) {
      for (std::uint32_t i = 0; i < length; ++i) c.palette[i * 4 + 3] = b[i];
    } else {
      return true;
    }
    c.hasClear = true;
    return true;
  }

  std::FILE* file_;
  Buffer& compressed_;
  std::string& why_;
};

std::uint32_t sampleAt(const std::uint8_t* in, std::size_t index, int depth) {
  if (depth == 8) return in[index];
  if (depth == 16) return std::uint32_t{in[index * 2]} << 8 | in[index * 2 + 1];
  const std::size_t bit = index * static_cast<std::size_t>(depth);
  return (in[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1u << depth) - 1);
}

// A sample widened to 8 bits (the bit pattern repeated), or cut to its high byte.
std::uint8_t eightBits(std::uint32_t v, int depth) {
  switch (depth) {
    case 1:
      return static_cast<std::uint8_t>(v * 0xff);
    case 2:
      return static_cast<std::uint8_t>(v * 0x55);
    case 4:
      return static_cast<std::uint8_t>(v * 0x11);
    case 16:
      return static_cast<std::uint8_t>(v >> 8);
    default:
      return static_cast<std::uint8_t>(v);
  }
}

// One row of restored samples as RGBA8 (RGBA8 rows are already so).
void toRgba(const Chunks& c, const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
  const Header& h = c.header;
  const int d = h.depth;
  const auto channels = static_cast<std::size_t>(h.channels());
  auto clear = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return c.hasClear && r == c.clear[0] && g == c.clear[1] && b == c.clear[2];
  };
  for (std::uint32_t x = 0; x < width; ++x, out += 4) {
    const std::size_t i = x * channels;
    switch (h.colour) {
      case kPalette:
        std::memcpy(out, &c.palette[sampleAt(in, x, d) * 4], 4);
        break;
      case kGrey: {
        const std::uint32_t v = sampleAt(in, i, d);
        out[0] = out[1] = out[2] = eightBits(v, d);
        out[3] = clear(v, 0, 0) ? 0 : 255;
        break;
      }
      case kGreyAlpha:
        out[0] = out[1] = out[2] = eightBits(sampleAt(in, i, d), d);
        out[3] = eightBits(sampleAt(in, i + 1, d), d);
        break;
      case kRgb: {
        const std::uint32_t r = sampleAt(in, i, d), g = sampleAt(in, i + 1, d),
                            b = sampleAt(in, i + 2, d);
        out[0] = eightBits(r, d);
        out[1] = eightBits(g, d);
        out[2] = eightBits(b, d);
        out[3] = clear(r, g, b) ? 0 : 255;
        break;
      }
      default:
        for (std::size_t k = 0; k < 4; ++k) out[k] = eightBits(sampleAt(in, i + k, d), d);
        break;
    }
  }
}

// The image data inflated into `out`, exactly `outBytes` of rows, with `spare` bytes more for a
// stream that holds more; the outcome as libdeflate tells it.
libdeflate_result inflate(const Buffer& compressed, std::size_t compressedBytes, std::uint8_t* out,
                          std::size_t outBytes, std::size_t spare) {
  thread_local Decompressor inflater;
  if (!inflater.d) throw std::bad_alloc();
  std::size_t got = 0;
  const auto result = libdeflate_zlib_decompress(inflater.d, compressed.bytes(), compressedBytes,
                                                 out, outBytes + spare, &got);
  return result == LIBDEFLATE_SUCCESS && got < outBytes ? LIBDEFLATE_SHORT_OUTPUT : result;
}

std::string inflateFailure(libdeflate_result result) {
  switch (result) {
    case LIBDEFLATE_SHORT_OUTPUT:
      return "cannot be decoded: Not enough image data";
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      return "cannot be decoded: Too much image data";
    default:
      return "cannot be decoded: IDAT: bad compressed data";
  }
}

// An RGBA8 file inflated into the picture itself, each row then restored to its place, its
// filter byte's width before where it was inflated (the row above already restored there).
bool restoreInPlace(const Header& h, std::uint8_t* to, PngRows& rows) {
  const std::size_t bytes = std::size_t{h.width} * 4;
  std::vector<std::uint8_t> zeros(bytes);
  const std::uint8_t* prev = zeros.data();
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::uint8_t* from = to + y * (bytes + 1);
    std::uint8_t* row = to + y * bytes;
    if (!unfilterRow(from[0], from + 1, row, prev, bytes, 4)) return false;
    rows.row(row);
    prev = row;
  }
  return true;
}

// Rows inflated into a buffer of their own, restored there and made RGBA8, then given one by one
// (or put into the whole picture, when given); false for a filter type PNG does not have.
bool restoreRows(const Chunks& c, std::uint8_t* data, std::uint8_t* whole, PngRows& rows) {
  const Header& h = c.header;
  const bool asIs = h.colour == kRgba && h.depth == 8;
  const std::size_t rgbaBytes = std::size_t{h.width} * 4;
  std::vector<std::uint8_t> rgbaRow(asIs ? 0 : rgbaBytes);
  // Adam7's passes each hold some pixels of every part: the picture is whole after the last.
  std::vector<std::uint8_t> all(h.interlace ? rgbaBytes * h.height : 0);
  std::vector<std::uint8_t> zeros(h.rowBytes(h.width));
  const int pixel = std::max(1, h.bits() / 8);
  std::uint8_t* p = data;
  std::uint32_t y = 0;
  for (const Pass& pass : passesOf(h)) {
    const std::uint32_t w = pass.width(h.width), passRows = pass.height(h.height);
    if (w == 0) continue;
    const std::size_t bytes = h.rowBytes(w);
    const std::uint8_t* prev = zeros.data();
    for (std::uint32_t r = 0; r < passRows; ++r, p += bytes + 1) {
      std::uint8_t* line = p + 1;
      if (!unfilterRow(p[0], line, line, prev, bytes, pixel)) return false;
      prev = line;
      const std::uint8_t* rgba = line;
      if (!asIs) {
        toRgba(c, line, w, rgbaRow.data());
        rgba = rgbaRow.data();
      }
      if (h.interlace) {
        std::uint8_t* to =
            all.data() + (std::size_t{pass.y0 + r * pass.dy} * h.width + pass.x0) * 4;
        for (std::uint32_t x = 0; x < w; ++x, to += std::size_t{pass.dx} * 4)
          std::memcpy(to, rgba + std::size_t{x} * 4, 4);
      } else if (whole) {
        std::uint8_t* to = whole + std::size_t{y++} * rgbaBytes;
        std::memcpy(to, rgba, rgbaBytes);
        rows.row(to);
      } else {
        rows.row(rgba);
      }
    }
  }
  if (h.interlace)
    for (std::uint32_t row = 0; row < h.height; ++row) rows.row(all.data() + row * rgbaBytes);
  return true;
}

}  // namespace

bool readPngRows(std::FILE* file, PngRows& rows, std::string& why) {
  thread_local Scratch scratch;
  struct Trim {
    Scratch& s;
    ~Trim() { s.trim(); }
  } trim{scratch};
  Chunks c;
  if (!ChunkWalk(file, scratch.compressed, why).read(c)) return false;
  const Header& h = c.header;
  const std::size_t filtered = filteredBytes(h);
  const bool asIs = h.colour == kRgba && h.depth == 8;

  std::uint8_t* whole = rows.start(static_cast<int>(h.width), static_cast<int>(h.height),
                                   asIs && !h.interlace ? h.height : 0);
  if (whole) {
    const auto result = inflate(scratch.compressed, c.compressedBytes, whole, filtered, 0);
    if (result == LIBDEFLATE_SUCCESS) {
      if (restoreInPlace(h, whole, rows)) return true;
      why = "cannot be decoded: bad adaptive filter value";
      return false;
    }
    // A stream longer than the rows goes the other way, which has room for it.
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE) {
      why = inflateFailure(result);
      return false;
    }
  }
  std::uint8_t* data = scratch.filtered.take(filtered + kMostSpareBytes);
  const auto result =
      inflate(scratch.compressed, c.compressedBytes, data, filtered, kMostSpareBytes);
  if (result != LIBDEFLATE_SUCCESS) {
    why = inflateFailure(result);
    return false;
  }

  if (restoreRows(c, data, whole, rows)) return true;
  why = "cannot be decoded: bad adaptive filter value";
  return false;
}

}  // namespace engine
