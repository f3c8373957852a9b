#include "engine/pictures/png_reader.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "engine/pictures/picture_file.h"
#include "engine/pictures/png_inflate.h"
#include "engine/pictures/png_unfilter.h"

namespace engine {

namespace {

enum Colour { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

bool validHeader(const PngHeader& h, int compression, int filter) {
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

std::span<const Pass> passesOf(const PngHeader& h) {
  if (h.interlace) return kAdam7;
  return kWhole;
}

// The filtered bytes of every row of every pass, each row led by its filter type.
std::size_t filteredBytes(const PngHeader& h) {
  std::size_t n = 0;
  for (const Pass& p : passesOf(h)) {
    const std::uint32_t w = p.width(h.width), rows = p.height(h.height);
    if (w > 0) n += (h.rowBytes(w) + 1) * rows;
  }
  return n;
}

// The most compressed bytes the picture's rows can take: each of their bytes in deflate's longest
// code (15 bits), and room for the headers of its blocks and of the stream. Writers make less:
// stored blocks add 5 bytes to each 64 KiB, and a writer that never stores makes noise 9/8 long.
std::size_t mostCompressed(std::size_t filtered) {
  return 2 * filtered + (std::size_t{1} << 20);
}

// Streams that hold more than the rows (padding some writers leave) decode as far as the rows go,
// up to this much more.
constexpr std::size_t kMostSpareBytes = 65536;

// Rows are inflated about this much at a time: a worker's memory for them, and few calls.
constexpr std::size_t kBandBytes = std::size_t{128} << 10;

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
  Buffer compressed;
  void trim() {
    if (compressed.capacity() > kKeptBytes) compressed.release();
  }
};

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The CRC after a chunk's data, in `told`, is that of its type and data.
bool crcIs(const std::uint8_t* type, const std::uint8_t* data, std::size_t n,
           const std::uint8_t* told) {
  return chunkCrc(type, data, n) == be32(told);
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
  PngHeader header;
  std::array<std::uint8_t, 256 * 4> palette{};  // RGBA; entries the file lacks are opaque black
  std::uint32_t paletteEntries = 0;
  // The grey level or colour that is transparent, in samples of the file's depth.
  std::array<std::uint32_t, 3> clear{};
  bool hasClear = false;
};

// Reads the chunks up to the image data, then its chunks one by one; what follows is never read.
class ChunkWalk {
 public:
  ChunkWalk(std::FILE* file, std::string& why) : file_(file), why_(why) {}

  // The chunks before the image data, up to the header of its first chunk.
  bool begin(Chunks& c) {
    if (!header(c.header)) return false;
    const PngHeader& h = c.header;
    for (std::size_t i = 0; i < 256; ++i) c.palette[i * 4 + 3] = 255;
    // Bounded before anything is made: by what the rows can take, and by the file.
    most_ = mostCompressed(filteredBytes(h));
    if (!fileBytes(inFile_)) return false;
    for (;;) {
      if (std::fread(first_, 1, 8, file_) != 8) return fail("cut short");
      const std::uint32_t length = be32(first_);
      const std::string type = nameOf(first_ + 4);
      if (length > 0x7fffffffu) return fail("PNG unsigned integer out of range");
      if (!std::all_of(first_ + 4, first_ + 8, isLetter))
        return fail(type + ": invalid chunk type");
      if (type == "IDAT") {
        if (h.colour == kPalette && c.paletteEntries == 0)
          return fail("IDAT: Missing PLTE before IDAT");
        return true;
      }
      if (type == "PLTE") {
        if (!palette(c, length, first_ + 4)) return false;
      } else if (type == "tRNS" && length <= 256) {
        if (!transparency(c, length, first_ + 4)) return false;
      } else if (first_[4] >= 'A' && first_[4] <= 'Z') {
        return fail(type + (type == "IEND" ? ": out of place" : ": unhandled critical chunk"));
      } else if (!skip(length + std::size_t{4})) {
        return false;
      }
    }
  }

  enum class Next { kData, kEnd, kPastRows, kFailed };
  // The next chunk of the image data, its CRC checked, read into `to` (taken for it) and `length`
  // long. The data ends at the first other chunk, or where the file does; a chunk past what the
  // rows can take is not read.
  Next next(Buffer& to, std::size_t& length) {
    std::uint8_t head[8];
    if (!begun_) {
      std::memcpy(head, first_, 8);
      begun_ = true;
    } else if (std::fread(head, 1, 8, file_) != 8 || std::memcmp(head + 4, "IDAT", 4) != 0) {
      return Next::kEnd;
    } else if (be32(head) > 0x7fffffffu) {
      return failed("PNG unsigned integer out of range");
    }
    length = be32(head);
    if (length > inFile_ - read_) return failed("cut short");
    if (length > most_ - read_) return Next::kPastRows;
    std::uint8_t* data = to.take(length);
    if (!exactly(data, length) || !crcHolds(head + 4, data, length)) return Next::kFailed;
    read_ += length;
    return Next::kData;
  }

