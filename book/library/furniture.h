// The furniture of the new-edition pages around their instruments: white background, blue menu
// bar with back button, family tabs and bingo button, title, marker and close buttons. Each
// button raises the event named as its layer; where it leads is the page's own command.
#pragma once

#include <string>

#include "book/library/instruments.h"
#include "folio/page_data.h"

namespace book {

// The bars differ in width alone, one per page.
inline constexpr double kBingoBarWidth = 2343;  // Spanish bingo page
inline constexpr double kSpanishOverviewBarWidth = 2311;
inline constexpr double kEnglishOverviewBarWidth = 2337;

folio::Layer whiteBackground();                 // "backwhite_vector_"
folio::Layer blueBar(double width);             // "barramenuazul_image_"
folio::Layer bingoMarker();                     // "bingo_on_image_", over the bingo button
folio::Layer bingoMarker(folio::Point centre);  // the same marker elsewhere (over a family tab)
folio::Layer spanishTitle();                    // "FAMILIAS_DE_image_"
folio::Layer englishTitle();                    // "INSTRUMENTS_cop_image_"

// The Spanish tabs come in two forms that differ only in their layer name and event:
// "viento_b_button_but_goviento" and "viento_b_button_f_goviento", and so on.
enum class SpanishTabForm { ButGo, FGo };
folio::Layer spanishTab(Family family, SpanishTabForm form);
folio::Layer englishTab(Family family);  // "wind_b_EN_button_but_gowind", ...
// A family page's own family tab: the tab's picture in its place, taking no taps.
folio::Layer spanishTabPicture(Family family);  // "viento_b_image_", ...
folio::Layer englishTabPicture(Family family);  // "wind_b_EN_image_", ...

folio::Layer spanishBingoButton();  // "bingo_button_but_Go_bingo"
// Pages name their bingo, back and close buttons each in their own way:
// "bingo_button_<action>", "plkb_back_button_<action>", "plkb_close_button_<action>".
folio::Layer spanishBingoButton(const std::string& action);
folio::Layer backButton(const std::string& action);
folio::Layer closeButton(const std::string& action);
folio::Layer englishBingoButton();  // "play_bingo_button_but_gobingo"

folio::Layer bingoBackButton();     // "plkb_back_button_but_BACKTODOS"
folio::Layer overviewBackButton();  // "plkb_back_button_but_gonuevacove"
folio::Layer bingoCloseButton();    // "plkb_close_button_but_CLOSEHOME"
folio::Layer homeCloseButton();     // "plkb_close_button_but_gohome"

}  // namespace book
