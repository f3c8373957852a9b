/*
 * Plays decoded frames against a position in milliseconds, keeping the frame on show and at most
 * one decoded ahead of its time.
 */
#include "engine/scene/video.h"

#include "engine/codecs/av_decode.h"

namespace engine {

Video::Video(std::unique_ptr<VideoDecoder> decoder, double w, double h)
    : DisplayObject(Kind::Video), decoder_(std::move(decoder)) {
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
  // The decoder goes back to its beginning, so a seek decodes every frame up to the new position.
  if (decoder_) decoder_->rewind();
  showUpTo(ms);
}

void Video::showUpTo(double ms) {
  if (!decoder_) return;
  while (!ended_) {
    if (!ahead_) {
      VideoFrame frame;
      if (!decoder_->next(frame)) {
        ended_ = true;
        break;
      }
      auto pic = std::make_shared<Picture>();
      pic->width = frame.width;
      pic->height = frame.height;
      pic->rgba = std::move(frame.rgba);
      ahead_ = std::move(pic);
      aheadMs_ = frame.timeMs;
    }
    // The first frame shows from the start.
    if (aheadMs_ > ms && picture_) break;
    picture_ = std::move(ahead_);
    ahead_.reset();
  }
}

void Video::update(Micros now) {
  // The first update only records the time. Later ones record it while paused too, so a pause does
  // not move the position.
  const double dt = stepped_ ? static_cast<double>(now - last_) / 1000.0 : 0.0;
  stepped_ = true;
  last_ = now;
  if (!playing_ || dt <= 0) return;
  positionMs_ += dt;
  showUpTo(positionMs_);
  if (ended_ && !ahead_) playing_ = false;
}

}  // namespace engine
