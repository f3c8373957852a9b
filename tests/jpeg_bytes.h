// JPEG files written byte by byte, for the tests of what a decoder must refuse or get right: a
// frame hidden behind bytes that are no segment, thousands of progressive scans, a picture of
// one colour in grey, CMYK (plain or as Adobe stores it, inverted) or YCCK, progressive frames
// of many components or many refinements; and a WebP.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace jpegbytes {

// The start of a WebP file: a picture of a kind the book does not read.
inline std::string webp() {
  return std::string("RIFF\x24\0\0\0WEBPVP8 \x18\0\0\0", 20) + std::string(24, '\x10');
}

inline std::string be16(unsigned v) {
  return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// A segment: FF, its code, its length, its body.
inline std::string segment(unsigned code, const std::string& body) {
  return std::string{'\xFF', static_cast<char>(code)} +
         be16(static_cast<unsigned>(body.size()) + 2) + body;
}

inline const std::string kStart("\xFF\xD8", 2);
inline const std::string kEnd("\xFF\xD9", 2);

// A frame header (baseline C0, progressive C2) of `components` components, none subsampled,
// all on quantisation table 0; `precision` 8 but for the tests of what the decoder refuses.
inline std::string frame(unsigned code, int width, int height, int components, int precision = 8,
                         int sampling = 0x11, int quantTable = 0) {
  std::string body{static_cast<char>(precision)};
  body += be16(static_cast<unsigned>(height)) + be16(static_cast<unsigned>(width));
  body += static_cast<char>(components);
  for (int c = 0; c < components; ++c)
    body += std::string{static_cast<char>(c + 1), static_cast<char>(sampling),
                        static_cast<char>(quantTable)};
  return segment(code, body);
}

// `file` with its first `part` put in place of by `with` (unchanged when there is none).
inline std::string replaced(std::string file, const std::string& part, const std::string& with) {
  const auto at = file.find(part);
  if (at != std::string::npos) file.replace(at, part.size(), with);
  return file;
}

// Quantisation table 0: every step 1, so that a coefficient is what it is.
inline std::string quantOnes() {
  return segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
}

// A Huffman table (class 0 DC, 1 AC) of `symbols`, all with codes of `bits` bits.
inline std::string huffman(int tableClass, int id, const std::vector<unsigned>& symbols, int bits) {
  std::string body{static_cast<char>(tableClass << 4 | id)};
  for (int length = 1; length <= 16; ++length)
    body += static_cast<char>(length == bits ? symbols.size() : 0);
  for (unsigned s : symbols) body += static_cast<char>(s);
  return segment(0xC4, body);
}

// Adobe's marker; transform 0 for CMYK, 2 for YCCK.
inline std::string adobe(int transform) {
  return segment(0xEE, std::string("Adobe\0\x00\x64\0\0\0\0", 11) + static_cast<char>(transform));
}

// Entropy-coded bits, most significant first, an FF byte followed by a stuffed zero.
class Bits {
 public:
  void put(unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte_ = static_cast<unsigned>(byte_ << 1 | ((value >> i) & 1));
      if (++filled_ == 8) flush();
    }
  }
  // The last byte padded with ones.
  std::string done() {
    while (filled_ != 0) put(1, 1);
    return std::move(out_);
  }

 private:
  void flush() {
    out_ += static_cast<char>(byte_);
    if (byte_ == 0xFF) out_ += '\0';
    byte_ = 0;
    filled_ = 0;
  }
  std::string out_;
  unsigned byte_ = 0;
  int filled_ = 0;
};

// A scan of the components 1..count, with table 0 for DC and AC.
inline std::string scanHeader(int count, int ss, int se, int ah, int al) {
  std::string body{static_cast<char>(count)};
  for (int c = 0; c < count; ++c) body += std::string{static_cast<char>(c + 1), 0};
  body +=
      std::string{static_cast<char>(ss), static_cast<char>(se), static_cast<char>(ah << 4 | al)};
  return segment(0xDA, body);
}

// A baseline picture of w x h in which every component has one value (0..255) throughout:
// each block is its DC coefficient alone, the first one's difference in a DC code of four bits
// (categories 0..11), every block then ends at once. `before` goes before the frame (an Adobe
// marker).
inline std::string flat(int width, int height, const std::vector<int>& values,
                        const std::string& before = "") {
  const int components = static_cast<int>(values.size());
  std::vector<unsigned> categories;
  for (unsigned c = 0; c <= 11; ++c) categories.push_back(c);
  std::string out = kStart + before + quantOnes() + frame(0xC0, width, height, components) +
                    huffman(0, 0, categories, 4) + huffman(1, 0, {0x00}, 1) +
                    scanHeader(components, 0, 63, 0, 0);
  Bits bits;
  const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
  for (int b = 0; b < blocks; ++b) {
    for (int c = 0; c < components; ++c) {
      // A flat block of v has the coefficient 8 (v - 128); the first block carries it whole.
      const int diff = b == 0 ? 8 * (values[c] - 128) : 0;
      int category = 0;
      while ((std::abs(diff) >> category) != 0) ++category;
      bits.put(static_cast<unsigned>(category), 4);
      if (category > 0)
        bits.put(static_cast<unsigned>(diff > 0 ? diff : diff + (1 << category) - 1), category);
      bits.put(0, 1);  // end of block
    }
  }
  return out + bits.done() + kEnd;
}