 private:
  bool header(PngHeader& h) {
    char chunk[kPngHeaderChunkBytes];
    if (!exactly(chunk, sizeof chunk)) return false;
    const std::optional<PngHeader> read = readPngHeader({chunk, sizeof chunk}, why_);
    if (read) h = *read;
    return read && why_.empty();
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
    // Entries past what the depth can index are dropped, as libpng drops them: a tRNS longer
    // than the entries left is then passed over.
    c.paletteEntries = std::min(length / 3, std::uint32_t{1} << c.header.depth);
    for (std::uint32_t i = 0; i < c.paletteEntries; ++i)
      std::memcpy(&c.palette[i * 4], &rgb[i * 3], 3);
    return true;
  }
  // A tRNS chunk that does not fit the colour type, comes twice or fails its CRC is passed over.
  bool transparency(Chunks& c, std::uint32_t length, const std::uint8_t* type) {
    std::uint8_t b[256], told[4];
    if (!exactly(b, length) || !exactly(told, 4)) return false;
    if (!crcIs(type, b, length, told) || c.hasClear) return true;
    const PngHeader& h = c.header;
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

  Next failed(const std::string& words) {
    fail(words);
    return Next::kFailed;
  }

  std::FILE* file_;
  std::string& why_;
  // Compressed bytes: what the rows can take, what the file holds (when it can tell), read so far.
  std::size_t most_ = 0, inFile_ = SIZE_MAX, read_ = 0;
  std::uint8_t first_[8]{};  // the first chunk of image data's header
  bool begun_ = false;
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
// The common kinds of 8-bit rows, opaque RGB and palette, in loops of their own: the general
// one below, a sample at a time, took as long as inflating the row.
bool eightBitToRgba(const Chunks& c, const std::uint8_t* in, std::uint32_t width,
                    std::uint8_t* out) {
  const PngHeader& h = c.header;
  if (h.depth != 8) return false;
  if (h.colour == kRgb && !c.hasClear) {
    for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 255;
    }
    return true;
  }
  if (h.colour == kPalette) {
    for (std::uint32_t x = 0; x < width; ++x, out += 4)
      std::memcpy(out, &c.palette[std::size_t{in[x]} * 4], 4);
    return true;
  }
  return false;
}

void toRgba(const Chunks& c, const std::uint8_t* in, std::uint32_t width, std::uint8_t* out) {
  if (eightBitToRgba(c, in, width, out)) return;
  const PngHeader& h = c.header;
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

// Rows inflated a band at a time as the stream comes, restored there and made RGBA8, then given
// one by one; the failure's words, or none. What the
// stream holds comes before what its rows hold: a bad filter type is told only of a stream that
// is whole.
std::string streamRows(const Chunks& c, Inflater& in, PngRows& rows) {
  const PngHeader& h = c.header;
  const bool asIs = h.colour == kRgba && h.depth == 8;
  const std::size_t rgbaBytes = std::size_t{h.width} * 4;
  std::vector<std::uint8_t> rgbaRow(asIs ? 0 : rgbaBytes);
  // Adam7's passes each hold some pixels of every part: the picture is whole after the last. Its
  // pages are mapped and left untouched until a pass fills them, so that a file costs what its
  // passes fill and not the picture its header claims.
  Buffer all;
  std::uint8_t* const picture = h.interlace ? all.take(rgbaBytes * h.height) : nullptr;
  const std::size_t widest = h.rowBytes(h.width) + 1;
  const std::size_t bandRows = std::max<std::size_t>(1, kBandBytes / widest);
  // The row above the band first (zeros above a pass's first), then the band's rows.
  std::vector<std::uint8_t> band(widest * (bandRows + 1));
  const int pixel = std::max(1, h.bits() / 8);
  bool filtersHold = true;
  for (const Pass& pass : passesOf(h)) {
    const std::uint32_t w = pass.width(h.width), passRows = pass.height(h.height);
    if (w == 0) continue;
    const std::size_t bytes = h.rowBytes(w), stride = bytes + 1;
    std::fill_n(band.begin(), bytes, 0);
    for (std::uint32_t r = 0; r < passRows;) {
      const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(bandRows, passRows - r));
      std::uint8_t* p = band.data() + widest;
      if (!in.fill(p, n * stride)) {
        return in.state() == Inflater::State::kEnded
                   ? "cannot be decoded: Not enough image data"
                   : "cannot be decoded: IDAT: bad compressed data";
      }
      // The rest of a stream whose filters failed is only inflated.
      const std::uint8_t* prev = band.data();
      const std::uint32_t end = r + n;
      for (; filtersHold && r < end; ++r, p += stride) {
        std::uint8_t* line = p + 1;
        filtersHold = unfilterRow(p[0], line, line, prev, bytes, pixel);
        if (!filtersHold) break;
        prev = line;
        const std::uint8_t* rgba = line;
        if (!asIs) {
          toRgba(c, line, w, rgbaRow.data());
          rgba = rgbaRow.data();
        }
        if (h.interlace) {
          std::uint8_t* to = picture + (std::size_t{pass.y0 + r * pass.dy} * h.width + pass.x0) * 4;
          for (std::uint32_t x = 0; x < w; ++x, to += std::size_t{pass.dx} * 4)
            std::memcpy(to, rgba + std::size_t{x} * 4, 4);
        } else {
          rows.row(rgba);
        }
      }
      r = end;
      std::memmove(band.data(), prev, bytes);
    }
  }
  if (!in.endsWithin(kMostSpareBytes)) {
    // A stream that ended just past the bound holds too much as well.
    const Inflater::State s = in.state();
    return s == Inflater::State::kGoing || s == Inflater::State::kEnded
               ? "cannot be decoded: Too much image data"
               : "cannot be decoded: IDAT: bad compressed data";
  }
  if (!filtersHold) return "cannot be decoded: bad adaptive filter value";
  if (h.interlace)
    for (std::uint32_t row = 0; row < h.height; ++row) rows.row(picture + row * rgbaBytes);
  return {};
}

}  // namespace

int PngHeader::channels() const {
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

std::optional<PngHeader> readPngHeader(std::string_view chunk, std::string& why) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(chunk.data());
  if (chunk.size() < kPngHeaderChunkBytes || be32(b) != 13 || std::memcmp(b + 4, "IHDR", 4) != 0) {
    why = "cannot be decoded: IHDR: invalid";
    return std::nullopt;
  }
  const std::uint8_t* ihdr = b + 8;
  PngHeader h;
  h.width = be32(ihdr);
  h.height = be32(ihdr + 4);
  h.depth = ihdr[8];
  h.colour = ihdr[9];
  h.interlace = ihdr[12];
  why.clear();
  if (!crcIs(b + 4, ihdr, 13, ihdr + 13)) {
    why = "cannot be decoded: IHDR: CRC error";
  } else if (const std::string refusal = pictureSizeRefusal(h.width, h.height); !refusal.empty()) {
    why = "refused: " + refusal;
  } else if (!validHeader(h, ihdr[10], ihdr[11])) {
    why = "cannot be decoded: Invalid IHDR data";
  }
  return h;
}

bool readPngRows(std::FILE* file, PngRows& rows, std::string& why) {
  thread_local Scratch scratch;
  struct Trim {
    Scratch& s;
    ~Trim() { s.trim(); }
  } trim{scratch};
  Chunks c;
  ChunkWalk walk(file, why);
  if (!walk.begin(c)) return false;
  const PngHeader& h = c.header;
  rows.start(static_cast<int>(h.width), static_cast<int>(h.height));
  // Each chunk is inflated as it is read, so that only a chunk and a band of rows are held.
  using Next = ChunkWalk::Next;
  std::size_t length = 0;
  bool walkFailed = false, pastRows = false;
  auto more = [&](std::span<const std::uint8_t>& piece) {
    const Next n = walk.next(scratch.compressed, length);
    walkFailed = n == Next::kFailed;
    pastRows = n == Next::kPastRows;
    piece = {scratch.compressed.bytes(), n == Next::kData ? length : 0};
    return n == Next::kData;
  };
  Inflater in(more);
  std::string failure = streamRows(c, in, rows);
  const bool ranOut = in.state() == Inflater::State::kRanOut;
  // A stream that wants more than its rows can take is told so; after one that has ended, such a
  // chunk ends the image data unread.
  if (ranOut && pastRows && !failure.empty())
    failure = "cannot be decoded: IDAT: compressed data too large";
  // The chunks the stream did not reach are read as if it had been gathered whole: a damaged
  // one is what fails the picture.
  std::span<const std::uint8_t> rest;
  if (!ranOut)
    while (more(rest)) {
    }
  if (walkFailed) return false;
  why = failure;
  return why.empty();
}

}  // namespace engine
