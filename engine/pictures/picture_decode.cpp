// Decoding picture files into RGBA pixels, shrunk by blocks where a page draws them smaller.
#include "engine/pictures/picture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "engine/assets/asset_file.h"
#include "engine/base/system.h"
#include "engine/codecs/picture_jpeg.h"
#include "engine/pictures/picture_file.h"
#include "engine/pictures/png_reader.h"

namespace engine {

namespace {

// Four lanes of one pixel (r, g, b, a), summed in 32 bits or taken as 16-bit products. Bytes are
// widened by pairing them with zero bytes, which is a widening only where the low byte comes first.
static_assert(std::endian::native == std::endian::little);
using Sum4 = std::uint32_t __attribute__((vector_size(16)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes64 = std::uint64_t __attribute__((vector_size(16)));
using Wide8 = std::uint16_t __attribute__((vector_size(16)));

// Sums of one row of output pixels, each the mean of a block of shrink x shrink file pixels:
// colour weighted by alpha, and alpha. 32 bits hold a block of up to kMaxShrink squared.
struct BlockRow {
  int shrink, sourceWidth;
  int rows = 0;            // file rows added since the last emit
  std::vector<Sum4> sums;  // one per output pixel: r*a, g*a, b*a, a

  BlockRow(int width, int blockSide, int fileWidth)
      : shrink(blockSide), sourceWidth(fileWidth), sums(static_cast<std::size_t>(width)) {}
  void add(const std::uint8_t* row) {
    // The usual sides known when compiled, so that a block's pixels are summed unrolled.
    switch (shrink) {
      case 2:
        addBlocks<2>(row);
        break;
      case 3:
        addBlocks<3>(row);
        break;
      case 4:
        addBlocks<4>(row);
        break;
      default:
        addBlocks<0>(row);
        break;
    }
    ++rows;
  }
  // The whole blocks of side N (0: shrink), then what is left at the right edge.
  template <int N>
  void addBlocks(const std::uint8_t* row) {
    const int side = N > 0 ? N : shrink;
    const int whole = sourceWidth / side;
    Sum4* s = sums.data();
    for (int o = 0; o < whole; ++o, ++s) {
      int i = 0;
      for (; i + 1 < side; i += 2, row += 8) *s += pairOf(row);
      if (i < side) {
        *s += pixelOf(row);
        row += 4;
      }
    }
    for (int x = whole * side; x < sourceWidth; ++x, row += 4) *s += pixelOf(row);
  }
  // Two neighbouring pixels weighted by their alpha, in a few vector steps: products fit 16 bits.
  static Sum4 pairOf(const std::uint8_t* p) {
    std::uint64_t eight;
    std::memcpy(&eight, p, sizeof eight);
    const auto bytes = std::bit_cast<Bytes16>(Lanes64{eight, 0});
    const Bytes16 zeros = {};
    const auto v = std::bit_cast<Wide8>(__builtin_shufflevector(bytes, zeros, 0, 16, 1, 17, 2, 18,
                                                                3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    // Each pixel's alpha in its four lanes, then 1 in place of alpha for the alpha lane itself.
    const Wide8 colour = {0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
    const Wide8 one = {0, 0, 0, 1, 0, 0, 0, 1};
    const Wide8 alphas = __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
    const Wide8 weighted = v * ((alphas & colour) | one);
    const Wide8 zero = {};
    const Wide8 low = __builtin_shufflevector(weighted, zero, 0, 8, 1, 9, 2, 10, 3, 11);
    const Wide8 high = __builtin_shufflevector(weighted, zero, 4, 12, 5, 13, 6, 14, 7, 15);
    return std::bit_cast<Sum4>(low) + std::bit_cast<Sum4>(high);
  }
  static Sum4 pixelOf(const std::uint8_t* p) {
    const std::uint32_t a = p[3];
    return Sum4{p[0] * a, p[1] * a, p[2] * a, a};
  }
  // 1/d a little too large: sum / d, truncated, then never falls short of a whole quotient, and
  // a mean is at most 255.5 so the excess never reaches the next one. A multiplication in place
  // of a division, four a pixel, which were most of a shrunk decode.
  static double reciprocal(std::uint32_t d) { return 1.0 / d * (1 + 0x1p-40); }
  // sum / d rounded half up, as integers would give it.
  static std::uint8_t rounded(std::uint32_t sum, std::uint32_t d, double perD) {
    const auto x = static_cast<double>(std::int64_t{sum} + d / 2);
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(x * perD));
  }
  // Mean of each block; colour as the opaque pixels show it, so that edges keep no dark fringe.
  void emit(std::uint8_t* out) {
    const std::size_t width = sums.size();
    const int whole = sourceWidth / shrink;
    const auto full = static_cast<std::uint32_t>(rows * shrink);
    const double perFull = reciprocal(full);
    for (std::size_t o = 0; o < width; ++o, out += 4) {
      const Sum4 s = sums[o];
      const std::uint32_t a = s[3];
      // Only the block at the right edge can be narrower.
      const bool narrow = static_cast<int>(o) >= whole;
      const auto n =
          narrow ? static_cast<std::uint32_t>(rows * (sourceWidth - whole * shrink)) : full;
      out[3] = rounded(a, n, narrow ? reciprocal(n) : perFull);
      if (a == 0) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      const double perAlpha = reciprocal(a);
      for (int c = 0; c < 3; ++c) out[c] = rounded(s[c], a, perAlpha);
    }
    std::fill(sums.begin(), sums.end(), Sum4{});
    rows = 0;
  }
};

// Rows of w x h pixels, given top to bottom, into a picture in which each block of side x side
// of them is one pixel: copied as they come when the side is 1, else summed by blocks. Each row
// made goes on to `next`, when there is one.
struct ShrunkRows {
  Picture* pic = nullptr;
  int side = 1, height = 0, y = 0;
  std::optional<BlockRow> block;
  ShrunkRows* next = nullptr;

  // The picture sized for a file of fileW x fileH whose rows come w wide and h high.
  void start(Picture& into, int fileW, int fileH, int w, int h, int blockSide) {
    pic = &into;
    side = blockSide;
    height = h;
    y = 0;
    into.sourceWidth = fileW;
    into.sourceHeight = fileH;
    into.width = shrunkSide(w, side);
    into.height = shrunkSide(h, side);
    into.rgba.resize(into.bytes());
    if (side > 1) block.emplace(into.width, side, w);
  }
  void add(const std::uint8_t* row) {
    std::uint8_t* out = pic->rgba.data() + static_cast<std::size_t>(y / side) * pic->width * 4;
    ++y;
    if (side == 1) {
      std::memcpy(out, row, static_cast<std::size_t>(pic->width) * 4);
    } else {
      block->add(row);
      if (y % side != 0 && y != height) return;
      block->emit(out);
    }
    if (next) next->add(out);
  }
};

// The picture being decoded and, when asked, a smaller copy made of its rows as they come.
struct Decoding {
  Picture& pic;
  Picture* smaller = nullptr;
  int smallerSide = 1;
  ShrunkRows rows, copy;

  void start(int fileW, int fileH, int w, int h, int block) {
    rows.start(pic, fileW, fileH, w, h, block);
    if (!smaller) return;
    copy.start(*smaller, fileW, fileH, pic.width, pic.height, smallerSide);
    rows.next = &copy;
  }
};

// Row by row into the final buffer; false when the file is not a PNG that we can read so, with
// `why` saying so (`notPng` when it is no PNG at all).
bool decodePng(const std::string& path, int shrink, Decoding& d, bool& notPng, std::string& why) {
  notPng = false;
  std::string unread;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openAssetStream(path, &unread),
                                                             std::fclose);
  if (!file) {
    why = "cannot be read: " + unread;
    return false;
  }
  char sig[8];
  if (std::fread(sig, 1, 8, file.get()) != 8 || std::string_view(sig, 8) != kPngSignature) {
    notPng = true;
    return false;
  }
  struct Into : PngRows {
    Decoding& d;
    int shrink;
    Into(Decoding& decoding, int blockSide) : d(decoding), shrink(blockSide) {}
    void start(int w, int h) override { d.start(w, h, w, h, shrink); }
    void row(const std::uint8_t* rgba) override { d.rows.add(rgba); }
  } into(d, shrink);
  return readPngRows(file.get(), into, why);
}

// A JPEG scaled by the decoder as far as it can, then shrunk the rest of the way by blocks;
// false when the file is not a JPEG that it can read, with `why` saying so.
bool decodeJpeg(const std::string& path, int shrink, Decoding& d, std::string& why) {
  const auto bytes = readFile(path, kMaxPictureFileBytes);
  if (!bytes) {
    why = "cannot be read";
    return false;
  }
  const auto header = readPictureHeader(*bytes);
  if (!header || header->format != PictureHeader::Format::Jpeg) {
    why = "refused: not a PNG or JPEG picture";
    return false;
  }
  const int scale = jpegScaleFor(shrink), block = shrink / scale;
  // The decoder's own reading of the size is what it will decode: refused by that, as the
  // header was.
  auto start = [&](int fileW, int fileH, int w, int h) -> std::string {
    if (const std::string refusal = pictureSizeRefusal(fileW, fileH); !refusal.empty())
      return "refused: " + refusal;
    if (shrunkSide(w, block) != shrunkSide(fileW, shrink) ||
        shrunkSide(h, block) != shrunkSide(fileH, shrink))
      return "cannot be decoded: scaled to another size";
    d.start(fileW, fileH, w, h, block);
    return {};
  };
  auto row = [&](const std::uint8_t* rgba) { d.rows.add(rgba); };
  if (!decodeJpegRows(*bytes, scale, start, row, why)) return false;
  if (d.rows.y != d.rows.height) {
    why = "cannot be decoded: cut short";
    return false;
  }
  return true;
}

PictureHandle decodeFile(const std::string& path, int shrink, SmallerCopy* copy, std::string& why) {
  // Refused files (too large, not regular, not a picture) are never opened by the decoder.
  if (const std::string refusal = pictureFileRefusal(path); !refusal.empty()) {
    why = "refused: " + refusal;
    return nullptr;
  }
  shrink = std::clamp(shrink, 1, kMaxShrink);
  auto pic = std::make_shared<Picture>();
  pic->path = path;
  std::shared_ptr<Picture> small;
  if (copy) {
    small = std::make_shared<Picture>();
    small->path = path;
  }
  Decoding d{*pic, small.get(), copy ? std::clamp(copy->side, 1, kMaxShrink) : 1, {}, {}};
  bool notPng = false;
  if (!decodePng(path, shrink, d, notPng, why)) {
    if (!notPng) return nullptr;
    if (!decodeJpeg(path, shrink, d, why)) return nullptr;
  }
  pic->opaque = allOpaque(pic->rgba.data(), pic->rgba.size());
  if (small) {
    small->opaque = pic->opaque;
    copy->picture = std::move(small);
  }
  return pic;
}

}  // namespace

PictureHandle decodePicture(const std::string& path, int shrink, std::string* why,
                            SmallerCopy* copy) {
  std::string reason;
  PictureHandle pic;
  // A decode that finds no memory for the picture fails as any other.
  try {
    pic = decodeFile(path, shrink, copy, reason);
  } catch (const std::bad_alloc&) {
    reason = "cannot be decoded: out of memory";
  }
  if (!pic && reason.empty()) reason = "cannot be decoded";
  if (why) *why = pic ? std::string() : std::move(reason);
  return pic;
}

PictureHandle shrinkPicture(const Picture& picture, int side) {
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() < picture.bytes())
    return nullptr;
  side = std::clamp(side, 1, kMaxShrink);
  auto small = std::make_shared<Picture>();
  small->path = picture.path;
  small->opaque = picture.opaque;
  ShrunkRows rows;
  rows.start(*small, picture.fileWidth(), picture.fileHeight(), picture.width, picture.height,
             side);
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) rows.add(picture.rgba.data() + y * rowBytes);
  return small;
}

int shrinkFor(int width, int height, double wantW, double wantH) {
  if (wantW <= 0 || wantH <= 0 || width <= 0 || height <= 0) return 1;
  const double most = std::min(width / wantW, height / wantH);
  return static_cast<int>(std::clamp(std::floor(most), 1.0, double{kMaxShrink}));
}

}  // namespace engine