// CMYK inks (0: none) for a colour, as the naive conversion gives them.
inline std::vector<int> inksOf(int r, int g, int b) {
  const int k = 255 - std::max({r, g, b});
  auto ink = [&](int v) {
    return k == 255 ? 0 : static_cast<int>(std::lround((255.0 - v - k) * 255.0 / (255 - k)));
  };
  return {ink(r), ink(g), ink(b), k};
}

// A picture of one colour in CMYK: plain (inks as they are, no Adobe marker) or as Adobe stores
// it (each ink inverted, with its marker).
inline std::string cmyk(int width, int height, int r, int g, int b, bool adobeInverted) {
  std::vector<int> inks = inksOf(r, g, b);
  if (!adobeInverted) return flat(width, height, inks);
  for (int& v : inks) v = 255 - v;
  return flat(width, height, inks, adobe(0));
}

// The same colour in YCCK: Adobe's inverted inks, the first three as luma and chroma.
inline std::string ycck(int width, int height, int r, int g, int b) {
  std::vector<int> inks = inksOf(r, g, b);
  // The decoder takes 255 minus the colour these three give as the (inverted) inks.
  const double cr = inks[0], cg = inks[1], cb = inks[2];
  auto clamp = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  const int y = clamp(0.299 * cr + 0.587 * cg + 0.114 * cb);
  const int u = clamp(-0.168736 * cr - 0.331264 * cg + 0.5 * cb + 128);
  const int v = clamp(0.5 * cr - 0.418688 * cg - 0.081312 * cb + 128);
  return flat(width, height, {y, u, v, 255 - inks[3]}, adobe(2));
}

// A frame the header walker must find as the decoder does: FF 00 (a stuffed zero, no segment)
// and the bytes after it skipped, then the real frame of w x h. A walker that took FF 00 for a
// segment of 0x19 bytes would land on a small frame inside the APP1 segment after it.
inline std::string hiddenFrame(int width, int height) {
  std::string out = kStart + std::string("\xFF\x00\x00\x19", 4) + frame(0xC0, width, height, 3);
  const std::string decoy = frame(0xC0, 2048, 1536, 3);
  const std::size_t landing = 2 + 2 + 0x19;
  const std::size_t bodyAt = out.size() + 4;
  const std::string body = std::string(landing > bodyAt ? landing - bodyAt : 0, '\0') + decoy;
  return out + segment(0xE1, body) + quantOnes() + huffman(0, 0, {0}, 1) + huffman(1, 0, {0}, 1) +
         scanHeader(3, 0, 63, 0, 0) + std::string(64, '\0') + kEnd;
}

// A progressive grey picture of w x h whose DC scan is followed by `scans` scans of the first AC
// band that each say "nothing" for all blocks in a few end-of-band runs: every scan is a pass
// over the whole picture for some bytes of file.
inline std::string scanBomb(int width, int height, int scans) {
  std::string out = kStart + quantOnes() + frame(0xC2, width, height, 1) + huffman(0, 0, {0}, 1) +
                    scanHeader(1, 0, 0, 0, 0);
  const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
  Bits dc;
  for (long b = 0; b < blocks; ++b) dc.put(0, 1);
  out += dc.done();
  // Runs of 32767 blocks: symbol E0 (a run of 2^14 plus 14 more bits), code 0.
  out += huffman(1, 0, {0xE0}, 1);
  Bits ac;
  for (long done = 0; done < blocks; done += 32767) {
    ac.put(0, 1);
    ac.put(0x3FFF, 14);
  }
  const std::string runs = ac.done();
  for (int s = 0; s < scans; ++s) out += scanHeader(1, 1, 63, 0, 0) + runs;
  return out + kEnd;
}

// A progressive picture of w x h in `components` components (four to a scan) whose DC scans,
// which say nothing but zero, are followed by `refinements` rounds of DC refinement scans: one
// bit for each block of each component, so that a round is a pass over every block for an
// eighth of a byte each. Each scan comes after a Huffman table, as encoders write them, and with
// `restartInterval` its data has a restart marker after every so many blocks.
inline std::string dcRefinements(int width, int height, int components, int refinements,
                                 int restartInterval = 0) {
  std::string out = kStart + quantOnes();
  if (restartInterval > 0) out += segment(0xDD, be16(static_cast<unsigned>(restartInterval)));
  out += frame(0xC2, width, height, components);
  const long blocks = static_cast<long>((width + 7) / 8) * ((height + 7) / 8);
  auto scans = [&](int ah, int al) {
    for (int first = 0; first < components; first += 4) {
      const int count = std::min(4, components - first);
      std::string body{static_cast<char>(count)};
      for (int c = first; c < first + count; ++c) body += std::string{static_cast<char>(c + 1), 0};
      body += std::string{0, 0, static_cast<char>(ah << 4 | al)};
      out += huffman(0, 0, {0}, 1) + segment(0xDA, body);
      Bits bits;
      for (long b = 0, restarts = 0; b < blocks; ++b) {
        if (restartInterval > 0 && b > 0 && b % restartInterval == 0) {
          out += bits.done() + std::string{'\xFF', static_cast<char>(0xD0 + restarts++ % 8)};
          bits = Bits();
        }
        bits.put(0, count);
      }
      out += bits.done();
    }
  };
  scans(0, 1);
  for (int r = 0; r < refinements; ++r) scans(1, 0);
  return out + kEnd;
}

}  // namespace jpegbytes
