// The media library's sound and video decoders, in the engine's own types: PCM frames and RGBA
// pictures. Both live in engine/codecs/av_decode.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/codecs/pcm_sound.h"

namespace engine {

// "refused: " and why, when a file of `bytes` cannot play `seconds`; else empty.
std::string lengthRefusal(double seconds, std::int64_t bytes);

// The media library's lines (its errors), kept for the book's console rather than printed on
// standard error; the oldest go past a few dozen waiting. Takes those waiting.
std::vector<std::string> takeMediaLines();

// Reads a sound file from its start into frames of `out`'s format.
class StreamDecoder {
 public:
  StreamDecoder();
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // False when it is not a regular file with a sound the library decodes into `out`; `why` then
  // always says so: "cannot be read: ", "refused: " by what the file says (a rate no sound has,
  // longer than its size holds), or "cannot be decoded: " and why (empty, not a sound, a kind
  // not read, out of memory).
  bool open(const std::string& path, const StreamFormat& out, std::string* why = nullptr);
  // How long the file says it plays, in seconds; below 0 when it does not say.
  double seconds() const;
  // How long the file plays by its packets, counted without decoding them; below 0 when they
  // do not tell. Reads the file to its end.
  double countedSeconds();
  // Up to `frames` frames into `out`; fewer only at the end (0 there, or on a broken stream).
  // Never more in all than the file's size can hold.
  std::int64_t read(std::uint8_t* out, std::int64_t frames);

 private:
  class Av;
  std::unique_ptr<Av> av_;
};

// One frame of a video: RGBA8 rows and the time it shows from.
struct VideoFrame {
  int width = 0, height = 0;
  double timeMs = 0;
  std::vector<std::uint8_t> rgba;
};

// Frames of one file, in order; can go back to the start.
class VideoDecoder {
 public:
  // nullptr when the file holds no video the library decodes; `why` then says why, as for a
  // sound ("cannot be read: ...", "cannot be decoded: ...").
  static std::unique_ptr<VideoDecoder> open(const std::string& path, std::string* why = nullptr);
  virtual ~VideoDecoder() = default;
  // The next frame; false at the end.
  virtual bool next(VideoFrame& frame) = 0;
  virtual bool rewind() = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

}  // namespace engine
