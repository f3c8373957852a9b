// The media library: sounds decoded into PCM frames and videos into pictures, read through our
// own input. The one file that calls it.
#include "engine/codecs/av_decode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/assets/asset_file.h"

namespace engine {

namespace {

// The rates sound files have: a rate outside them is no sound's (at 2 Hz a few kilobytes would
// convert to hours of the mixer's frames).
constexpr int kLeastSoundRate = 1000;
constexpr int kMostSoundRate = 768000;
// No codec holds a second of sound in fewer bytes (the sparsest speech codecs take 56).
constexpr double kLeastBytesPerSecond = 16;

// Why a sound at `rate` is refused; empty for a rate sounds have.
std::string rateRefusal(std::int64_t rate) {
  if (rate >= kLeastSoundRate && rate <= kMostSoundRate) return {};
  return "refused: " + std::to_string(rate) + " Hz is a rate no sound has";
}

// The rate a WAV's format chunk gives, when the file is a WAV with one among its first chunks.
// The library opens no WAV at 0 Hz, so that its rate is read here to tell it.
std::optional<std::uint32_t> wavRate(int fd) {
  constexpr int kChunksLooked = 16;
  unsigned char b[16];
  const auto le32 = [&](int i) {
    return static_cast<std::uint32_t>(b[i] | b[i + 1] << 8 | b[i + 2] << 16) |
           static_cast<std::uint32_t>(b[i + 3]) << 24;
  };
  if (::pread(fd, b, 12, 0) != 12 || std::memcmp(b, "RIFF", 4) != 0 ||
      std::memcmp(b + 8, "WAVE", 4) != 0)
    return std::nullopt;
  off_t at = 12;
  for (int i = 0; i < kChunksLooked; ++i) {
    if (::pread(fd, b, 16, at) != 16) return std::nullopt;
    // The chunk's tag, its size, then (a format chunk) the kind, channels and rate.
    if (std::memcmp(b, "fmt ", 4) == 0) return le32(12);
    at += 8 + static_cast<off_t>(le32(4)) + (le32(4) & 1);
  }
  return std::nullopt;
}

// The longest a sound file of `bytes` can honestly play.
double mostSecondsIn(std::int64_t bytes) {
  return static_cast<double>(bytes) / kLeastBytesPerSecond;
}

constexpr std::size_t kMostMediaLines = 64;
std::mutex g_mediaLinesMutex;
std::deque<std::string> g_mediaLines;

// The library logs from any thread that calls it.
void keepMediaLine(void* item, int level, const char* format, va_list args) {
  if (level > av_log_get_level()) return;
  char text[512];
  int prefix = 0;
  if (av_log_format_line2(nullptr, level, format, args, text, sizeof text, &prefix) < 0) return;
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.empty()) return;
  // Its own prefix holds an address, which would differ from run to run.
  const AVClass* kind = item ? *static_cast<const AVClass**>(item) : nullptr;
  line = std::string("FFmpeg ") + (kind ? kind->item_name(item) : "") + ": " + line;
  std::lock_guard lock(g_mediaLinesMutex);
  if (g_mediaLines.size() == kMostMediaLines) g_mediaLines.pop_front();
  g_mediaLines.push_back(std::move(line));
}

// Errors only: each pass of a long sound opens its file again, and the decoder's notes on
// its first frames would repeat.
void routeMediaLog() {
  static std::once_flag routed;
  std::call_once(routed, [] {
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(keepMediaLine);
  });
}

// An asset file as the media library's input: opened by the asset opener and read through our
// own callbacks, so that the library never opens a path itself.
class AvInput {
 public:
  AvInput() = default;
  ~AvInput();
  AvInput(const AvInput&) = delete;
  AvInput& operator=(const AvInput&) = delete;

  // Opens the file and reads its container's header; false when it is not a regular file or
  // not a container the library reads (then "not a " and `noun`, "sound" or "video").
  bool open(const std::string& path, const std::string& noun, std::string& why);
  AVFormatContext* format() const { return format_; }
  std::int64_t size() const { return size_; }

