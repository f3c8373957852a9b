// What every family page does with its instruments, in all six languages: the family form of
// each instrument's sprite, the loops and volume of its sound on a tap, the orders of the sound
// layers and tap bindings, and the small builders that turn them into layers and commands.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "book/library/instruments.h"
#include "engine/scene/display.h"
#include "folio/page_data.h"

namespace book {

// A family page's own sprite of an instrument: the instrument's sheet and frames with the
// family pages' sequences and, where given, another frame order or centre.
struct FamilySprite {
  std::string number;
  engine::Sequence idle, tap;
  std::vector<engine::FrameRect> frames{};  // empty: the instrument's own
  std::optional<folio::Point> centre{};     // empty: the instrument's own
};

engine::Sequence familyIdle(int loops, bool bounce = false);
engine::Sequence familyTap(const std::string& name, int count, double ms, int loops,
                           bool bounce = false);

// The eight of a family in building order (the tuba after the trombone).
const std::vector<FamilySprite>& familySprites(Family family);
const FamilySprite& familySpriteOf(const std::vector<FamilySprite>& sprites,
                                   const std::string& number);
folio::SpriteLayer familySpriteData(const FamilySprite& sprite);
folio::Layer familySpriteLayer(const FamilySprite& sprite);

// Instrument number -> the binding's action where a page names it apart.
using TapActions = std::vector<std::pair<std::string, std::string>>;

// How a tap plays an instrument's own sound on a family page.
struct FamilyTapSound {
  std::string number;
  bool soundFirst = false;  // without spoken names: the sound before the tap sequence
  int loops = 0;            // 1 plays the sound twice
  double volume = 0.8;
};
const FamilyTapSound& familyTapSound(const std::string& number);
folio::Action familyTapAudio(const Instrument& instrument);  // the sound, at once

// A tap on a page without spoken names: the family sprite's tap sequence and the sound at
// once, in the instrument's order.
folio::EventCommand familyTapCommand(const TapActions& own, const Instrument& instrument);

// The orders the pages without spoken names build a family's sound layers and bindings in.
const InstrumentOrder& familySoundOrder(Family family);
const InstrumentOrder& familyBindingOrder(Family family);

std::string familyTapAction(const TapActions& own, const Instrument& instrument);

// The instrument's sound layer, streamed where its number is listed.
folio::Layer familyInstrumentSound(const std::vector<std::string>& streamed,
                                   const Instrument& instrument);

// A control's event: straight to the page.
folio::EventCommand goToPage(const std::string& control, int target);

// A family's painting, centred on the page unless told otherwise.
folio::Layer familyPainting(const std::string& object, double width, double height,
                            folio::Point centre = {1026, 769});

}  // namespace book
