#include "engine/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "engine/av_input.h"

namespace engine {

namespace {

class AvDecoder : public VideoDecoder {
 public:
  ~AvDecoder() override {
    sws_freeContext(sws_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
  }

  bool open(const std::string& path) {
    if (!input_.open(path)) return false;
    format_ = input_.format();
    if (avformat_find_stream_info(format_, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return false;
    codec_ = avcodec_alloc_context3(codec);
    if (!codec_ || avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0 ||
        avcodec_open2(codec_, codec, nullptr) < 0)
      return false;
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    timeBase_ = av_q2d(format_->streams[stream_]->time_base);
    return frame_ && packet_ && codec_->width > 0 && codec_->height > 0;
  }

  PictureHandle next(double& timeMs) override {
    while (true) {
      const int got = avcodec_receive_frame(codec_, frame_);
      if (got == 0) return convert(timeMs);
      if (got != AVERROR(EAGAIN)) return nullptr;  // the end, or a broken stream
      if (av_read_frame(format_, packet_) < 0) {
        if (flushed_) return nullptr;
        flushed_ = true;
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
    }
  }

  bool rewind() override {
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(codec_);
    flushed_ = false;
    return true;
  }

  int width() const override { return codec_->width; }
  int height() const override { return codec_->height; }

 private:
  PictureHandle convert(double& timeMs) {
    const std::int64_t pts = frame_->best_effort_timestamp;
    timeMs = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts) * timeBase_ * 1000.0;
    sws_ = sws_getCachedContext(
        sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
        frame_->width, frame_->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return nullptr;
    auto pic = std::make_shared<Picture>();
    pic->width = frame_->width;
    pic->height = frame_->height;
    pic->rgba.resize(static_cast<std::size_t>(pic->width) * pic->height * 4);
    std::uint8_t* planes[4] = {pic->rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {pic->width * 4, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    av_frame_unref(frame_);
    return pic;
  }

  AvInput input_;
  AVFormatContext* format_ = nullptr;  // input_'s
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  double timeBase_ = 0;
  bool flushed_ = false;
};

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path) {
  auto d = std::make_unique<AvDecoder>();
  if (!d->open(path)) return nullptr;
  return d;
}

Video::Video(const std::string& path, double w, double h)
    : DisplayObject(Kind::Video), decoder_(VideoDecoder::open(path)) {
  width_ = w;
  height_ = h;
  showUpTo(0);
}

Video::~Video() = default;

void Video::play() {
  playing_ = true;
}

void Video::pause() {
  playing_ = false;
}

void Video::seek(double ms) {
  positionMs_ = ms;
  ended_ = false;
  ahead_.reset();
  picture_.reset();
  if (decoder_) decoder_->rewind();
  showUpTo(ms);
}

void Video::showUpTo(double ms) {
  if (!decoder_) return;
  while (!ended_) {
    if (!ahead_) {
      ahead_ = decoder_->next(aheadMs_);
      if (!ahead_) {
        ended_ = true;
        break;
      }
    }
    // The first frame shows from the start.
    if (aheadMs_ > ms && picture_) break;
    picture_ = std::move(ahead_);
    ahead_.reset();
  }
}

void Video::update(Micros now) {
  const double dt = stepped_ ? static_cast<double>(now - last_) / 1000.0 : 0.0;
  stepped_ = true;
  last_ = now;
  if (!playing_ || dt <= 0) return;
  positionMs_ += dt;
  showUpTo(positionMs_);
  if (ended_ && !ahead_) playing_ = false;
}

}  // namespace engine
