// What the engine reads at launch: content area, frame rate, scale mode, image suffixes, metadata.
#pragma once

#include <optional>
#include <string>

namespace folio {

// The book's pages are numbered 1 to kPageCount.
inline constexpr int kPageCount = 58;

struct ImageSuffix {
  std::string suffix;
  double threshold = 0;
};

struct Config {
  // Given as portrait; the book runs in landscape, where the area is 2048 wide and 1536 high.
  int contentWidth = 1536;
  int contentHeight = 2048;
  int fps = 60;
  std::string scale = "zoomStretch";
  std::string appName = "Tunevale App";
  std::string version = "1.9";
  std::string packageId = "com.example.tunevale";
  std::string mode = "release";
};

inline const Config& config() {
  static const Config c;
  return c;
}

// iPads of pixel height 1024: "@2x" from 0.5; taller screens: none; every other device: "@2x" from
// 0.4.
inline std::optional<ImageSuffix> imageSuffix(const std::string& model, int pixelHeight) {
  if (model.rfind("iPad", 0) == 0 && pixelHeight == 1024) return ImageSuffix{"@2x", 0.5};
  if (pixelHeight > 1024) return std::nullopt;
  return ImageSuffix{"@2x", 0.4};
}

}  // namespace folio
