// The bingo pages 22 (ES), 33 (EN), 38 (IT), 44 (PT), 50 (FR) and 56 (CA) as data.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/library/instruments.h"

namespace {

// Checks the page data that book::pages() returns for six pages of the book that share one layout.
// Helpers look up layers and events by name or place, and the tests compare them with tables
// written out by hand. Pages 22 and 33 have tables of their own, while the four later pages are
// checked against page 33 plus the places where they differ. Layers and events are tied by name: a
// button raises the event that bears its layer's name, so a renamed layer must be renamed in both
// tables. The instrument tests compare each page with book::instruments(), the shared source of
// object names, sounds, cards and sprites.
const int kBingoPages[] = {22, 33, 38, 44, 50, 56};

// Pages are numbered from 1 and the vector from 0, so page 22 is all[21]. The static vector is
// built on the first call and kept for the rest of the run, which keeps the returned references
// valid across tests. A number outside the book makes at() throw, page 0 included, since -1 turns
// into a huge index.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// Splits ButtonLayer by its variant into two kinds, so tap areas bound to another object are
// counted apart from buttons with an image of their own.
std::string kindOf(const folio::Layer& l) {
  if (const auto* b = std::get_if<folio::ButtonLayer>(&l.data))
    return b->variant == folio::ButtonLayer::Variant::Binding ? "binding" : "button";
  // The numbers are the positions of the alternatives in the type of Layer::data, so reordering
  // that variant changes the labels here without a compile error. Buttons have already returned
  // above. An alternative without a case becomes "other", which the expected counts do not
  // contain, so it fails the comparison.
  switch (l.data.index()) {
    case 0:
      return "image";
    case 1:
      return "vector";
    case 3:
      return "spritesheet";
    case 4:
      return "audio";
    case 5:
      return "anim";
    case 6:
      return "group";
    default:
      return "other";
  }
}

// Position in the page's list, page_common being 1.
const folio::Layer& at(const folio::PageData& p, std::size_t position) {
  // The list leaves out page_common, so place 2 is layers[0] and place 143 is layers[141]. Places
  // 0 and 1 wrap around to a huge index, and at() throws.
  return p.layers.at(position - 2);
}

// Returns the first layer with this name, which is enough because LayersByKindAndPlace checks that
// names do not repeat. A missing name throws, so the test fails with the page and the name in its
// message instead of reading a wrong layer.
const folio::Layer& layer(const folio::PageData& p, const std::string& name) {
  for (const auto& l : p.layers)
    if (l.name == name) return l;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no layer " + name);
}

// The event counterpart of layer(), with the same rule: the first match, or an exception that
// names the page and the event.
const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

// "id_es_SELECT" of "id_es_SELECT_image_", "regla_ES" of "regla_ES_button_but_fondo_close".
std::string objectOf(const std::string& layerName) {
  // The image suffix is tried first, then the button suffix. A name with neither comes back whole,
  // because substr takes npos as "to the end".
  const auto image = layerName.find("_image_");
  return layerName.substr(0, image != std::string::npos ? image : layerName.find("_button_"));
}

// Unlike event(), this does not throw: a missing name gives p.events.size(), one past the last
// index. Callers compare the result with the size, so one missing event is reported and the loop
// goes on to the next.
std::size_t eventIndex(const folio::PageData& p, const std::string& name) {
  for (std::size_t i = 0; i < p.events.size(); ++i)
    if (p.events[i].name == name) return i;
  return p.events.size();
}

// Counts first, then places. The counts add up to the size, 1 + 24 + 37 + 24 + 4 + 25 + 1 + 26 =
// 142, and the fifth image of page 50 makes it 143.
TEST(BingoPages, LayersByKindAndPlace) {
  for (int n : kBingoPages) {
    // The French page alone has a second title image.
    const std::size_t size = n == 50 ? 143 : 142;  // and page_common
    const int images = n == 50 ? 5 : 4;
    const auto& p = page(n);
    // ASSERT rather than EXPECT: with a wrong size the places below would be shifted or out of
    // range, so the test stops here.
    ASSERT_EQ(p.layers.size(), size) << n;
    std::map<std::string, int> kinds;
    std::set<std::string> names;
    for (const auto& l : p.layers) {
      ++kinds[kindOf(l)];
      names.insert(l.name);
    }
    // A repeated name would shrink the set below the size. Unique names matter because layer() and
    // the events find their layer by name alone.
    EXPECT_EQ(names.size(), size) << n;
    // The maps must match as a whole, so an unexpected kind fails as well as a wrong count. The 37
    // buttons are the 24 cards at places 27 to 50 and 13 controls: close, back, the bingo button,
    // three families, the popup's panel, five flags and the popup's close button.
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"vector", 1},
                                                 {"spritesheet", 24},
                                                 {"button", 37},
                                                 {"binding", 24},
                                                 {"image", images},
                                                 {"audio", 25},
                                                 {"group", 1},
                                                 {"anim", 26}}))
        << n;
  }
  // Samples of the order on pages 22 and 33, taken mainly at the ends of each run of layers and
  // where the two pages part. In these rows they part at places 54 to 62, at 98, and at 142 and
  // 143, where the two fades are swapped.
  const struct {
    std::size_t place;
    const char* es;
    const char* en;
  } places[] = {
      {2, "backwhite_vector_", "backwhite_vector_"},
      {11, "n_violin_spritesheet_", "n_violin_spritesheet_"},
      {12, "n_tuba_spritesheet_", "n_tuba_spritesheet_"},
      {27, "card01_recorder_button_close_01", "card01_recorder_button_close_01"},
      {36, "CARD10_VIOLIN_button_close_violin", "CARD10_VIOLIN_button_close_violin"},
      {50, "CARD24_MARACAS_button_close_24", "CARD24_MARACAS_button_close_24"},
      {51, "plkb_close_button_but_CLOSEHOME", "plkb_close_button_but_CLOSEHOME"},
      {52, "barramenuazul_image_", "barramenuazul_image_"},
      {53, "plkb_back_button_but_BACKTODOS", "plkb_back_button_but_BACKTODOS"},
      {54, "bingo_button_but_appreglas", "play_bingo_button_but_appreglas"},
      {55, "bingo_on_image_", "string_b_EN_button_but_gostring"},
      {56, "viento_b_button_but_goviento", "percuss_b_EN_button_but_gopercus"},
      {57, "cuerda_b_button_but_gocuerda", "wind_b_EN_button_but_gowind"},
      {58, "percus_b_button_but_gopercuss", "bingo_on_image_"},
      {59, "FAMILIAS_DE_image_", "INSTRUMENTS_cop_image_"},
      {60, "regla_ES_button_but_fondo_close", "reglas_EN_button_but_cerrar_fond"},
      {61, "id_en_button_but_goreglasEN", "id_en_SELECT_image_"},
      {62, "id_es_SELECT_image_", "id_es_button_but_goReglasES"},
      {66, "id_it_button_but_goreglasIT", "id_it_button_but_goreglasIT"},
      {67, "close_reglas_button_but_close_regla", "close_reglas_button_but_close_regla"},
      {68, "page_audio_fagot", "page_audio_fagot"},
      {91, "page_audio_timpani10", "page_audio_timpani10"},
      {92, "page_audio_BingoSounds", "page_audio_BingoSounds"},
      {93, "page_group_gp_reglas", "page_group_gp_reglas"},
      {97, "n_flauto_tr_button_but_02flute_tr", "n_flauto_tr_button_but_02flute_tr"},
      {98, "n_guitarsblues_button_but_09guitarsblues", "n_tuba_button_but_07tuba"},
      {117, "n_maracas_button_but_24maracas", "n_maracas_button_but_24maracas"},
      {118, "card01_recorder_anim_round_01", "card01_recorder_anim_round_01"},
      {120, "CARD24_MARACAS_anim_round_24", "CARD24_MARACAS_anim_round_24"},
      {141, "CARD19_UDU_anim_round_19", "CARD19_UDU_anim_round_19"},
      {142, "gp_reglas_anim_app_reglas", "gp_reglas_anim_disapp_reglas"},
      {143, "gp_reglas_anim_disapp_reglas", "gp_reglas_anim_app_reglas"},
  };
  for (const auto& c : places) {
    EXPECT_EQ(at(page(22), c.place).name, c.es) << c.place;
    EXPECT_EQ(at(page(33), c.place).name, c.en) << c.place;
  }
  // The later pages share the English lists of sprites, cards, sounds, bindings and flights; the
  // bar and the popup are their own, and the French page's extra title moves the rest one on.
  const struct {
    // Only places that are special to a page or mark the edge of a run are listed; the loop after
    // the table covers the shared rest. On page 50 the second title stands at 54, so the sounds
    // start at 69 instead of 68.
    int page;
    std::size_t place;
    const char* name;
  } later[] = {
      {38, 12, "n_tuba_spritesheet_"},
      {38, 54, "GIOCA_BINGO_button_but_appreglas_I"},
      {38, 55, "bingo_on_image_"},
      {38, 56, "FIATO_IT_copia_button_but_gofiato"},
      {38, 59, "STRUMENTI_IT_image_"},
      {38, 60, "reglas_IT_button_but_fondo_chiud"},
      {38, 61, "id_en_button_but_goreglas_EN"},
      {38, 65, "id_fr_button_but_goreglasFR"},
      {38, 66, "id_it_SELECTED_image_"},
      {38, 67, "close_reglas_button_but_close_regla"},
      {38, 93, "page_group_gp_reglas"},
      {38, 98, "n_tuba_button_but_07tuba"},
      {38, 142, "gp_reglas_anim_disapp_reglas"},
      {38, 143, "gp_reglas_anim_app_reglas"},
      {44, 54, "PERCUSS_PT_button_but_gopercuss"},
      {44, 55, "CORDA_ITCAPT_button_but_gocorda"},
      {44, 56, "vent_PTCA_button_but_govent"},
      {44, 57, "joga_PT_button_but_goAPPreglas"},
      {44, 58, "bingo_on_image_"},
      {44, 59, "STRUMENTIpt_image_"},
      {44, 60, "REGLAS_PT_button_but_cerrarfondo"},
      {44, 64, "id_pt_SELECTED_image_"},
      {44, 66, "id_it_button_but_GOREGLAS_IT"},
      {44, 143, "gp_reglas_anim_app_reglas"},
      {50, 53, "plkb_back_button_but_BACKTODOS"},
      {50, 54, "instruments_FRC_image_"},
      {50, 55, "vent_FrCA_button_but_govent"},
      {50, 56, "CORDA_FR_button_but_gocorrdes"},
      {50, 57, "percuss_ENFR_button_but_gopercuss"},
      {50, 58, "joue_FR_button_but_APPreglas"},
      {50, 59, "bingo_on_image_"},
      {50, 60, "instruments_FR_image_"},
      {50, 61, "regla_FR_button_but_fondocerrar"},
      {50, 66, "id_fr_SELECTED_image_"},
      {50, 67, "id_it_button_but_goreglasIT"},
      {50, 68, "close_reglas_button_but_close_regla"},
      {50, 69, "page_audio_fagot"},
      {50, 93, "page_audio_BingoSounds"},
      {50, 94, "page_group_gp_reglas"},
      {50, 95, "n_recorder_button_but_01recorder"},
      {50, 119, "card01_recorder_anim_round_01"},
      {50, 142, "CARD19_UDU_anim_round_19"},
      {50, 143, "gp_reglas_anim_disapp_reglas"},
      {50, 144, "gp_reglas_anim_app_reglas"},
      {56, 54, "vent_FrCA_button_but_govent"},
      {56, 55, "CORDA_ITCAPT_button_but_gocorda"},
      {56, 56, "PERCUSS_CA_button_but_gopercuss"},
      {56, 57, "juga_CA_button_but_appreglas"},
      {56, 58, "bingo_on_image_"},
      {56, 59, "instruments_FRC_image_"},
      {56, 60, "reglas_CA_button_but_closefondo"},
      {56, 63, "id_ca_SELECTED_image_"},
      {56, 65, "id_fr_button_but_goreglasFR"},
      {56, 66, "id_it_button_but_goreglasIT"},
      {56, 93, "page_group_gp_reglas"},
      {56, 143, "gp_reglas_anim_app_reglas"},
  };
  for (const auto& c : later) EXPECT_EQ(at(page(c.page), c.place).name, c.name) << c.page;
  // Outside the bar and the popup, every later page lists what the English page lists.
  for (int n : {38, 44, 50, 56}) {
    // On page 50 the layers after the popup stand one place later: place 68 of page 33 is compared
    // with 69 there, and the last one, 143, with 144. Places up to 53 come before the extra title
    // and need no shift.
    const std::size_t shift = n == 50 ? 1 : 0;
    for (std::size_t place = 2; place <= 143; ++place) {
      // Places 54 to 67 hold the bar and the popup, whose names and order belong to each language
      // and are covered by the tables above.
      if (place >= 54 && place <= 67) continue;
      EXPECT_EQ(at(page(n), place + (place > 67 ? shift : 0)).name, at(page(33), place).name)
          << n << " " << place;
    }
  }
}

