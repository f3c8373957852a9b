// The old edition's family page: a full-screen family picture with the family's figures on it,
// each idling from the build on; a tap on a figure plays its sound and tap sequence at once,
// its spoken name a second later, and silences the intro narration that the page plays when it
// is shown. The old-edition bar, tick and back button stand over the figures.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "book/parts/old_edition_bar.h"
#include "folio/page_data.h"

namespace book {

struct OldFigure {
  std::string object;
  folio::SpriteLayer sprite;  // "default" first, then the tap sequence
  std::string bindingAction;  // the binding is "<object>_button_<bindingAction>"
  std::string soundKey;
  int channel = 0;
  std::string nameKey;  // the spoken name
  int nameChannel = 0;
  std::string timer;  // registry name of the spoken name's delay
  // The command asks for the spoken name before the tap sequence; on one tap the order of the
  // two shows nowhere, but the pages write it so.
  bool nameBeforeSequence = false;

  std::string tapEvent() const { return object + "_button_" + bindingAction; }
};

// A value on the Spanish and on the English twin, or one for both.
template <class T>
struct Twin {
  T spanish, english;
  Twin(T both) : spanish(both), english(std::move(both)) {}
  Twin(T es, T en) : spanish(std::move(es)), english(std::move(en)) {}
  const T& of(OldLanguage language) const {
    return language == OldLanguage::Spanish ? spanish : english;
  }
};

// A figure's sprite on each twin.
struct OldSprite {
  std::string object;
  folio::SpriteLayer spanish, english;
};

// What a tap on a figure plays, on each twin.
struct OldTap {
  std::string object, action, soundKey;
  Twin<int> channel;
  Twin<std::string> nameKey;
  Twin<int> nameChannel;
  Twin<std::string> timer;
  Twin<bool> nameBeforeSequence = false;
};

// The spoken name of the instrument of that number: "a02_es_<n>", "b02_eng_<n>".
Twin<std::string> twinNames(const std::string& number);
// The spoken name's delay on each twin: "newTimer_<es>", "newTimer_<en>".
Twin<std::string> nameDelays(const std::string& es, const std::string& en);

// The figures of one twin, in the sprites' order, each with its tap.
std::vector<OldFigure> oldFigures(const std::vector<OldSprite>& sprites,
                                  const std::vector<OldTap>& taps, OldLanguage language);
// The tap events of the figures named, in their order.
std::vector<std::string> oldTapEvents(const std::vector<OldTap>& taps,
                                      const std::vector<std::string>& objects);
// The figures of the taps, in the table's order.
std::vector<std::string> oldTapObjects(const std::vector<OldTap>& taps);

struct OldFamilyPageData {
  int number = 0;
  OldEditionBarData bar;
  folio::Layer picture;              // a button on the Spanish pages, a plain image on the English
  std::optional<int> boomChannel{};  // where the picture's tap plays "boom", if it is a button
  bool backRightAfterPicture = false;
  std::vector<OldFigure> figures;         // in the sprites' order
  std::vector<std::string> bindingOrder;  // figure objects, in the bindings' order
  std::vector<folio::Layer> sounds;       // in the page's order
  std::string introKey;
  int introChannel = 0;
  std::vector<std::string> eventOrder;  // every event name, in the page's order
};

folio::PageData oldFamilyPage(const OldFamilyPageData& data);

// Sound layers of these pages: loaded whole or streamed, started by a command only; and the
// intro narration, which plays once when the page is shown.
folio::Layer wholeSound(const std::string& key, const std::string& file, int channel);
folio::Layer streamedSound(const std::string& key, const std::string& file, int channel);
folio::Layer introNarration(const std::string& key, const std::string& file, int channel);

}  // namespace book