 private:
  static int readPacket(void* self, std::uint8_t* buf, int size);
  static std::int64_t seekTo(void* self, std::int64_t offset, int whence);

  int fd_ = -1;
  std::int64_t size_ = 0;
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

AvInput::~AvInput() {
  avformat_close_input(&format_);
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
  if (fd_ >= 0) ::close(fd_);
}

bool AvInput::open(const std::string& path, const std::string& noun, std::string& why) {
  struct stat st {};
  std::string unread;
  fd_ = openAssetFile(path, &st, &unread);
  if (fd_ < 0) {
    why = "cannot be read: " + unread;
    return false;
  }
  size_ = st.st_size;
  if (size_ == 0) {
    why = "cannot be decoded: empty";
    return false;
  }
  why = "cannot be decoded: out of memory";
  constexpr int kBuffer = 32 * 1024;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
  if (!buffer) return false;
  io_ =
      avio_alloc_context(buffer, kBuffer, 0, this, &AvInput::readPacket, nullptr, &AvInput::seekTo);
  if (!io_) {
    av_free(buffer);
    return false;
  }
  format_ = avformat_alloc_context();
  if (!format_) return false;
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // A kind the library knows whose header it cannot read is cut short.
  const AVInputFormat* kind = nullptr;
  if (av_probe_input_buffer2(io_, &kind, nullptr, nullptr, 0, 0) < 0 || !kind) {
    why = "cannot be decoded: not a " + noun;
    return false;
  }
  why = "cannot be decoded: cut short";
  // On failure the library frees the context and clears the pointer.
  if (avformat_open_input(&format_, nullptr, kind, nullptr) >= 0) return true;
  if (const auto rate = noun == "sound" ? wavRate(fd_) : std::nullopt; rate)
    if (std::string refused = rateRefusal(*rate); !refused.empty()) why = std::move(refused);
  return false;
}

int AvInput::readPacket(void* self, std::uint8_t* buf, int size) {
  ssize_t n;
  do n = ::read(static_cast<AvInput*>(self)->fd_, buf, size);
  while (n < 0 && errno == EINTR);
  if (n == 0) return AVERROR_EOF;
  return n < 0 ? AVERROR(errno) : static_cast<int>(n);
}

std::int64_t AvInput::seekTo(void* self, std::int64_t offset, int whence) {
  auto* in = static_cast<AvInput*>(self);
  if (whence & AVSEEK_SIZE) return in->size_;
  return ::lseek(in->fd_, offset, whence & ~AVSEEK_FORCE);
}

AVSampleFormat avFormatOf(SampleFormat sample) {
  switch (sample) {
    case SampleFormat::U8:
      return AV_SAMPLE_FMT_U8;
    case SampleFormat::S16:
      return AV_SAMPLE_FMT_S16;
    case SampleFormat::S32:
      return AV_SAMPLE_FMT_S32;
    case SampleFormat::F32:
      return AV_SAMPLE_FMT_FLT;
    case SampleFormat::None:
      break;
  }
  return AV_SAMPLE_FMT_NONE;
}

// The best stream of one kind in a file, with its decoder open.
class AvStream {
 public:
  ~AvStream() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
  }

 protected:
  // False with `why` telling what kept the stream from being opened.
  bool openStream(const std::string& path, AVMediaType kind, std::string& why) {
    routeMediaLog();
    const std::string noun = kind == AVMEDIA_TYPE_VIDEO ? "video" : "sound";
    if (!input_.open(path, noun, why)) return false;
    format_ = input_.format();
    if (avformat_find_stream_info(format_, nullptr) < 0) return false;
    why = "cannot be decoded: not a " + noun;
    stream_ = av_find_best_stream(format_, kind, -1, -1, nullptr, 0);
    if (stream_ < 0) return false;
    const AVCodecParameters* params = format_->streams[stream_]->codecpar;
    why = "cannot be decoded: a kind not read";
    if (params->codec_id != AV_CODEC_ID_NONE)
      why.append(" (").append(avcodec_get_name(params->codec_id)).append(")");
    const AVCodec* codec = avcodec_find_decoder(params->codec_id);
    if (!codec) return false;
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_ || avcodec_parameters_to_context(codec_, params) < 0 ||
        avcodec_open2(codec_, codec, nullptr) < 0)
      return false;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return false;
    why.clear();
    return true;
  }