// The bar's buttons, marker and titles of the later pages, where they stand.
TEST(BingoPages, LaterBarPieces) {
  // Names are given in full because the pages spell them differently, down to the case of
  // GOREGLAS_IT on page 44. Popup panels and selected flags have files under a page prefix such as
  // p38/, while bar pieces have plain names and can serve two pages, as corda_itcapt.png does on
  // 44 and 56.
  const struct {
    int page;
    const char* layer;
    const char* file;
    // x and y are the centre of the image, as the popup test shows by taking half the width and
    // height from them.
    double width, height, x, y;
  } cases[] = {
      {38, "GIOCA_BINGO_button_but_appreglas_I", "gioca_bingo.png", 454, 234, 1768, 1406},
      {38, "FIATO_IT_copia_button_but_gofiato", "fiato_it_copia.png", 298, 176, 586, 1435},
      {38, "CORDA_IT_button_but_gocorda", "corda_it.png", 298, 176, 920, 1435},
      {38, "PERCUSS_IT_button_but_gopercuss", "percuss_it.png", 298, 176, 1259, 1435},
      {38, "STRUMENTI_IT_image_", "strumenti_it.png", 1006, 152, 933, 1348},
      {38, "reglas_IT_button_but_fondo_chiud", "p38/reglas_it.png", 2016, 1506, 1022, 768},
      {38, "id_it_SELECTED_image_", "p38/id_it_selected.png", 168, 168, 1442, 144},
      {44, "joga_PT_button_but_goAPPreglas", "joga_pt.png", 454, 234, 1765, 1407},
      {44, "vent_PTCA_button_but_govent", "vent_ptca.png", 298, 176, 591, 1436},
      {44, "CORDA_ITCAPT_button_but_gocorda", "corda_itcapt.png", 298, 176, 925, 1436},
      {44, "PERCUSS_PT_button_but_gopercuss", "percuss_pt.png", 298, 176, 1264, 1436},
      {44, "STRUMENTIpt_image_", "strumentipt.png", 1118, 176, 930, 1339},
      {44, "REGLAS_PT_button_but_cerrarfondo", "p44/reglas_pt.png", 2016, 1506, 1022, 768},
      {44, "id_pt_SELECTED_image_", "p44/id_pt_selected.png", 168, 168, 1102, 144},
      {44, "id_it_button_but_GOREGLAS_IT", "id_it.png", 140, 140, 1442, 144},
      {50, "instruments_FRC_image_", "instruments_frc.png", 1036, 170, 927, 1343},
      {50, "instruments_FR_image_", "instruments_fr.png", 1036, 170, 927, 1343},
      {50, "vent_FrCA_button_but_govent", "vent_frca.png", 298, 176, 588, 1436},
      {50, "CORDA_FR_button_but_gocorrdes", "corda_fr.png", 298, 176, 922, 1436},
      {50, "percuss_ENFR_button_but_gopercuss", "percuss_enfr.png", 298, 176, 1261, 1436},
      {50, "joue_FR_button_but_APPreglas", "joue_fr.png", 454, 234, 1768, 1407},
      {50, "bingo_on_image_", "bingo_on.png", 48, 48, 1768, 1394},
      {50, "regla_FR_button_but_fondocerrar", "p50/regla_fr.png", 2016, 1506, 1022, 768},
      {50, "id_fr_SELECTED_image_", "p50/id_fr_selected.png", 168, 168, 1273, 144},
      {56, "vent_FrCA_button_but_govent", "vent_frca.png", 298, 176, 588, 1436},
      {56, "CORDA_ITCAPT_button_but_gocorda", "corda_itcapt.png", 298, 176, 925, 1436},
      {56, "PERCUSS_CA_button_but_gopercuss", "percuss_ca.png", 298, 176, 1261, 1433},
      {56, "juga_CA_button_but_appreglas", "juga_ca.png", 454, 234, 1768, 1404},
      {56, "bingo_on_image_", "bingo_on.png", 48, 48, 1768, 1394},
      {56, "instruments_FRC_image_", "instruments_frc.png", 1036, 170, 927, 1343},
      {56, "reglas_CA_button_but_closefondo", "p56/reglas_ca.png", 2016, 1506, 1022, 768},
      {56, "id_ca_SELECTED_image_", "p56/id_ca_selected.png", 168, 168, 933, 144},
  };
  for (const auto& c : cases) {
    const auto& l = layer(page(c.page), c.layer);
    const auto* b = std::get_if<folio::ButtonLayer>(&l.data);
    // A button carries its picture inside itself and a title or marker is an image layer, so both
    // end up as one ImageLayer to compare. For a layer of any other kind std::get throws and the
    // test fails.
    const folio::ImageLayer& img = b ? b->image : std::get<folio::ImageLayer>(l.data);
    EXPECT_EQ(img.file, c.file) << c.page << " " << c.layer;
    EXPECT_EQ(img.width, c.width) << c.page << " " << c.layer;
    EXPECT_EQ(img.height, c.height) << c.page << " " << c.layer;
    EXPECT_EQ(img.x, c.x) << c.page << " " << c.layer;
    EXPECT_EQ(img.y, c.y) << c.page << " " << c.layer;
    EXPECT_EQ(img.alpha, 1) << c.page << " " << c.layer;
    if (b) {
      // Only buttons have these two values. They must be drawn buttons, not bindings, and react to
      // a single tap.
      EXPECT_EQ(b->variant, folio::ButtonLayer::Variant::Image) << c.layer;
      EXPECT_EQ(b->taps, 1) << c.layer;
    }
  }
}

