// The six start pages of the new edition: one page built from a table of language data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "book/parts/parents_box.h"
#include "folio/page_data.h"

namespace book {

// The parts of a start page; each language lists them in its own building order.
enum class StartRole {
  Background,
  Close,
  Picture1,
  Picture2,
  NewEdition,
  OldEdition,
  GetCards,
  AdultsText,
  Orange,
  Music,
  Click,
  BoxGroup,
  HideTimer,
  BoxFadeIn,
  Swing,
  BoxHide,
  GetCardsPulse,
};

struct StartLanguage {
  std::string code;  // as on the cover's flags: "ES", "EN", ...
  int page = 0;
  int overview = 0;             // the new-edition button's target
  std::string newEditionClick;  // timer name of its click
  struct OldEdition {
    int page = 0;
    std::string click;  // timer name of its click
  };
  std::optional<OldEdition> oldEdition;  // only where the old edition exists
  std::string background;
  std::string backgroundFile;
  std::string getCards;  // the button that opens the parents' box
  std::string getCardsAction;
  std::string getCardsFile;
  folio::Point getCardsCentre;
  std::string getCardsPulse;  // tween name
  double swingDuration = 0;   // seconds, of the new-edition button's swing
  ParentsBoxData box;
  std::vector<StartRole> order;  // building order, bottom first
};

// ES, EN, IT, PT, FR, CA.
const std::vector<StartLanguage>& startLanguages();

folio::PageData startPage(const StartLanguage& language);

}  // namespace book