  // The next decoded frame into frame_; false at the end, or on a broken stream.
  bool nextFrame() {
    while (true) {
      const int got = avcodec_receive_frame(codec_, frame_);
      if (got == 0) return true;
      if (got != AVERROR(EAGAIN)) return false;
      if (av_read_frame(format_, packet_) < 0) {
        if (drained_) return false;
        drained_ = true;
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
    }
  }

  AvInput input_;
  AVFormatContext* format_ = nullptr;  // input_'s
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  bool drained_ = false;  // the decoder was told the file's end
};

}  // namespace

std::vector<std::string> takeMediaLines() {
  std::lock_guard lock(g_mediaLinesMutex);
  std::vector<std::string> lines(g_mediaLines.begin(), g_mediaLines.end());
  g_mediaLines.clear();
  return lines;
}

std::string lengthRefusal(double seconds, std::int64_t bytes) {
  if (seconds <= mostSecondsIn(bytes)) return {};
  return "refused: " + std::to_string(std::llround(seconds)) + " s of sound is more than " +
         std::to_string(bytes) + " bytes hold";
}

// Reads a sound file from its start into frames of the mixer's format.
class StreamDecoder::Av : public AvStream {
 public:
  ~Av() { swr_free(&swr_); }

  bool open(const std::string& path, const StreamFormat& out, std::string& why) {
    out_ = out;
    if (!openStream(path, AVMEDIA_TYPE_AUDIO, why)) return false;
    // Refused before the converter is made: its output is sized by the rate the file claims.
    why = rateRefusal(codec_->sample_rate);
    if (!why.empty()) return false;
    why = lengthRefusal(seconds(), input_.size());
    if (!why.empty()) return false;
    framesLeft_ = static_cast<std::int64_t>(mostSecondsIn(input_.size()) * out_.freq);
    // Channels the converter cannot take (it takes at most 64) are a kind not read.
    why = "cannot be decoded: a kind not read (" + std::to_string(codec_->ch_layout.nb_channels) +
          " channels)";
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&codec_->ch_layout, codec_->ch_layout.nb_channels);
    AVChannelLayout layout;
    av_channel_layout_default(&layout, out_.channels);
    const int made =
        swr_alloc_set_opts2(&swr_, &layout, avFormatOf(out_.sample), out_.freq, &codec_->ch_layout,
                            codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (made < 0) return false;
    // A mono file plays at full level on every side, as the mixer converts a whole sound.
    if (codec_->ch_layout.nb_channels == 1) {
      const std::vector<double> matrix(static_cast<std::size_t>(out_.channels), 1.0);
      if (swr_set_matrix(swr_, matrix.data(), 1) < 0) return false;
    }
    if (swr_init(swr_) < 0) return false;
    why.clear();
    return true;
  }

  // How long the file says it plays, in seconds; below 0 when it does not say.
  double seconds() const {
    if (!format_ || format_->duration <= 0) return -1;
    return static_cast<double>(format_->duration) / AV_TIME_BASE;
  }

  // How long the file plays by its packets, counted without decoding them; below 0 when they
  // do not tell. Reads the file to its end.
  double countedSeconds() {
    std::int64_t total = 0;
    while (av_read_frame(format_, packet_) >= 0) {
      if (packet_->stream_index == stream_ && packet_->duration > 0) total += packet_->duration;
      av_packet_unref(packet_);
    }
    return total > 0 ? static_cast<double>(total) * av_q2d(format_->streams[stream_]->time_base)
                     : -1;
  }