TEST(BingoPages, BarDiffersByAPixelOrTwo) {
  // Page 22 stands apart with a wider bar, a marker one pixel lower and a larger card scale. The
  // later pages follow page 33, except that the marker on 50 and 56 is at 1768 instead of 1765.
  const struct {
    int page;
    double barWidth, markerX, markerY, cardScale;
  } cases[] = {{22, 2343, 1765, 1395, 0.05}, {33, 2333, 1765, 1394, 0.01},
               {38, 2333, 1765, 1394, 0.01}, {44, 2333, 1765, 1394, 0.01},
               {50, 2333, 1768, 1394, 0.01}, {56, 2333, 1768, 1394, 0.01}};
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    EXPECT_EQ(std::get<folio::ImageLayer>(layer(p, "barramenuazul_image_").data).width, c.barWidth);
    EXPECT_EQ(std::get<folio::ImageLayer>(layer(p, "bingo_on_image_").data).x, c.markerX);
    EXPECT_EQ(std::get<folio::ImageLayer>(layer(p, "bingo_on_image_").data).y, c.markerY);
    // Places 27 to 50 are the 24 card buttons on every bingo page, the French one too, since its
    // extra title comes only at 54. The cards share one position, so only the scale tells page 22
    // from the others.
    for (std::size_t place = 27; place <= 50; ++place) {
      const auto& card = std::get<folio::ButtonLayer>(at(p, place).data).image;
      EXPECT_EQ(card.scale, c.cardScale) << c.page << " " << place;
      EXPECT_EQ(card.x, -232);
      EXPECT_EQ(card.y, -253);
    }
  }
}

