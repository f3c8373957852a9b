// The 24 instruments of the new edition, as one table, and the layers through which a page
// shows an instrument, hears it tapped and holds its sound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "folio/page_data.h"

namespace book {

enum class Family { Wind, Strings, Percussion };

struct Instrument {
  std::string number;  // "01" to "24"
  Family family = Family::Wind;
  std::string name;         // plain English, for readers only
  std::string object;       // the sprite object
  std::string tapAction;    // the binding layer is "<object>_button_<tapAction>"
  std::string tapSequence;  // second sequence of the sprite
  std::string soundKey;
  std::string soundFile;
  bool stream = false;
  int channel = 0;         // where every new-edition page plays the sound and stops it
  std::string card;        // card object of the bingo pages
  std::string cardAction;  // the card layer is "<card>_button_<cardAction>"
  std::string cardFile;
  double cardWidth = 0;
  std::string cardFade;       // fade name of the card's close on the Spanish bingo page
  folio::SpriteLayer sprite;  // as the Spanish bingo page shows it

  std::string tapEvent() const { return object + "_button_" + tapAction; }
  std::string cardEvent() const { return card + "_button_" + cardAction; }
  std::string flightTween() const { return "round_" + number; }
};

// In instrument order, 01 first.
const std::vector<Instrument>& instruments();
// By number, "01" to "24"; throws std::out_of_range for any other.
const Instrument& instrument(std::string_view number);

// "<object>_spritesheet_" with the Spanish bingo page's sprite data.
folio::Layer instrumentSprite(const Instrument& instrument);
// The same layer with a page's own sprite data (same object, same sheet).
folio::Layer instrumentSprite(const Instrument& instrument, folio::SpriteLayer data);
// The tap binding on the instrument's sprite: every tap raises the tap event.
folio::Layer instrumentBinding(const Instrument& instrument);
// "page_audio_<key>": loaded when the page is built, never started by itself, stopping the
// instrument channel when the page hides, released when the page is destroyed.
folio::Layer instrumentSound(const Instrument& instrument);

// Each page lists the instruments' layers in orders of its own: these give the layers of the
// instruments numbered, in the order given.
using InstrumentOrder = std::vector<std::string_view>;
std::vector<folio::Layer> instrumentSprites(const InstrumentOrder& numbers);
std::vector<folio::Layer> instrumentBindings(const InstrumentOrder& numbers);
std::vector<folio::Layer> instrumentSounds(const InstrumentOrder& numbers);

}  // namespace book
