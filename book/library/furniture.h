// The furniture of the new-edition pages around their instruments: white background, blue menu
// bar with back button, family tabs and bingo button, title, marker and close buttons. Each
// button raises the event named as its layer; where it leads is the page's own command.
#pragma once

#include "book/library/instruments.h"
#include "folio/page_data.h"

namespace book {

// The bars differ in width alone, one per page.
inline constexpr double kBingoBarWidth = 2343;  // Spanish bingo page
inline constexpr double kSpanishOverviewBarWidth = 2311;
inline constexpr double kEnglishOverviewBarWidth = 2337;

folio::Layer whiteBackground();      // "backwhite_vector_"
folio::Layer blueBar(double width);  // "barramenuazul_image_"
folio::Layer bingoMarker();          // "bingo_on_image_", over the bingo button
folio::Layer spanishTitle();         // "FAMILIAS_DE_image_"
folio::Layer englishTitle();         // "INSTRUMENTS_cop_image_"

// The Spanish tabs come in two forms that differ only in their layer name and event:
// "viento_b_button_but_goviento" and "viento_b_button_f_goviento", and so on.
enum class SpanishTabForm { ButGo, FGo };
folio::Layer spanishTab(Family family, SpanishTabForm form);
folio::Layer englishTab(Family family);  // "wind_b_EN_button_but_gowind", ...

folio::Layer spanishBingoButton();  // "bingo_button_but_Go_bingo"
folio::Layer englishBingoButton();  // "play_bingo_button_but_gobingo"

folio::Layer bingoBackButton();     // "plkb_back_button_but_BACKTODOS"
folio::Layer overviewBackButton();  // "plkb_back_button_but_gonuevacove"
folio::Layer bingoCloseButton();    // "plkb_close_button_but_CLOSEHOME"
folio::Layer homeCloseButton();     // "plkb_close_button_but_gohome"

}  // namespace book