// The popup's members stand where their layers put them; the group's bounds give the centre that
// both fades aim at, so the fades never move it.
TEST(BingoPages, PopupGroupAndItsFades) {
  // Members are object names without the layer suffix, and the comparison is of whole vectors, so
  // their order counts too. Each page lists its own language as the SELECT or SELECTED image and
  // the other five as plain flags.
  const struct {
    int page;
    std::vector<std::string> members;
  } cases[] = {
      {22,
       {"regla_ES", "id_en", "id_es_SELECT", "id_ca", "id_pt", "id_fr", "id_it", "close_reglas"}},
      {33,
       {"reglas_EN", "id_es", "id_en_SELECT", "id_ca", "id_pt", "id_fr", "id_it", "close_reglas"}},
      {38,
       {"reglas_IT", "id_it_SELECTED", "id_en", "id_es", "id_ca", "id_pt", "id_fr",
        "close_reglas"}},
      {44,
       {"REGLAS_PT", "id_it", "id_pt_SELECTED", "id_en", "id_es", "id_ca", "id_fr",
        "close_reglas"}},
      {50,
       {"regla_FR", "id_it", "id_fr_SELECTED", "id_en", "id_es", "id_ca", "id_pt", "close_reglas"}},
      {56,
       {"reglas_CA", "id_it", "id_ca_SELECTED", "id_en", "id_es", "id_pt", "id_fr",
        "close_reglas"}},
  };
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    const auto& group = std::get<folio::GroupLayer>(layer(p, "page_group_gp_reglas").data);
    EXPECT_EQ(group.members, c.members) << c.page;
    // Starting values far outside the page, so the first member found replaces all four. If no
    // member matched, they would remain and the checks of the bounds would fail.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    std::map<std::string, double> flagX;
    for (const auto& l : p.layers) {
      const folio::ImageLayer* img = nullptr;
      // Only buttons and images have a picture with a size; other kinds leave img null and are
      // skipped. Bindings pass here as well, but their objects, such as n_recorder, are not
      // members and drop out below.
      if (const auto* b = std::get_if<folio::ButtonLayer>(&l.data)) img = &b->image;
      if (const auto* i = std::get_if<folio::ImageLayer>(&l.data)) img = i;
      if (!img) continue;
      const std::string object = objectOf(l.name);
      if (std::find(c.members.begin(), c.members.end(), object) == c.members.end()) continue;
      // Half the size is taken off the centre on each side. The panel of page 38, 2016 by 1506 at
      // (1022, 768), gives left 1022 - 1008 = 14, top 768 - 753 = 15, right 2030 and bottom 1521.
      // The expected right edge is 2033, so another member reaches further and the group is not
      // centred on the panel.
      left = std::min(left, img->x - img->width / 2);
      top = std::min(top, img->y - img->height / 2);
      right = std::max(right, img->x + img->width / 2);
      bottom = std::max(bottom, img->y + img->height / 2);
      if (object.rfind("id_", 0) == 0) {
        EXPECT_EQ(img->y, 144) << object;
        // The two letters after "id_" are the key, so id_es and id_es_SELECT both become "es". A
        // flag therefore has to stand at the same x whether it is a button or the selected image.
        flagX[object.substr(3, 2)] = img->x;
      }
    }
    EXPECT_EQ(left, 14);
    EXPECT_EQ(top, 15);
    EXPECT_EQ(right, 2033);
    EXPECT_EQ(bottom, 1521);
    EXPECT_EQ(
        flagX,
        (std::map<std::string, double>{
            {"en", 593}, {"es", 763}, {"ca", 933}, {"pt", 1102}, {"fr", 1273}, {"it", 1442}}));
    // Both fades share every value except the alpha they end at: 1 to show the popup, 0 to hide
    // it.
    for (const auto& [name, alpha] : {std::pair{"gp_reglas_anim_app_reglas", 1.0},
                                      std::pair{"gp_reglas_anim_disapp_reglas", 0.0}}) {
      const auto& t = std::get<folio::TweenLayer>(layer(p, name).data);
      // The target is the centre of the bounds: (14 + 2033) / 2 = 1023.5 and (15 + 1521) / 2 =
      // 768. Changing the size or position of a member at the edge means changing both fades too,
      // or the popup would shift while it fades.
      EXPECT_EQ(t.x, (left + right) / 2) << name;
      EXPECT_EQ(t.y, (top + bottom) / 2) << name;
      EXPECT_EQ(t.alpha, alpha) << name;
      EXPECT_EQ(t.rotation, 0);
      EXPECT_EQ(t.xScale, 1);
      EXPECT_EQ(t.yScale, 1);
      EXPECT_EQ(t.duration, 1);
      EXPECT_EQ(t.delay, 0.1);
      // The fades are paused in the data; the commands "anim app_reglas" and "anim disapp_reglas"
      // on the popup's buttons are what play them.
      EXPECT_TRUE(t.paused);
      EXPECT_TRUE(t.path.empty());
    }
  }
}

