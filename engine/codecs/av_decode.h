// The media library's sound decoder, in the engine's own types (its video decoder is
// VideoDecoder::open, video.h). Both live in engine/codecs/av_decode.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sound/sound_stream.h"

namespace engine {

// Reads a sound file from its start into frames of `out`'s format.
class StreamDecoder {
 public:
  StreamDecoder();
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // False when it is not a regular file with a sound the library decodes into `out`.
  bool open(const std::string& path, const StreamFormat& out);
  // How long the file says it plays, in seconds; below 0 when it does not say.
  double seconds() const;
  // How long the file plays by its packets, counted without decoding them; below 0 when they
  // do not tell. Reads the file to its end.
  double countedSeconds();
  // Up to `frames` frames into `out`; fewer only at the end (0 there, or on a broken stream).
  std::int64_t read(std::uint8_t* out, std::int64_t frames);

 private:
  class Av;
  std::unique_ptr<Av> av_;
};

}  // namespace engine
