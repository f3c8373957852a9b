/*
 * Builds the fixed layers around the instruments, each with its size and place written in. Private
 * helpers hold what several layers share, such as the row of tabs, while the public functions
 * supply the names that differ by language or page. A tab takes its size and place from the same
 * constants and from tabX whether it is a button or a plain picture, so it stays put from page to
 * page. The functions keep no state.
 */
#include "book/library/furniture.h"

#include <stdexcept>
#include <string>

#include "book/build.h"

namespace book {

namespace {

constexpr double kTabY = 1433, kTabWidth = 298, kTabHeight = 176;

// The x of a tab's centre. At a width of 298 the tabs span 437 to 735, 771 to 1069 and 1110 to
// 1408, so the closest two are 36 pixels apart; a larger kTabWidth uses up that gap.
double tabX(Family family) {
  switch (family) {
    case Family::Wind:
      return 586;
    case Family::Strings:
      return 920;
    case Family::Percussion:
      return 1259;
  }
  throw std::logic_error("unknown instrument family");
}

folio::Layer tab(const std::string& object, const std::string& action, const std::string& file,
                 Family family) {
  return button(
      object, action,
      {.image =
           {.file = file, .width = kTabWidth, .height = kTabHeight, .x = tabX(family), .y = kTabY},
       .taps = 1});
}

folio::Layer bingoButton(const std::string& object, const std::string& action,
                         const std::string& file) {
  return button(
      object, action,
      {.image = {.file = file, .width = 454, .height = 234, .x = 1768, .y = 1404}, .taps = 1});
}

// Object and file are stored separately because the English names differ in case: "wind_b_EN" goes
// with "wind_b_en.png".
struct TabPicture {
  std::string object, file;
};

TabPicture spanishTabPictureOf(Family family) {
  switch (family) {
    case Family::Wind:
      return {"viento_b", "viento_b.png"};
    case Family::Strings:
      return {"cuerda_b", "cuerda_b.png"};
    case Family::Percussion:
      return {"percus_b", "percus_b.png"};
  }
  throw std::logic_error("unknown instrument family");
}

TabPicture englishTabPictureOf(Family family) {
  switch (family) {
    case Family::Wind:
      return {"wind_b_EN", "wind_b_en.png"};
    case Family::Strings:
      return {"string_b_EN", "string_b_en.png"};
    case Family::Percussion:
      return {"percuss_b_EN", "percuss_b_en.png"};
  }
  throw std::logic_error("unknown instrument family");
}

folio::Layer tabPicture(const TabPicture& picture, Family family) {
  return image(picture.object, {.file = picture.file,
                                .width = kTabWidth,
                                .height = kTabHeight,
                                .x = tabX(family),
                                .y = kTabY});
}

}  // namespace

folio::Layer backButton(const std::string& action) {
  return button(
      "plkb_back", action,
      {.image = {.file = "plkb_back.png", .width = 196, .height = 150, .x = 153, .y = 1425},
       .taps = 1});
}

folio::Layer closeButton(const std::string& action) {
  return button(
      "plkb_close", action,
      {.image = {.file = "plkb_close.png", .width = 182, .height = 154, .x = 1942, .y = 106},
       .taps = 1});
}

folio::Layer spanishTabPicture(Family family) {
  return tabPicture(spanishTabPictureOf(family), family);
}

folio::Layer englishTabPicture(Family family) {
  return tabPicture(englishTabPictureOf(family), family);
}

folio::Layer whiteBackground() {
  return rect(
      "backwhite",
      {.x = 1025, .y = 768, .width = 2229, .height = 1713, .fill = {1, 1, 1, 1}, .alpha = 1});
}

// The bar stays centred on x 1011 whatever its width, so a wider one grows to both sides: 2343
// runs from -160.5 to 2182.5. In height it covers y 1283 to 1559, which takes in the tabs at 1345
// to 1521.
folio::Layer blueBar(double width) {
  return image("barramenuazul",
               {.file = "barramenuazul.png", .width = width, .height = 276, .x = 1011, .y = 1421});
}

// Sits 3 pixels left of and 9 above the bingo button's centre at 1768,1404, so if that button
// moves, this place has to follow.
folio::Layer bingoMarker() {
  return bingoMarker({1765, 1395});
}

folio::Layer bingoMarker(folio::Point centre) {
  return image("bingo_on",
               {.file = "bingo_on.png", .width = 48, .height = 48, .x = centre.x, .y = centre.y});
}

folio::Layer spanishTitle() {
  return image("FAMILIAS_DE",
               {.file = "familias_de.png", .width = 1050, .height = 136, .x = 920, .y = 1327});
}

folio::Layer englishTitle() {
  return image("INSTRUMENTS_cop",
               {.file = "instruments_cop.png", .width = 1074, .height = 164, .x = 920, .y = 1334});
}

folio::Layer spanishTab(Family family, SpanishTabForm form) {
  // The actions are written out whole because they follow no single pattern: "f_go_percuss" has an
  // underscore that "f_goviento" lacks.
  const bool but = form == SpanishTabForm::ButGo;
  switch (family) {
    case Family::Wind:
      return tab("viento_b", but ? "but_goviento" : "f_goviento", "viento_b.png", family);
    case Family::Strings:
      return tab("cuerda_b", but ? "but_gocuerda" : "f_gocuerda", "cuerda_b.png", family);
    case Family::Percussion:
      return tab("percus_b", but ? "but_gopercuss" : "f_go_percuss", "percus_b.png", family);
  }
  throw std::logic_error("unknown instrument family");
}

folio::Layer englishTab(Family family) {
  switch (family) {
    case Family::Wind:
      return tab("wind_b_EN", "but_gowind", "wind_b_en.png", family);
    case Family::Strings:
      return tab("string_b_EN", "but_gostring", "string_b_en.png", family);
    case Family::Percussion:
      return tab("percuss_b_EN", "but_gopercuss", "percuss_b_en.png", family);
  }
  throw std::logic_error("unknown instrument family");
}

// The capital G is part of the event name, unlike in the English "but_gobingo"; the page's command
// must spell it the same way.
folio::Layer spanishBingoButton() {
  return spanishBingoButton("but_Go_bingo");
}

folio::Layer spanishBingoButton(const std::string& action) {
  return bingoButton("bingo", action, "bingo.png");
}

folio::Layer englishBingoButton() {
  return bingoButton("play_bingo", "but_gobingo", "play_bingo.png");
}

// This and the next three differ from one another only in action and choice of button; picture and
// place stay in backButton and closeButton, so a change there reaches all of them.
folio::Layer bingoBackButton() {
  return backButton("but_BACKTODOS");
}
folio::Layer overviewBackButton() {
  return backButton("but_gonuevacove");
}
folio::Layer bingoCloseButton() {
  return closeButton("but_CLOSEHOME");
}
folio::Layer homeCloseButton() {
  return closeButton("but_gohome");
}

}  // namespace book
