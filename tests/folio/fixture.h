// A small book of its own for the framework's tests, with the files its layers name.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sound/sound_file.h"
#include "folio/page_data.h"

namespace fixture {

namespace fs = std::filesystem;

// Supplies the raw material for test books: a temporary folder that removes itself, writers for
// small pictures and sounds, and makers for layers and events. A test builds its PageData with the
// makers, and writeAssets then goes through the layers and creates the files they name under the
// folder. The makers put layer names together from object, kind and action, and an event answers a
// layer only when its name matches.
struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp replaces the six X in place, so it needs a string it can write to.
    std::string t = (fs::temp_directory_path() / "tunevale-test-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  // A copy would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void writePng(const std::string& path, int w = 8, int h = 8) {
  // Layer files may lie in subfolders, such as "p1/key_down.png", which have to exist before
  // saving.
  fs::create_directories(fs::path(path).parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 180, 120, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// A 16-bit mono WAV of a quiet square tone.
inline void writeWav(const std::string& path, double ms) {
  fs::create_directories(fs::path(path).parent_path());
  const int rate = 22050;
  // One second gives 22050 samples.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(ms / 1000.0 * rate));
  // The sign changes every 50 samples, so a full wave takes 100, about 220 Hz.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 0x0800 : -0x0800;
  engine::writeWavFile(path, rate, samples);
}

// Writes every picture and sound that the pages name (sounds of `soundMs`).
inline void writeAssets(const std::string& root, const std::vector<folio::PageData>& pages,
                        double soundMs = 1000) {
  for (const auto& p : pages) {
    for (const auto& l : p.layers) {
      if (auto* i = std::get_if<folio::ImageLayer>(&l.data))
        writePng(root + "/assets/images/" + i->file);
      if (auto* b = std::get_if<folio::ButtonLayer>(&l.data)) {
        // Page-wide and binding buttons have no picture, and the pressed picture is optional; an
        // empty name would point at the folder itself.
        if (!b->image.file.empty()) writePng(root + "/assets/images/" + b->image.file);
        if (!b->pressedFile.empty()) writePng(root + "/assets/images/" + b->pressedFile);
      }
      // The sheet gets its declared size, so that the frame rectangles lie inside it.
      if (auto* s = std::get_if<folio::SpriteLayer>(&l.data))
        writePng(root + "/assets/sprites/" + s->sheet, s->sheetWidth, s->sheetHeight);
      if (auto* a = std::get_if<folio::SoundLayer>(&l.data)) {
        const std::string path = root + "/assets/audios/" + a->file;
        // Several layers may share a sound, which is written once.
        if (!fs::exists(path)) writeWav(path, soundMs);
      }
    }
  }
}

// Layer makers, as the book writes them.
inline folio::Layer image(const std::string& object, folio::ImageLayer d) {
  return {object + "_image_", d};
}
inline folio::Layer button(const std::string& object, const std::string& action,
                           folio::ButtonLayer d) {
  // For "go" and "but_go" this gives "go_button_but_go", the name its command must have.
  return {object + "_button_" + action, d};
}
inline folio::Layer pageTap(const std::string& action, int taps = 1) {
  folio::ButtonLayer b;
  b.variant = folio::ButtonLayer::Variant::PageWide;
  b.taps = taps;
  return {"page_button_" + action, b};
}
inline folio::Layer sound(const std::string& key, folio::SoundLayer d) {
  return {"page_audio_" + key, d};
}
inline folio::Layer timer(const std::string& name, folio::TimerLayer d) {
  return {"page_timer_" + name, d};
}
inline folio::Layer tween(const std::string& object, const std::string& name, folio::TweenLayer d) {
  return {object + "_anim_" + name, d};
}
inline folio::Layer group(const std::string& name, std::vector<std::string> members) {
  return {"page_group_" + name, folio::GroupLayer{std::move(members)}};
}
inline folio::Layer sprite(const std::string& object, folio::SpriteLayer d) {
  return {object + "_spritesheet_", d};
}

inline folio::ButtonLayer imageButton(const std::string& file, double x, double y, double w = 200,
                                      double h = 200, int taps = 1) {
  // x and y are the centre of the picture, so a tap at the same numbers hits the button.
  folio::ButtonLayer b;
  b.variant = folio::ButtonLayer::Variant::Image;
  b.image = folio::ImageLayer{file, w, h, x, y, 1, std::nullopt};
  b.taps = taps;
  return b;
}

inline folio::EventCommand command(const std::string& name, std::vector<folio::Action> actions) {
  // Events that need the last flag set, as the tween events do, are built by hand instead.
  return {name, std::move(actions), false};
}

}  // namespace fixture