  // Up to `frames` frames into `out`; fewer only at the end (0 there, or on a broken stream).
  std::int64_t read(std::uint8_t* out, std::int64_t frames) {
    frames = std::min(frames, framesLeft_);
    std::int64_t done = 0;
    while (done < frames) {
      if (pendingAt_ < pending_.size()) {
        const std::size_t bytes =
            std::min(pending_.size() - pendingAt_,
                     static_cast<std::size_t>(frames - done) * out_.frameBytes);
        std::memcpy(out + done * out_.frameBytes, pending_.data() + pendingAt_, bytes);
        pendingAt_ += bytes;
        done += static_cast<std::int64_t>(bytes) / out_.frameBytes;
        continue;
      }
      if (!decodeMore()) break;
    }
    framesLeft_ -= done;
    return done;
  }

 private:
  // Converts the next decoded frame (or what the converter still holds at the end) into
  // `pending_`; false at the end.
  bool decodeMore() {
    pending_.clear();
    pendingAt_ = 0;
    while (!ended_) {
      if (!nextFrame()) {
        ended_ = true;
        break;
      }
      convert(const_cast<const std::uint8_t**>(frame_->extended_data), frame_->nb_samples);
      av_frame_unref(frame_);
      if (!pending_.empty()) return true;
    }
    if (flushed_) return false;
    flushed_ = true;
    convert(nullptr, 0);
    return !pending_.empty();
  }

  void convert(const std::uint8_t** in, int inFrames) {
    const int room = swr_get_out_samples(swr_, inFrames);
    if (room <= 0) return;
    pending_.resize(static_cast<std::size_t>(room) * out_.frameBytes);
    std::uint8_t* outPlanes[1] = {pending_.data()};
    const int made = swr_convert(swr_, outPlanes, room, in, inFrames);
    pending_.resize(static_cast<std::size_t>(std::max(made, 0)) * out_.frameBytes);
  }

  StreamFormat out_;
  std::int64_t framesLeft_ = 0;  // of what the file's size can hold
  SwrContext* swr_ = nullptr;
  bool ended_ = false;
  bool flushed_ = false;
  std::vector<std::uint8_t> pending_;
  std::size_t pendingAt_ = 0;
};

StreamDecoder::StreamDecoder() : av_(std::make_unique<Av>()) {}
StreamDecoder::~StreamDecoder() = default;

bool StreamDecoder::open(const std::string& path, const StreamFormat& out, std::string* why) {
  std::string reason;
  const bool opened = av_->open(path, out, reason);
  if (why) *why = std::move(reason);
  return opened;
}

double StreamDecoder::seconds() const {
  return av_->seconds();
}

double StreamDecoder::countedSeconds() {
  return av_->countedSeconds();
}

std::int64_t StreamDecoder::read(std::uint8_t* out, std::int64_t frames) {
  return av_->read(out, frames);
}

namespace {

class AvDecoder : public VideoDecoder, AvStream {
 public:
  ~AvDecoder() override { sws_freeContext(sws_); }

  bool open(const std::string& path, std::string& why) {
    if (!openStream(path, AVMEDIA_TYPE_VIDEO, why)) return false;
    timeBase_ = av_q2d(format_->streams[stream_]->time_base);
    why = "cannot be decoded: no frame size";
    if (codec_->width <= 0 || codec_->height <= 0) return false;
    why.clear();
    return true;
  }

  bool next(VideoFrame& frame) override { return nextFrame() && convert(frame); }

  bool rewind() override {
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(codec_);
    drained_ = false;
    return true;
  }

  int width() const override { return codec_->width; }
  int height() const override { return codec_->height; }

 private:
  bool convert(VideoFrame& out) {
    const std::int64_t pts = frame_->best_effort_timestamp;
    out.timeMs = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * timeBase_ * 1000.0;
    sws_ = sws_getCachedContext(
        sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
        frame_->width, frame_->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    out.width = frame_->width;
    out.height = frame_->height;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {out.width * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    av_frame_unref(frame_);
    return true;
  }

  SwsContext* sws_ = nullptr;
  double timeBase_ = 0;
};

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path, std::string* why) {
  auto d = std::make_unique<AvDecoder>();
  std::string reason;
  const bool opened = d->open(path, reason);
  if (why) *why = std::move(reason);
  if (!opened) return nullptr;
  return d;
}

}  // namespace engine
