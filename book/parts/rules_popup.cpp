/*
 * Turns one table row per language into the popup's layers and commands. A page fetches its row
 * with rulesPopup and hands it to the other functions; piece translates the row's keys into layers
 * and object names, once in layer order and once in group order. A second table, shared by the
 * languages, holds the places of the flags and the pages they lead to. Commands take their names
 * from layers built by the same helpers as the visible ones, so event and button cannot drift
 * apart. Unknown language codes throw std::out_of_range.
 */
#include "book/parts/rules_popup.h"

#include <stdexcept>
#include <utility>

#include "book/build.h"

namespace book {

namespace {

constexpr double kFlagY = 144;
// The selected flag takes the same centre as a plain one and so reaches 14 further on each side.
// With centres 170 apart, 170 - 84 - 70 leaves 16 between it and its neighbour.
constexpr double kFlagSize = 140, kSelectedSize = 168;
// The members' bounds run from 14,15 to 2033,1521 on every page: the group stands at their
// centre, and the tweens only fade it.
constexpr folio::Point kGroupCentre{1023.5, 768};

// A flag's data that do not depend on the page showing it: its code in capitals, its plain
// picture, the x of its centre and the bingo page it leads to.
struct Flag {
  std::string language, file;
  double x = 0;
  int page = 0;
};

// Left to right along the top of the picture.
const std::vector<Flag>& flags() {
  static const std::vector<Flag> all = {
      {"EN", "id_en.png", 593, 33},  {"ES", "id_es.png", 763, 22},  {"CA", "id_ca.png", 933, 56},
      {"PT", "id_pt.png", 1102, 44}, {"FR", "id_fr.png", 1273, 50}, {"IT", "id_it.png", 1442, 38},
  };
  // The list is static, so the references that flag hands out stay valid after the call.
  return all;
}

// Codes must match exactly: "ES" is found, "es" throws.
const Flag& flag(const std::string& language) {
  for (const auto& f : flags())
    if (f.language == language) return f;
  throw std::out_of_range("no flag of the language \"" + language + "\"");
}

// Changes only the letters A to Z and leaves other characters alone, whatever the locale. It turns
// a code such as "EN" into the "en" of the object name "id_en".
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A row lists only the five other languages, so asking for the popup's own one throws. The
// reference points into the popup and lives no longer than it does.
const std::string& flagAction(const RulesPopup& popup, const std::string& language) {
  for (const auto& [code, action] : popup.flagActions)
    if (code == language) return action;
  throw std::out_of_range("the " + popup.language + " rules popup has no " + language + " flag");
}

// The object name is derived from the code, but the action has to come from the row, since its
// spelling varies: the English flag is "but_goreglasEN" on the Spanish page and "but_goreglas_EN"
// on the Italian one.
folio::Layer flagButton(const RulesPopup& popup, const std::string& language) {
  const Flag& f = flag(language);
  return button("id_" + lower(language), flagAction(popup, language),
                {.image = {.file = f.file,
                           .width = kFlagSize,
                           .height = kFlagSize,
                           .x = f.x,
                           .y = kFlagY,
                           .alpha = 1},
                 .taps = 1});
}

// Takes no popup because the button is the same in the six languages; rulesCloseCommand relies on
// that too.
folio::Layer closeButton() {
  return button(
      "close_reglas", "but_close_regla",
      {.image = {.file = "close_reglas.png", .width = 182, .height = 154, .x = 1942, .y = 106},
       .taps = 1});
}

// The layer of one piece and the object it makes.
std::pair<folio::Layer, std::string> piece(const RulesPopup& popup, const std::string& key) {
  // The two fixed keys are tested first, as neither is a language code.
  if (key == "rules")
    return {button(popup.picture.object, popup.picture.action,
                   {.image = {.file = popup.picture.file,
                              .width = 2016,
                              .height = 1506,
                              .x = 1022,
                              .y = 768,
                              .alpha = 1},
                    .taps = 1}),
            popup.picture.object};
  if (key == "close") return {closeButton(), "close_reglas"};
  // This test must come before the flag buttons: the popup's own language has no action in its
  // row, and flagButton would throw. For the Spanish popup, "ES" gives the image "id_es_SELECT"
  // while "EN" falls through to the button "id_en".
  if (key == popup.language)
    return {image(popup.selected.object, {.file = popup.selected.file,
                                          .width = kSelectedSize,
                                          .height = kSelectedSize,
                                          .x = flag(key).x,
                                          .y = kFlagY,
                                          .alpha = 1}),
            popup.selected.object};
  // An unknown key also ends up here and throws in flag.
  return {flagButton(popup, key), "id_" + lower(key)};
}

// The centre follows from the pieces: the picture gives the left edge, 1022 - 1008 = 14, and the
// close button the right one, 1942 + 91 = 2033. If either moves or changes size, kGroupCentre must
// follow, or the fade would also shift the group.
folio::Layer fade(const std::string& tweenName, double alpha) {
  return tween("gp_reglas", tweenName,
               {.x = kGroupCentre.x,
                .y = kGroupCentre.y,
                .alpha = alpha,
                .rotation = 0,
                .xScale = 1,
                .yScale = 1,
                .duration = 1,
                .delay = 0.1,
                .repeat = 1,
                .reflect = false,
                .paused = true});
}

folio::GotoPage go(int page) {
  return {.page = page, .effect = "", .delayMs = 0, .timeMs = 0};
}

// Each row names the same eight keys in layerOrder and in memberOrder. A key left out of
// memberOrder would still give a layer, but one outside the group that stays when the popup fades.
// The uneven spelling of the actions goes unchanged into layer and event names, so capitals and
// underscores matter.
std::vector<RulesPopup> table() {
  return {
      {.language = "ES",
       .picture = {"regla_ES", "but_fondo_close", "p22/regla_es.png"},
       .selected = {"id_es_SELECT", "p22/id_es_select.png"},
       .play = {"bingo", "but_appreglas", "bingo.png", {1768, 1404}},
       .flagActions = {{"EN", "but_goreglasEN"},
                       {"CA", "but_goreglasCA"},
                       {"PT", "but_goreglasPT"},
                       {"FR", "but_goreglasFR"},
                       {"IT", "but_goreglasIT"}},
       .layerOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .memberOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .appearTweenFirst = true},
      {.language = "EN",
       .picture = {"reglas_EN", "but_cerrar_fond", "p33/reglas_en.png"},
       .selected = {"id_en_SELECT", "p33/id_en_select.png"},
       .play = {"play_bingo", "but_appreglas", "play_bingo.png", {1768, 1404}},
       .flagActions = {{"ES", "but_goReglasES"},
                       {"CA", "but_goreglasCA"},
                       {"PT", "but_goreglasPT"},
                       {"FR", "but_goreglasFR"},
                       {"IT", "but_goreglasIT"}},
       // The selected flag is built before the Spanish one but lies over it in the group.
       .layerOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .memberOrder = {"rules", "ES", "EN", "CA", "PT", "FR", "IT", "close"},
       .appearTweenFirst = false},
      {.language = "IT",
       .picture = {"reglas_IT", "but_fondo_chiud", "p38/reglas_it.png"},
       .selected = {"id_it_SELECTED", "p38/id_it_selected.png"},
       .play = {"GIOCA_BINGO", "but_appreglas_I", "gioca_bingo.png", {1768, 1406}},
       .flagActions = {{"EN", "but_goreglas_EN"},
                       {"ES", "but_goReglasES"},
                       {"CA", "but_goreglasCA"},
                       {"PT", "but_goreglasPT"},
                       {"FR", "but_goreglasFR"}},
       .layerOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .memberOrder = {"rules", "IT", "EN", "ES", "CA", "PT", "FR", "close"},
       .appearTweenFirst = false},
      {.language = "PT",
       .picture = {"REGLAS_PT", "but_cerrarfondo", "p44/reglas_pt.png"},
       .selected = {"id_pt_SELECTED", "p44/id_pt_selected.png"},
       .play = {"joga_PT", "but_goAPPreglas", "joga_pt.png", {1765, 1407}},
       .flagActions = {{"EN", "but_goreglas_EN"},
                       {"ES", "but_goReglasES"},
                       {"CA", "but_goreglasCA"},
                       {"FR", "but_goreglasFR"},
                       {"IT", "but_GOREGLAS_IT"}},
       .layerOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .memberOrder = {"rules", "IT", "PT", "EN", "ES", "CA", "FR", "close"},
       .appearTweenFirst = false},
      {.language = "FR",
       .picture = {"regla_FR", "but_fondocerrar", "p50/regla_fr.png"},
       .selected = {"id_fr_SELECTED", "p50/id_fr_selected.png"},
       .play = {"joue_FR", "but_APPreglas", "joue_fr.png", {1768, 1407}},
       .flagActions = {{"EN", "but_goreglas_EN"},
                       {"ES", "but_goReglasES"},
                       {"CA", "but_goreglasCA"},
                       {"PT", "but_goreglasPT"},
                       {"IT", "but_goreglasIT"}},
       .layerOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .memberOrder = {"rules", "IT", "FR", "EN", "ES", "CA", "PT", "close"},
       .appearTweenFirst = false},
      {.language = "CA",
       .picture = {"reglas_CA", "but_closefondo", "p56/reglas_ca.png"},
       .selected = {"id_ca_SELECTED", "p56/id_ca_selected.png"},
       .play = {"juga_CA", "but_appreglas", "juga_ca.png", {1768, 1404}},
       .flagActions = {{"EN", "but_goreglas_EN"},
                       {"ES", "but_goReglasES"},
                       {"PT", "but_goreglasPT"},
                       {"FR", "but_goreglasFR"},
                       {"IT", "but_goreglasIT"}},
       .layerOrder = {"rules", "EN", "ES", "CA", "PT", "FR", "IT", "close"},
       .memberOrder = {"rules", "IT", "CA", "EN", "ES", "PT", "FR", "close"},
       .appearTweenFirst = false},
  };
}

}  // namespace

// The table is built on the first call and kept, so pages may hold on to the reference.
const RulesPopup& rulesPopup(const std::string& language) {
  static const std::vector<RulesPopup> all = table();
  for (const auto& p : all)
    if (p.language == language) return p;
  throw std::out_of_range("no rules popup in the language \"" + language + "\"");
}

// Works for all six languages, the page's own included, because it reads the shared flag table and
// not a row: "ES" gives 22.
int bingoPageOf(const std::string& language) {
  return flag(language).page;
}

// Builds the layers afresh on each call. They must be placed on the page along with the group,
// which knows its members by name only.
std::vector<folio::Layer> rulesPopupPieces(const RulesPopup& popup) {
  std::vector<folio::Layer> layers;
  for (const auto& key : popup.layerOrder) layers.push_back(piece(popup, key).first);
  return layers;
}

folio::Layer rulesPopupGroup(const RulesPopup& popup) {
  std::vector<std::string> members;
  // Only the object name is kept here; the layer built with it is dropped.
  for (const auto& key : popup.memberOrder) members.push_back(piece(popup, key).second);
  return group("gp_reglas", std::move(members));
}

std::vector<folio::Layer> rulesPopupTweens(const RulesPopup& popup) {
  // The play, close and picture commands repeat these two tween names as literals, so a renamed
  // tween has to be renamed there as well.
  folio::Layer appear = fade("app_reglas", 1), disappear = fade("disapp_reglas", 0);
  if (popup.appearTweenFirst) return {appear, disappear};
  return {disappear, appear};
}

// The centre comes from the row because it differs by a few pixels, such as 1765, 1407 in
// Portuguese against 1768, 1404 in Spanish.
folio::Layer rulesPlayButton(const RulesPopup& popup) {
  return button(popup.play.object, popup.play.action,
                {.image = {.file = popup.play.file,
                           .width = 454,
                           .height = 234,
                           .x = popup.play.centre.x,
                           .y = popup.play.centre.y,
                           .alpha = 1},
                 .taps = 1});
}

// Builds the button just to read its name, so the command follows any change to the row's object
// or action.
folio::EventCommand rulesPlayCommand(const RulesPopup& popup) {
  return {.name = rulesPlayButton(popup).name, .actions = {folio::PlayAnimation{"app_reglas"}}};
}

folio::EventCommand rulesCloseCommand() {
  return {.name = closeButton().name, .actions = {folio::PlayAnimation{"disapp_reglas"}}};
}

// A tap anywhere on the picture closes the popup, with the same tween as the close button.
folio::EventCommand rulesPictureCommand(const RulesPopup& popup) {
  return {.name = piece(popup, "rules").first.name,
          .actions = {folio::PlayAnimation{"disapp_reglas"}}};
}

// The language must differ from the popup's own, or flagAction throws. On the Spanish page "FR"
// gives the event "id_fr_button_but_goreglasFR" and a change to page 50.
folio::EventCommand rulesFlagCommand(const RulesPopup& popup, const std::string& language) {
  return {.name = flagButton(popup, language).name, .actions = {go(bingoPageOf(language))}};
}

}  // namespace book
