// What a picture file says of itself, checked before anything is decoded: a file whose header
// claims more pixels than the book could ever show is refused, as are files of other kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/content.h"

namespace engine {

struct PictureHeader {
  enum class Format { Png, Jpeg };
  Format format = Format::Png;
  int width = 0;
  int height = 0;
};

// The largest picture taken: a few times the content area, and no side longer than a few
// content widths (a sprite sheet is a long strip).
constexpr std::int64_t kMaxPicturePixels =
    4 * static_cast<std::int64_t>(kContentWidth) * static_cast<std::int64_t>(kContentHeight);
constexpr int kMaxPictureSide = 4 * static_cast<int>(kContentWidth);
constexpr std::size_t kMaxPictureFileBytes = std::size_t{64} << 20;

// The format and size that a PNG or JPEG file's first bytes declare; nullopt for anything else,
// and for a header cut short. Reads nothing but `bytes`.
std::optional<PictureHeader> readPictureHeader(std::string_view bytes);

// Why a picture of that size is not decoded (no size, over the limits); empty when it may be.
std::string pictureSizeRefusal(std::int64_t width, std::int64_t height);

// Why the bytes are not decoded (empty, not a PNG or JPEG, no size, over the limits); empty when
// they may be.
std::string pictureHeaderRefusal(std::string_view bytes);

// Why a file under `path` is refused before decoding; empty when it is missing or may be decoded.
std::string pictureFileRefusal(const std::string& path);

}  // namespace engine
