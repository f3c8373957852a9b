// A video object: shows the frame of a video file at its play position, which runs while it
// plays. Frames are decoded as the position reaches them.
#pragma once

#include <memory>
#include <string>

#include "engine/base/clock.h"
#include "engine/pictures/picture.h"
#include "engine/scene/display.h"

namespace engine {

class VideoDecoder;

class Video : public DisplayObject {
 public:
  // Without a decoder (no decodable file) the object shows a `blank` rectangle of its size.
  Video(std::unique_ptr<VideoDecoder> decoder, double w, double h);
  ~Video() override;

  void play();
  void pause();
  void seek(double ms);  // only 0 is needed: back to the first frame
  bool isPlaying() const { return playing_; }
  double position() const { return positionMs_; }
  bool decodes() const { return decoder_ != nullptr; }

  const PictureHandle& picture() const { return picture_; }
  Color blank{0, 0, 0, 1};

  void update(Micros now);

 private:
  void showUpTo(double ms);
  std::unique_ptr<VideoDecoder> decoder_;
  PictureHandle picture_;
  PictureHandle ahead_;  // decoded, not yet due
  double aheadMs_ = 0;
  bool ended_ = false;
  bool playing_ = false;
  bool stepped_ = false;
  Micros last_ = 0;
  double positionMs_ = 0;
};

}  // namespace engine
