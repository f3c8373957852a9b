// A small book for the generator tests: one layer of each kind that names a file, and a sound
// of each role.
#pragma once

#include <vector>

#include "folio/page_data.h"

namespace testpages {

// Sizes go in as given, fractions included; rounding is left to the code that reads the pages.
// Fields not set here keep their defaults.
inline folio::ImageLayer image(const char* file, double width, double height) {
  folio::ImageLayer im;
  im.file = file;
  im.width = width;
  im.height = height;
  return im;
}

// The manifest test counts on this content: ten different files on one page make ten rows, so a
// file added, renamed or dropped here changes the rows it expects.
inline std::vector<folio::PageData> smallBook() {
  using folio::ButtonLayer;
  folio::PageData one{1, {}, {}};
  // A fractional size on purpose: the manifest lists it as 300 by 201, each side rounded to the
  // nearest whole pixel.
  one.layers.push_back({"fondo_image_", image("p1/fondo.png", 300.4, 200.6)});
  one.layers.push_back({"cuadro_image_", image("cuadro.jpg", 64, 48)});
  ButtonLayer play;
  play.image = image("play.png", 120, 60);
  one.layers.push_back({"play_button_but_go", play});
  ButtonLayer key;
  key.variant = ButtonLayer::Variant::Key;
  key.image = image("tecla_do.png", 80, 200);
  // Only a name, with no size beside it; the manifest gives this picture the key image's 80 by
  // 200.
  key.pressedFile = "p1/tecla_do_on.png";
  one.layers.push_back({"do_button_but_do", key});
  // Names an object and no picture, so it adds no row to the manifest.
  ButtonLayer binding;
  binding.variant = ButtonLayer::Variant::Binding;
  binding.object = "fondo";
  one.layers.push_back({"fondo_button_but_tap", binding});

  folio::SpriteLayer violin;
  violin.sheet = "violin_sheet.png";
  violin.sheetWidth = 256;
  violin.sheetHeight = 128;
  // Four frames over three cells: the last repeats the first rectangle, and the sheet's rightmost
  // 64 pixels belong to no frame.
  violin.frames = {{0, 0, 64, 128}, {64, 0, 64, 128}, {128, 0, 64, 128}, {0, 0, 64, 128}};
  one.layers.push_back({"n_violin_spritesheet_", violin});

  folio::SoundLayer music;
  music.file = "fondo_musica.mp3";
  music.loops = -1;
  folio::SoundLayer instrument;
  instrument.file = "violin.mp3";
  folio::SoundLayer spoken;
  spoken.file = "A02_ES_04.mp3";
  folio::SoundLayer narration;
  narration.file = "ESPcards_5.mp3";
  narration.start = folio::SoundLayer::Start::AtShow;
  one.layers.push_back({"page_audio_fondo_musica", music});
  one.layers.push_back({"page_audio_violin", instrument});
  one.layers.push_back({"page_audio_A02_ES_04", spoken});
  one.layers.push_back({"page_audio_ESPcards_5", narration});
  return {one};
}

}  // namespace testpages
