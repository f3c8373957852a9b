#include "book/pages/family_pages_fr_ca.h"

#include <stdexcept>
#include <string>

#include "book/build.h"
#include "book/library/furniture.h"
#include "book/pages/pages.h"

namespace book::frca {

namespace {

constexpr int kCover = 1;
constexpr Family W = Family::Wind, S = Family::Strings, P = Family::Percussion;
constexpr Family kFamilies[] = {W, S, P};

// ---- The two languages ----------------------------------------------------------------------

constexpr double kTitleX = 927, kTitleWidth = 1036, kTitleHeight = 170;

folio::Layer title(const std::string& object, const std::string& file, double y) {
  return image(object,
               {.file = file, .width = kTitleWidth, .height = kTitleHeight, .x = kTitleX, .y = y});
}

LanguageData french() {
  return {.language = Language::French,
          .overview = 51,
          .bingo = 50,
          .wind = 47,
          .strings = 48,
          .percussion = 49,
          .tabs = {{W, {"vent_FrCA", "vent_frca.png"}},
                   {S, {"CORDA_FR", "corda_fr.png"}},
                   {P, {"percuss_ENFR", "percuss_enfr.png"}}},
          .bingoButton = {"joue_FR", "joue_fr.png"},
          .tabY = 1436,
          .bingoY = 1407,
          .lowerTitle = title("instruments_FRC", "instruments_frc.png", 1343),
          .topTitle = title("instruments_FR", "instruments_fr.png", 1343)};
}

// Everything 3 px higher than in French.
LanguageData catalan() {
  return {.language = Language::Catalan,
          .overview = 57,
          .bingo = 56,
          .wind = 53,
          .strings = 54,
          .percussion = 55,
          .tabs = {{W, {"vent_FrCA", "vent_frca.png"}},
                   {S, {"CORDA_ITCAPT", "corda_itcapt.png"}},
                   {P, {"PERCUSS_CA", "percuss_ca.png"}}},
          .bingoButton = {"juga_CA", "juga_ca.png"},
          .tabY = 1433,
          .bingoY = 1404,
          .lowerTitle = std::nullopt,
          .topTitle = title("instruments_FRC", "instruments_frc.png", 1340)};
}

// ---- The three families -------------------------------------------------------------------

FamilyData wind() {
  return {
      .family = W, .whiteBackground = true, .painting = familyPainting("sinviento", 2310, 1794)};
}

FamilyData strings() {
  return {.family = S,
          .whiteBackground = true,
          .painting = familyPainting("sincuerda", 2280, 1764),
          .tapActions = {{"14", "but_14_banjo"}},
          .streamedSounds = {"13"}};
}

// The bassoon's sound is loaded here too, though no tap plays it.
FamilyData percussion() {
  return {.family = P,
          .whiteBackground = false,  // the painting covers the page
          .painting = familyPainting("sinpercuss", 2286, 1771, {1026, 768}),
          .sounds = {"22", "18", "20", "24", "03", "17", "21", "23", "19"},
          // Its taps answer in number order, not in its bindings' order.
          .taps = {"17", "18", "19", "20", "21", "22", "23", "24"}};
}

// ---- The six pages --------------------------------------------------------------------------

std::vector<PageRow> rows() {
  return {
      {.number = 47,
       .language = Language::French,
       .family = W,
       .barWidth = 2341,
       .closeAction = "but_home",
       .tabActions = {{S, "but_gocordes"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gobingo",
       .marker = {589, 1394}},
      {.number = 48,
       .language = Language::French,
       .family = S,
       .barWidth = 2315,
       .closeAction = "but_home",
       .tabActions = {{W, "but_govent"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gobingo",
       .marker = {922, 1394}},
      {.number = 49,
       .language = Language::French,
       .family = P,
       .barWidth = 2335,
       .closeAction = "but_gohome",
       .tabActions = {{W, "but_govent"}, {S, "but_gocordes"}},
       .bingoAction = "but_gobingo",
       .marker = {1261, 1394}},
      {.number = 53,
       .language = Language::Catalan,
       .family = W,
       .barWidth = 2341,
       .closeAction = "but_home",
       .tabActions = {{S, "but_gocorda"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gobingo",
       .marker = {589, 1394}},
      {.number = 54,
       .language = Language::Catalan,
       .family = S,
       .barWidth = 2315,
       .closeAction = "but_home",
       .tabActions = {{W, "but_govent"}, {P, "but_gopercuss"}},
       .bingoAction = "but_gojuga",
       .marker = {925, 1394}},
      {.number = 55,
       .language = Language::Catalan,
       .family = P,
       .barWidth = 2335,
       .closeAction = "but_gohome",
       .tabActions = {{W, "but_govent"}, {S, "but_gocprda"}},
       .bingoAction = "but_gobingo",
       .marker = {1261, 1394}},
  };
}

// ---- The builder --------------------------------------------------------------------------

double tabX(Family family) {
  switch (family) {
    case Family::Wind:
      return 588;
    case Family::Strings:
      return 922;
    case Family::Percussion:
      return 1261;
  }
  throw std::logic_error("unknown instrument family");
}

const LanguageData::Picture& tabPicture(const LanguageData& lang, Family family) {
  for (const auto& [f, picture] : lang.tabs)
    if (f == family) return picture;
  throw std::logic_error("a language without a tab for a family");
}

folio::ImageLayer tabImage(const LanguageData& lang, Family family) {
  return {.file = tabPicture(lang, family).file,
          .width = 298,
          .height = 176,
          .x = tabX(family),
          .y = lang.tabY};
}

// A control with the page it leads to.
struct Control {
  folio::Layer layer;
  int target = 0;
};

int familyPage(const LanguageData& lang, Family family) {
  switch (family) {
    case Family::Wind:
      return lang.wind;
    case Family::Strings:
      return lang.strings;
    case Family::Percussion:
      return lang.percussion;
  }
  throw std::logic_error("unknown instrument family");
}

// The tab of another family: a button to that family's page of the same language.
Control tabButton(const PageRow& row, const LanguageData& lang, Family family) {
  for (const auto& [f, action] : row.tabActions)
    if (f == family)
      return {button(tabPicture(lang, family).object, action,
                     {.image = tabImage(lang, family), .taps = 1}),
              familyPage(lang, family)};
  throw std::logic_error("family page " + std::to_string(row.number) + " has no such tab");
}

// The page's own family tab: the same picture, taking no taps.
folio::Layer ownTab(const LanguageData& lang, Family family) {
  return image(tabPicture(lang, family).object, tabImage(lang, family));
}

Control bingoButton(const PageRow& row, const LanguageData& lang) {
  return {button(lang.bingoButton.object, row.bingoAction,
                 {.image = {.file = lang.bingoButton.file,
                            .width = 454,
                            .height = 234,
                            .x = 1768,
                            .y = lang.bingoY},
                  .taps = 1}),
          lang.bingo};
}

folio::EventCommand goTo(const Control& control) {
  return goToPage(control.layer.name, control.target);
}

}  // namespace

const LanguageData& languageData(Language language) {
  static const LanguageData fr = french(), ca = catalan();
  return language == Language::French ? fr : ca;
}

const FamilyData& familyData(Family family) {
  static const FamilyData w = wind(), s = strings(), p = percussion();
  switch (family) {
    case Family::Wind:
      return w;
    case Family::Strings:
      return s;
    case Family::Percussion:
      return p;
  }
  throw std::logic_error("unknown instrument family");
}

const std::vector<PageRow>& pageRows() {
  static const std::vector<PageRow> all = rows();
  return all;
}

folio::PageData familyPage(const PageRow& row) {
  const LanguageData& lang = languageData(row.language);
  const FamilyData& family = familyData(row.family);
  const Control close{closeButton(row.closeAction), kCover};
  const Control back{backButton("but_gotodos"), lang.overview};
  const Control bingo = bingoButton(row, lang);

  folio::PageData page{.number = row.number, .layers = {}, .events = {}};
  auto& layers = page.layers;
  if (family.whiteBackground) layers.push_back(whiteBackground());
  layers.push_back(family.painting);
  for (const auto& s : familySprites(family.family)) layers.push_back(familySpriteLayer(s));
  layers.push_back(close.layer);
  layers.push_back(blueBar(row.barWidth));
  layers.push_back(back.layer);
  if (lang.lowerTitle) layers.push_back(*lang.lowerTitle);
  for (Family f : kFamilies)
    layers.push_back(f == row.family ? ownTab(lang, f) : tabButton(row, lang, f).layer);
  layers.push_back(bingo.layer);
  layers.push_back(bingoMarker(row.marker));
  layers.push_back(lang.topTitle);
  const InstrumentOrder& sounds =
      family.sounds.empty() ? familySoundOrder(family.family) : family.sounds;
  for (auto n : sounds)
    layers.push_back(familyInstrumentSound(family.streamedSounds, instrument(n)));
  const InstrumentOrder& bindings = familyBindingOrder(family.family);
  for (auto n : bindings) {
    const Instrument& i = instrument(n);
    layers.push_back(binding(i.object, familyTapAction(family.tapActions, i), 1));
  }

  auto& events = page.events;
  events.push_back(goTo(close));
  for (auto n : family.taps.empty() ? bindings : family.taps)
    events.push_back(familyTapCommand(family.tapActions, instrument(n)));
  events.push_back(goTo(back));
  for (Family f : kFamilies)
    if (f != row.family) events.push_back(goTo(tabButton(row, lang, f)));
  events.push_back(goTo(bingo));
  return page;
}

}  // namespace book::frca

namespace book {

std::vector<folio::PageData> frenchCatalanFamilyPages() {
  std::vector<folio::PageData> pages;
  for (const auto& row : frca::pageRows()) pages.push_back(frca::familyPage(row));
  return pages;
}

}  // namespace book
