// Sound as the codecs decode it: PCM frames of one format, the mixer's.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// How one sample is stored: unsigned 8 bits, or signed 16 or 32, or a float, in the machine's
// byte order.
enum class SampleFormat { None, U8, S16, S32, F32 };

// The output format of a stream: the mixer's.
struct StreamFormat {
  int freq = 0;
  int channels = 0;
  SampleFormat sample = SampleFormat::None;
  int frameBytes = 0;
  std::uint8_t silence = 0;
  bool operator==(const StreamFormat&) const = default;
};

// A sound decoded whole: its frames one after another, in the mixer's format.
struct PcmSound {
  StreamFormat format;
  std::vector<std::uint8_t> samples;
};

}  // namespace engine