// One action as a short text, for comparing commands.
std::string describe(const folio::Action& a) {
  // Only page jumps and animations show their values; a jump is written as page, quoted effect,
  // delay and time. The other listed kinds give just a word, and their fields are checked
  // separately in the instrument test. A kind without a branch gives an empty text.
  std::ostringstream s;
  if (const auto* g = std::get_if<folio::GotoPage>(&a))
    s << "goto " << g->page << " '" << g->effect << "' " << g->delayMs << " " << g->timeMs;
  else if (const auto* p = std::get_if<folio::PlayAnimation>(&a))
    s << "anim " << p->tween;
  else if (std::holds_alternative<folio::PlaySprite>(a))
    s << "sprite";
  else if (std::holds_alternative<folio::PlayAudio>(a))
    s << "sound";
  else if (std::holds_alternative<folio::PlayAction>(a))
    s << "action";
  else if (std::holds_alternative<folio::ShowHide>(a))
    s << "fade";
  return s.str();
}

// Joins the actions in their stored order, so comparing the text also checks the order and that no
// further action of a described kind follows.
std::string describe(const folio::EventCommand& e) {
  std::string text;
  for (const auto& a : e.actions) text += (text.empty() ? "" : ", ") + describe(a);
  return text;
}

// Covers the 13 controls of each page. The popup closes from its panel as well as from its close
// button, and each of the five flags leads to the bingo page of its language.
TEST(BingoPages, BarAndPopupCommands) {
  const struct {
    int page;
    const char* event;
    // From page 33 on the targets follow a pattern: the families lead to the three pages before
    // the bingo page and back leads to the one after it, as 35, 36, 37 and 39 do for page 38. Page
    // 33 keeps the families at 30 to 32 but goes back to 29, and page 22 follows neither part.
    const char* command;
  } cases[] = {
      {22, "plkb_back_button_but_BACKTODOS", "goto 25 '' 0 0"},
      {22, "plkb_close_button_but_CLOSEHOME", "goto 1 '' 0 0"},
      {22, "viento_b_button_but_goviento", "goto 23 '' 0 0"},
      {22, "cuerda_b_button_but_gocuerda", "goto 26 '' 0 0"},
      {22, "percus_b_button_but_gopercuss", "goto 27 '' 0 0"},
      {22, "bingo_button_but_appreglas", "anim app_reglas"},
      {22, "regla_ES_button_but_fondo_close", "anim disapp_reglas"},
      {22, "close_reglas_button_but_close_regla", "anim disapp_reglas"},
      {22, "id_en_button_but_goreglasEN", "goto 33 '' 0 0"},
      {22, "id_ca_button_but_goreglasCA", "goto 56 '' 0 0"},
      {22, "id_pt_button_but_goreglasPT", "goto 44 '' 0 0"},
      {22, "id_fr_button_but_goreglasFR", "goto 50 '' 0 0"},
      {22, "id_it_button_but_goreglasIT", "goto 38 '' 0 0"},
      {33, "plkb_back_button_but_BACKTODOS", "goto 29 '' 0 0"},
      {33, "plkb_close_button_but_CLOSEHOME", "goto 1 '' 0 0"},
      {33, "wind_b_EN_button_but_gowind", "goto 30 '' 0 0"},
      {33, "string_b_EN_button_but_gostring", "goto 31 '' 0 0"},
      {33, "percuss_b_EN_button_but_gopercus", "goto 32 '' 0 0"},
      {33, "play_bingo_button_but_appreglas", "anim app_reglas"},
      {33, "reglas_EN_button_but_cerrar_fond", "anim disapp_reglas"},
      {33, "close_reglas_button_but_close_regla", "anim disapp_reglas"},
      {33, "id_es_button_but_goReglasES", "goto 22 '' 0 0"},
      {33, "id_ca_button_but_goreglasCA", "goto 56 '' 0 0"},
      {33, "id_pt_button_but_goreglasPT", "goto 44 '' 0 0"},
      {33, "id_fr_button_but_goreglasFR", "goto 50 '' 0 0"},
      {33, "id_it_button_but_goreglasIT", "goto 38 '' 0 0"},
      {38, "plkb_close_button_but_CLOSEHOME", "goto 1 '' 0 0"},
      {38, "plkb_back_button_but_BACKTODOS", "goto 39 '' 0 0"},
      {38, "GIOCA_BINGO_button_but_appreglas_I", "anim app_reglas"},
      {38, "reglas_IT_button_but_fondo_chiud", "anim disapp_reglas"},
      {38, "close_reglas_button_but_close_regla", "anim disapp_reglas"},
      {38, "id_es_button_but_goReglasES", "goto 22 '' 0 0"},
      {38, "id_en_button_but_goreglas_EN", "goto 33 '' 0 0"},
      {38, "id_ca_button_but_goreglasCA", "goto 56 '' 0 0"},
      {38, "id_fr_button_but_goreglasFR", "goto 50 '' 0 0"},
      {38, "id_pt_button_but_goreglasPT", "goto 44 '' 0 0"},
      {38, "FIATO_IT_copia_button_but_gofiato", "goto 35 '' 0 0"},
      {38, "CORDA_IT_button_but_gocorda", "goto 36 '' 0 0"},
      {38, "PERCUSS_IT_button_but_gopercuss", "goto 37 '' 0 0"},
      {44, "plkb_close_button_but_CLOSEHOME", "goto 1 '' 0 0"},
      {44, "plkb_back_button_but_BACKTODOS", "goto 45 '' 0 0"},
      {44, "joga_PT_button_but_goAPPreglas", "anim app_reglas"},
      {44, "REGLAS_PT_button_but_cerrarfondo", "anim disapp_reglas"},
      {44, "close_reglas_button_but_close_regla", "anim disapp_reglas"},
      {44, "id_es_button_but_goReglasES", "goto 22 '' 0 0"},
      {44, "id_en_button_but_goreglas_EN", "goto 33 '' 0 0"},
      {44, "id_ca_button_but_goreglasCA", "goto 56 '' 0 0"},
      {44, "id_fr_button_but_goreglasFR", "goto 50 '' 0 0"},
      {44, "id_it_button_but_GOREGLAS_IT", "goto 38 '' 0 0"},
      {44, "vent_PTCA_button_but_govent", "goto 41 '' 0 0"},
      {44, "CORDA_ITCAPT_button_but_gocorda", "goto 42 '' 0 0"},
      {44, "PERCUSS_PT_button_but_gopercuss", "goto 43 '' 0 0"},
      {50, "plkb_close_button_but_CLOSEHOME", "goto 1 '' 0 0"},
      {50, "plkb_back_button_but_BACKTODOS", "goto 51 '' 0 0"},
      {50, "vent_FrCA_button_but_govent", "goto 47 '' 0 0"},
      {50, "CORDA_FR_button_but_gocorrdes", "goto 48 '' 0 0"},
      {50, "percuss_ENFR_button_but_gopercuss", "goto 49 '' 0 0"},
      {50, "joue_FR_button_but_APPreglas", "anim app_reglas"},
      {50, "regla_FR_button_but_fondocerrar", "anim disapp_reglas"},
      {50, "close_reglas_button_but_close_regla", "anim disapp_reglas"},
      {50, "id_en_button_but_goreglas_EN", "goto 33 '' 0 0"},
      {50, "id_es_button_but_goReglasES", "goto 22 '' 0 0"},
      {50, "id_ca_button_but_goreglasCA", "goto 56 '' 0 0"},
      {50, "id_pt_button_but_goreglasPT", "goto 44 '' 0 0"},
      {50, "id_it_button_but_goreglasIT", "goto 38 '' 0 0"},
      {56, "plkb_close_button_but_CLOSEHOME", "goto 1 '' 0 0"},
      {56, "plkb_back_button_but_BACKTODOS", "goto 57 '' 0 0"},
      {56, "vent_FrCA_button_but_govent", "goto 53 '' 0 0"},
      {56, "CORDA_ITCAPT_button_but_gocorda", "goto 54 '' 0 0"},
      {56, "PERCUSS_CA_button_but_gopercuss", "goto 55 '' 0 0"},
      {56, "juga_CA_button_but_appreglas", "anim app_reglas"},
      {56, "reglas_CA_button_but_closefondo", "anim disapp_reglas"},
      {56, "close_reglas_button_but_close_regla", "anim disapp_reglas"},
      {56, "id_en_button_but_goreglas_EN", "goto 33 '' 0 0"},
      {56, "id_es_button_but_goReglasES", "goto 22 '' 0 0"},
      {56, "id_pt_button_but_goreglasPT", "goto 44 '' 0 0"},
      {56, "id_fr_button_but_goreglasFR", "goto 50 '' 0 0"},
      {56, "id_it_button_but_goreglasIT", "goto 38 '' 0 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(event(page(c.page), c.event)), c.command) << c.event;
}

TEST(BingoPages, EveryEventOnceAndTheSpanishOrder) {
  for (int n : kBingoPages) {
    const auto& p = page(n);
    // The 91 events are 24 instrument taps, 24 card closes, 13 controls, 4 action events and 26
    // animation relays.
    ASSERT_EQ(p.events.size(), 91u) << n;
    std::set<std::string> names;
    std::size_t relays = 0;
    for (const auto& e : p.events) {
      names.insert(e.name);
      // A relay bears the name of an animation layer and has no actions of its own. With unique
      // names and 26 relays for 26 animation layers, each animation has exactly one.
      if (e.relay) {
        ++relays;
        EXPECT_TRUE(std::holds_alternative<folio::TweenLayer>(layer(p, e.name).data)) << e.name;
        EXPECT_TRUE(e.actions.empty()) << e.name;
      }
    }
    EXPECT_EQ(names.size(), 91u) << n;
    EXPECT_EQ(relays, 26u) << n;
    // Every button of the page raises an event the page has.
    for (const auto& l : p.layers) {
      // Bindings are ButtonLayers too, so this covers both the drawn buttons and the tap areas
      // over the sprites.
      if (std::holds_alternative<folio::ButtonLayer>(l.data)) {
        EXPECT_LT(eventIndex(p, l.name), p.events.size()) << n << " " << l.name;
      }
    }
  }
  const struct {
    // Indexes into events count from 0, unlike the layer places above, which count from 2.
    std::size_t index;
    const char* name;
  } spanish[] = {
      {0, "action_act_01"},
      {3, "action_act_04"},
      {4, "card01_recorder_button_close_01"},
      {16, "CARD13_DBASS_button_close_13"},
      {17, "CARD15_PIANO_button_close_15"},
      {27, "CARD14_BANJO_button_close_14"},
      {28, "plkb_back_button_but_BACKTODOS"},
      {29, "plkb_close_button_but_CLOSEHOME"},
      {30, "close_reglas_button_but_close_regla"},
      {31, "n_recorder_button_but_01recorder"},
      {33, "n_trumpet_button_but_04trumpet"},
      {34, "regla_ES_button_but_fondo_close"},
      {35, "percus_b_button_but_gopercuss"},
      {37, "viento_b_button_but_goviento"},
      {38, "n_flauto_tr_button_but_02flute_tr"},
      {39, "bingo_button_but_appreglas"},
      {40, "n_guitarsblues_button_but_09guitarsblues"},
      {41, "n_udu_button_but_19udu"},
      {59, "n_maracas_button_but_24maracas"},
      {60, "id_ca_button_but_goreglasCA"},
      {64, "id_en_button_but_goreglasEN"},
      {65, "card01_recorder_anim_round_01"},
      {67, "CARD24_MARACAS_anim_round_24"},
      {88, "CARD19_UDU_anim_round_19"},
      {89, "gp_reglas_anim_app_reglas"},
      {90, "gp_reglas_anim_disapp_reglas"},
  };
  for (const auto& c : spanish) EXPECT_EQ(page(22).events.at(c.index).name, c.name) << c.index;
  // The later pages: by instrument, the action events, the popup's fades, then the controls in
  // the order of their tables.
  const struct {
    int page;
    // The rows mark where each run begins: taps at 0, card closes at 24, flights at 48, action
    // events at 72, the popup's fades at 76 and the 13 controls from 78 to 90. An event added to
    // an earlier run moves every index after it.
    std::size_t index;
    const char* name;
  } later[] = {
      {38, 0, "n_recorder_button_but_01recorder"},    {38, 24, "card01_recorder_button_close_01"},
      {38, 48, "card01_recorder_anim_round_01"},      {38, 72, "action_act_01"},
      {38, 76, "gp_reglas_anim_app_reglas"},          {38, 78, "plkb_close_button_but_CLOSEHOME"},
      {38, 80, "GIOCA_BINGO_button_but_appreglas_I"}, {38, 87, "id_pt_button_but_goreglasPT"},
      {38, 90, "PERCUSS_IT_button_but_gopercuss"},    {44, 87, "id_it_button_but_GOREGLAS_IT"},
      {44, 88, "vent_PTCA_button_but_govent"},        {50, 80, "vent_FrCA_button_but_govent"},
      {50, 83, "joue_FR_button_but_APPreglas"},       {50, 86, "id_en_button_but_goreglas_EN"},
      {50, 90, "id_it_button_but_goreglasIT"},        {56, 82, "PERCUSS_CA_button_but_gopercuss"},
      {56, 89, "id_fr_button_but_goreglasFR"},
  };
  for (const auto& c : later)
    EXPECT_EQ(page(c.page).events.at(c.index).name, c.name) << c.page << " " << c.index;
}

// The cards that a command fades, also through the action event it raises.
std::set<std::string> fadedCards(const folio::PageData& p, const folio::EventCommand& tap) {
  // Follows PlayAction into the event it raises and merges the cards found there, so it makes no
  // difference whether a tap fades a card itself or through an action event. It would not end if
  // such events raised each other in a circle. As a set, the result does not show a card that is
  // faded twice.
  std::set<std::string> cards;
  for (const auto& a : tap.actions) {
    if (const auto* f = std::get_if<folio::ShowHide>(&a)) {
      // Each fade must hide: showing or toggling a card would fail here. EXPECT is used because
      // ASSERT returns without a value and does not compile in a function that returns one.
      EXPECT_FALSE(f->show || f->toggle) << tap.name;
      EXPECT_EQ(f->timeMs, 1000) << tap.name;
      EXPECT_EQ(f->delayMs, 0) << tap.name;
      EXPECT_EQ(f->fadeKey.rfind("newTransition_", 0), 0u) << f->fadeKey;
      cards.insert(f->object);
    }
    if (const auto* pa = std::get_if<folio::PlayAction>(&a)) {
      // The stored name begins with a dot, as in ".action_act_01"; substr(1) drops it to get the
      // event's name on the page.
      const auto more = fadedCards(p, event(p, pa->event.substr(1)));
      cards.insert(more.begin(), more.end());
    }
  }
  return cards;
}

// Takes each instrument on each page and checks the order of the steps, the values of each step,
// the cards that fade and the close of its own card.
TEST(BingoPages, InstrumentTapsPlayFlyAndFadeEveryOtherCard) {
  // Channels where they differ from the instrument's number; loops where they are not 1.
  const std::map<std::string, int> channels = {{"07", 8}, {"08", 7}, {"20", 22}, {"22", 20}};
  // Instruments whose loops value is 2; the others have 1.
  const std::set<std::string> thrice = {"07", "16", "20"};
  // The French and Catalan recorder and flute start their flight before the fades, as the
  // bassoon and the trumpet do everywhere.
  const std::set<int> flightFirst = {50, 56};
  for (int n : kBingoPages) {
    const auto& p = page(n);
    for (const auto& i : book::instruments()) {
      const auto& tap = event(p, i.tapEvent());
      const std::string what = std::to_string(n) + " " + i.number;
      // Fades are left out of the text, so it fixes the order of sprite, sound, flight and raised
      // action only. The faded cards are checked as a set further down.
      std::string steps;
      for (const auto& a : tap.actions)
        if (!std::holds_alternative<folio::ShowHide>(a))
          steps += (steps.empty() ? "" : ", ") + describe(a);
      const std::string flight = "anim round_" + i.number;
      // The numbers are texts, but with two digits each they sort like numbers, so "02" comes
      // before "10". A number without its leading zero would break this comparison and the one
      // below.
      const bool early = i.number <= "02" && !flightFirst.count(n);
      // Three orders are possible. Recorder 01 gives "sprite, sound, action, anim round_01" on
      // page 22 but "sprite, sound, anim round_01, action" on page 50. Numbers 03 and 04 have the
      // second order on each page, and from 05 on no action is raised: "sprite, anim round_05,
      // sound".
      const std::string expected = early              ? "sprite, sound, action, " + flight
                                   : i.number <= "04" ? "sprite, sound, " + flight + ", action"
                                                      : "sprite, " + flight + ", sound";
      EXPECT_EQ(steps, expected) << what;
      for (const auto& a : tap.actions) {
        if (const auto* s = std::get_if<folio::PlaySprite>(&a)) {
          EXPECT_EQ(s->object, i.object) << what;
          EXPECT_EQ(s->sequence, i.tapSequence) << what;
        }
        if (const auto* au = std::get_if<folio::PlayAudio>(&a)) {
          EXPECT_EQ(au->sound, i.soundKey) << what;
          const auto ch = channels.find(i.number);
          // stoi reads in base ten, so the leading zero does no harm and "09" becomes channel 9.
          EXPECT_EQ(au->channel, ch == channels.end() ? std::stoi(i.number) : ch->second) << what;
          EXPECT_EQ(au->loops, thrice.count(i.number) ? 2 : 1) << what;
          EXPECT_EQ(au->volume, 0.8) << what;
          EXPECT_EQ(au->delayMs, 0) << what;
          EXPECT_FALSE(au->keepChannel) << what;
        }
        if (const auto* pa = std::get_if<folio::PlayAction>(&a)) {
          // Only 01 to 04 reach this, matching the four action events of the page. The leading dot
          // is part of the stored name.
          EXPECT_EQ(pa->event, ".action_act_" + i.number) << what;
        }
      }
      // Every card but the instrument's own: the tap sends that one flying and clears the rest
      // away.
      std::set<std::string> others;
      for (const auto& o : book::instruments())
        if (o.number != i.number) others.insert(o.card);
      EXPECT_EQ(fadedCards(p, tap), others) << what;
      // The card's close fades it alone.
      const auto& close = event(p, i.cardEvent());
      EXPECT_EQ(fadedCards(p, close), std::set<std::string>{i.card}) << what;
      // The set above would hide a second fade of the same card or an action of another kind, so
      // the number of actions is checked as well.
      EXPECT_EQ(close.actions.size(), 1u) << what;
    }
  }
}

// Writes each sequence as name, start, count, time and loop count, with "bounce" added when set
// and "; " after each one. The expected texts below must match this to the last space.
std::string sequences(const folio::SpriteLayer& s) {
  std::ostringstream out;
  for (const auto& q : s.sequences)
    out << q.name << " " << q.start << " " << q.count << " " << q.time << " " << q.loopCount
        << (q.bounce ? " bounce" : "") << "; ";
  return out.str();
}

// The Spanish page shows the library's sprites; the others five English copies, each with one
// value changed.
TEST(BingoPages, SpritesAreTheLibrarysButForFiveEnglishValues) {
  // Keyed by instrument number. Each text holds the full list of sequences in the format of
  // sequences(), not only the value that differs.
  const std::map<std::string, std::string> english = {
      {"01", "default 1 1 2000 0; recorder 1 9 3000 1; "},
      {"03", "default 1 1 6000 1; bassoon 1 9 3000 1; "},
      {"07", "default 1 1 5000 0; tuba 1 9 3000 1; "},
      {"19", "default 1 1 3000 1; udu 1 8 3000 1; "},
      {"23", "default 1 1 11000 1; triangle 1 7 3000 1; "},
  };
  for (const auto& i : book::instruments()) {
    const std::string name = i.object + "_spritesheet_";
    for (int n : kBingoPages) {
      const auto& s = std::get<folio::SpriteLayer>(layer(page(n), name).data);
      EXPECT_EQ(s.sheet, i.sprite.sheet) << n << name;
      // Only the number of frames is compared, not their rectangles.
      EXPECT_EQ(s.frames.size(), i.sprite.frames.size()) << n << name;
      EXPECT_EQ(s.x, i.sprite.x) << n << name;
      EXPECT_EQ(s.y, i.sprite.y) << n << name;
      EXPECT_EQ(s.scale, i.sprite.scale) << n << name;
      const auto changed = english.find(i.number);
      // The changed texts apply to the five pages other than 22. Page 22, and the instruments not
      // in the map, must match the library.
      if (n != 22 && changed != english.end()) {
        EXPECT_EQ(sequences(s), changed->second) << name;
        // Makes sure the entry still describes a difference: if the library took over the same
        // values, the row would no longer be needed and this line would fail.
        EXPECT_NE(sequences(s), sequences(i.sprite)) << name;
      } else {
        EXPECT_EQ(sequences(s), sequences(i.sprite)) << n << name;
      }
    }
  }
}

}  // namespace
