// The sound bingo pages: the 24 instruments on one page under the rules popup. A tap on an
// instrument plays it, fades every other card out and flies its own card in; a tap on a card
// fades it out. One page built from a table of language data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/library/instruments.h"
#include "folio/page_data.h"

namespace book {

struct BingoLanguage {
  std::string code;  // "ES", "EN", ...; also names the page's rules popup
  int page = 0;
  double cardScale = 0;  // of the parked cards
  // The page's own copies of a few sprites, each differing from the library's in one value.
  struct SpriteChange {
    std::string number;
    std::optional<int> idleLoops{};
    std::optional<double> idleMs{};
    std::optional<int> tapCount{};
  };
  std::vector<SpriteChange> spriteChanges;
  // The recorder and the flute start their card's flight after the action event that fades the
  // other cards, or before it as the bassoon and the trumpet do; all in the same frame.
  bool recorderFliesLast = true;
  // From the close button to the title, with the play button among them, in building order.
  std::vector<folio::Layer> furniture;
  InstrumentOrder bindingOrder;
  // Where the bar's buttons lead, by the button's event.
  struct Route {
    std::string event;
    int page = 0;
  };
  std::vector<Route> routes;
  // Every event of the page, once, in the page's order.
  std::vector<std::string> eventOrder;
};

// ES (22), EN (33), IT (38), PT (44), FR (50), CA (56).
const std::vector<BingoLanguage>& bingoLanguages();

// "page_audio_BingoSounds": the opening sound of every bingo page.
folio::Layer bingoOpeningSound();

folio::PageData bingoPage(const BingoLanguage& language);
std::vector<folio::PageData> bingoPages();

}  // namespace book
