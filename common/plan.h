// Which placeholder files the pages need, at which size or length: one entry per file.
#pragma once

#include <string>
#include <vector>

#include "common/sound_role.h"
#include "engine/scene/display.h"
#include "folio/page_data.h"

namespace asset_plan {

// A background is a page's bottom picture covering the content area, with nothing under it but
// plain rectangles it hides: opaque. A cut-out is drawn above something else (images over
// buttons, button and key images, sprites): a figure on clear pixels, so that what lies under
// it stays visible. A file that any page draws as a cut-out is a cut-out, except that a JPEG
// holds no clear pixels.
enum class PictureKind { Background, Cutout };

// A picture for image layers, button images and pressed key images.
struct PictureJob {
  std::string file;  // under the image folder
  int width = 0, height = 0;
  std::string object;  // the first layer's object that shows it
  int page = 0;        // the first page that names it
  PictureKind kind = PictureKind::Cutout;
};

struct SheetJob {
  std::string file;  // under the sprite folder
  int width = 0, height = 0;
  std::vector<engine::FrameRect> frames;
  int page = 0;
};

struct SoundJob {
  std::string file;  // under the sound folder
  sound_role::SoundRole role = sound_role::SoundRole::Instrument;
  double lengthMs = 0;
  int page = 0;
};

struct Plan {
  std::vector<PictureJob> pictures;  // each list sorted by file
  std::vector<SheetJob> sheets;
  std::vector<SoundJob> sounds;
  std::vector<std::string> notes;   // files that layers name in different ways
  std::vector<std::string> errors;  // names and sizes that cannot be made
};

// The folders in the resource folder, as the book looks for them.
constexpr const char* kImageFolder = "assets/images/";
constexpr const char* kSpriteFolder = "assets/sprites/";
constexpr const char* kSoundFolder = "assets/audios/";

// The largest side a placeholder picture may have.
constexpr int kMaxSide = 16384;

Plan planAssets(const std::vector<folio::PageData>& pages);

// "background" or "cut-out".
const char* kindName(PictureKind kind);

// The frames without repeats, in the order of their first listing.
std::vector<engine::FrameRect> distinctFrames(const std::vector<engine::FrameRect>& frames);

}  // namespace asset_plan
