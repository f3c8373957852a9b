// The old edition's overview, percussion and strings pages as data.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "book/book.h"

namespace {

// Page numbers start at 1, so page(2) is element 1, and the pages must stand in number order
// without gaps. The list is built on the first call and kept, so the tests may hold references
// into it. Zero becomes a huge index after the cast, and at() throws.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// Names the layer by the type its variant holds. Bindings are stored as ButtonLayer too, so only
// the variant field tells them from plain buttons. A type without a name here becomes "other", an
// extra key that makes the map comparison in the counting test fail.
std::string kindOf(const folio::Layer& l) {
  if (std::holds_alternative<folio::ButtonLayer>(l.data))
    return std::get<folio::ButtonLayer>(l.data).variant == folio::ButtonLayer::Variant::Binding
               ? "binding"
               : "button";
  if (std::holds_alternative<folio::ImageLayer>(l.data)) return "image";
  if (std::holds_alternative<folio::RectLayer>(l.data)) return "vector";
  if (std::holds_alternative<folio::SpriteLayer>(l.data)) return "spritesheet";
  if (std::holds_alternative<folio::SoundLayer>(l.data)) return "audio";
  if (std::holds_alternative<folio::TweenLayer>(l.data)) return "anim";
  return "other";
}

// Position in the page's list, page_common being 1.
const folio::Layer& at(const folio::PageData& p, std::size_t position) {
  // The stored list leaves page_common out, so position 2 is element 0 and position 17 is element
  // 15. Positions 0 and 1 wrap round to huge unsigned indexes, which at() rejects with an
  // exception.
  return p.layers.at(position - 2);
}

// Returns the first layer with that name. Throwing on a missing one lets callers use the reference
// without a null check, and the message says which page and name failed.
const folio::Layer& layer(const folio::PageData& p, const std::string& name) {
  for (const auto& l : p.layers)
    if (l.name == name) return l;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no layer " + name);
}

// Works as layer() does, for the page's commands. A binding's command has the same name as its
// layer, which the figure test uses to get from one to the other.
const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

// Each row fixes a page's totals and its full breakdown by kind, and the two must agree: the kinds
// of page 2 add up to 1 + 1 + 35 + 19 + 19 + 3 + 1 = 79, and page_common makes 80.
TEST(OldEdition, LayersAndEventsByKind) {
  using Kinds = std::map<std::string, int>;
  const struct {
    int page;
    std::size_t layers, events;  // layers with page_common
    // Kinds a page does not have are left out, not listed as zero, because the map built below
    // only gets keys for kinds it meets. Page 7 has no "anim" entry, so a tween layer there would
    // fail the test.
    Kinds kinds;
  } cases[] = {
      {2,
       80,
       55,
       {{"vector", 1},
        {"image", 1},
        {"button", 35},
        {"binding", 19},
        {"spritesheet", 19},
        {"audio", 3},
        {"anim", 1}}},
      {7,
       79,
       55,
       {{"vector", 1},
        {"image", 1},
        {"button", 36},
        {"binding", 19},
        {"spritesheet", 18},
        {"audio", 3}}},
      {3,
       70,
       20,
       {{"button", 6}, {"image", 3}, {"spritesheet", 14}, {"audio", 32}, {"binding", 14}}},
      {8,
       70,
       19,
       {{"button", 5}, {"image", 4}, {"spritesheet", 14}, {"audio", 32}, {"binding", 14}}},
      {4,
       55,
       17,
       {{"button", 6}, {"image", 3}, {"spritesheet", 11}, {"audio", 23}, {"binding", 11}}},
      {9,
       55,
       16,
       {{"button", 5}, {"image", 4}, {"spritesheet", 11}, {"audio", 23}, {"binding", 11}}},
  };
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    // The 1 stands for page_common, which the table counts and the stored list lacks: 78 + 1 = 79
    // on page 7.
    EXPECT_EQ(p.layers.size() + 1, c.layers) << c.page;
    EXPECT_EQ(p.events.size(), c.events) << c.page;
    Kinds kinds;
    for (const auto& l : p.layers) ++kinds[kindOf(l)];
    EXPECT_EQ(kinds, c.kinds) << c.page;
  }
}

// The bar's pieces at their places in each family page's list.
TEST(OldEdition, BarPiecesStandWhereEachPagePutsThem) {
  // Places are positions as at() takes them. The page's own family is the one tab that is an image
  // and not a button, such as plkb_PERCU_image_ on page 3. tickX is the x of check_image_, and
  // both pages of a family share it: 1294 for 3 and 8, 900 for 4 and 9.
  const struct {
    int page;
    std::vector<std::pair<std::size_t, std::string>> places;
    double tickX;
  } cases[] = {
      {3,
       {{17, "plkbarra_image_"},
        {18, "plkB_ENG_large_button_but_EN_percuss"},
        {19, "plkb_VIENTO_button_but_viento"},
        {20, "plkb_VOCES_button_but_voces"},
        {21, "plkb_CUERDA_button_but_cuerda"},
        {22, "plkb_PERCU_image_"},
        {23, "check_image_"},
        {24, "plkb_back_button_but_gotodos"}},
       1294},
      {4,
       {{3, "plkb_back_button_but_gotodos"},
        {15, "plkbarra_image_"},
        {16, "plkB_ENG_large_button_but_EN_cuerda"},
        {17, "plkb_VIENTO_button_but_viento"},
        {18, "plkb_VOCES_button_but_voces"},
        {19, "plkb_CUERDA_image_"},
        {20, "plkb_PERCU_button_but_perc"},
        {21, "check_image_"}},
       900},
      {8,
       {{17, "plkbarra_image_"},
        {18, "plkB_ESP_large__button_but_ESP_percuss"},
        {19, "plkVOICES_button_but_voices"},
        {20, "plkSTRING_button_but_string"},
        {21, "plkWIND_button_but_wind"},
        {22, "plkPERCUSSION_image_"},
        {23, "check_image_"},
        {24, "plkb_back_button_but_gotodos"}},
       1294},
      {9,
       {{14, "plkbarra_image_"},
        {15, "plkB_ESP_large__button_but_ESP_string"},
        {16, "plkVOICES_button_but_voices"},
        {17, "plkSTRING_image_"},
        {18, "plkWIND_button_but_wind"},
        {19, "plkPERCUSSION_button_but_percuss"},
        {20, "check_image_"},
        {21, "plkb_back_button_but_gotodos"}},
       900},
      {6,
       {{12, "plkbarra_image_"},
        {13, "plkB_ENG_large_button_but_EN_viento"},
        {14, "plkb_VIENTO_image_"},
        {15, "plkb_VOCES_button_but_voces"},
        {16, "plkb_CUERDA_button_but_cuerda"},
        {17, "plkb_PERCU_button_but_perc"},
        {18, "check_image_"},
        {19, "plkb_back_button_but_gotodos"}},
       505},
      {10,
       {{12, "plkbarra_image_"},
        {13, "plkB_ESP_large__button_but_ESp_viento"},
        {14, "plkVOICES_button_but_voices"},
        {15, "plkSTRING_button_but_string"},
        {16, "plkWIND_image_"},
        {17, "plkPERCUSSION_button_but_percuss"},
        {18, "check_image_"},
        {19, "plkb_back_button_but_gotodos"}},
       505},
      {5,
       {{3, "plkb_back_button_but_gotodos"},
        {18, "plkbarra_image_"},
        {19, "plkB_ENG_large_button_but_EN_voces"},
        {20, "plkb_VIENTO_button_but_viento"},
        {21, "plkb_VOCES_image_"},
        {22, "plkb_CUERDA_button_but_cuerda"},
        {23, "plkb_PERCU_button_but_perc"},
        {24, "check_image_"}},
       1681},
      {11,
       {{17, "plkbarra_image_"},
        {18, "plkB_ESP_large__button_but_ESP_voces"},
        {19, "plkVOICES_image_"},
        {20, "plkSTRING_button_but_string"},
        {21, "plkWIND_button_but_wind"},
        {22, "plkPERCUSSION_button_but_percuss"},
        {23, "check_image_"},
        {24, "plkb_back_button_but_gotodos"}},
       1681},
  };
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    // Position is checked as well as name because it varies: the back button stands third on pages
    // 4 and 5 but right after the tick on the others.
    for (const auto& [place, name] : c.places) EXPECT_EQ(at(p, place).name, name) << c.page;
    EXPECT_EQ(std::get<folio::ImageLayer>(layer(p, "check_image_").data).x, c.tickX) << c.page;
  }
  // The own tab is the same picture at the same place as that family's button elsewhere.
  const auto& own = std::get<folio::ImageLayer>(layer(page(8), "plkPERCUSSION_image_").data);
  // A button keeps its picture in its image member, so the tab has to be unwrapped before it can
  // be compared with the plain image layer of page 8.
  const auto& tab =
      std::get<folio::ButtonLayer>(layer(page(9), "plkPERCUSSION_button_but_percuss").data).image;
  EXPECT_EQ(own.file, tab.file);
  EXPECT_EQ(own.x, tab.x);
  EXPECT_EQ(own.y, 1456);
}

// Every command that changes the page: one gotoPage with its target and effect, nothing else.
TEST(OldEdition, NavigationTargetsAndEffects) {
  // Rows between the two overviews, 2 and 7, use flipFadeOutIn, and rows from one family page to
  // another use crossFade. Twins lead to each other: 3 goes to 8, and 8 goes back to 3.
  const struct {
    int page;
    const char* event;
    int target;
    const char* effect;
  } cases[] = {
      {2, "Gblues01_button_but_gblues1", 4, ""},
      {2, "btuba_button_but_tuba", 6, ""},
      {2, "b_flauto_tr_button_but_ftrav", 6, ""},
      {2, "chor01_button_but_chor01", 5, ""},
      {2, "bagogo_button_but_agogo", 3, ""},
      {2, "plkb_VOCES_button_but_voces", 5, "crossFade"},
      {2, "plkb_PERCU_button_but_percuss", 3, "crossFade"},
      {2, "plkB_ENG_large_button_c_goEnglish", 7, "flipFadeOutIn"},
      {2, "plkb_close_button_but_gohome", 1, ""},
      {7, "Gblues01_button_but_gblues01", 9, ""},
      {7, "btuba_button_but_tuba", 10, ""},
      {7, "b_flauto_tr_button_but_travflute", 10, ""},
      {7, "b_flauto_tr_button_but_flutetr", 10, ""},
      {7, "btimpani_button_but_timapni", 8, ""},
      {7, "chor01_button_but_chor01", 11, ""},
      {7, "plkVOICES_button_but_voces", 11, "crossFade"},
      {7, "plkWIND_button_but_vientos", 10, "crossFade"},
      {7, "plkB_ESP_large__button_c_GOspanish", 2, "flipFadeOutIn"},
      {7, "plkb_close_button_but_gohome", 1, ""},
      {3, "plkB_ENG_large_button_but_EN_percuss", 8, "crossFade"},
      {3, "plkb_VIENTO_button_but_viento", 6, "crossFade"},
      {3, "plkb_back_button_but_gotodos", 2, ""},
      {4, "plkb_PERCU_button_but_perc", 3, "crossFade"},
      {4, "plkB_ENG_large_button_but_EN_cuerda", 9, "crossFade"},
      {8, "plkWIND_button_but_wind", 10, "crossFade"},
      {8, "plkVOICES_button_but_voices", 11, "crossFade"},
      {8, "plkB_ESP_large__button_but_ESP_percuss", 3, "crossFade"},
      {8, "plkb_back_button_but_gotodos", 7, ""},
      {9, "plkPERCUSSION_button_but_percuss", 8, "crossFade"},
      {9, "plkB_ESP_large__button_but_ESP_string", 4, "crossFade"},
      {9, "plkb_back_button_but_gotodos", 7, ""},
      {6, "plkB_ENG_large_button_but_EN_viento", 10, "crossFade"},
      {6, "plkb_VOCES_button_but_voces", 5, "crossFade"},
      {6, "plkb_back_button_but_gotodos", 2, ""},
      {10, "plkB_ESP_large__button_but_ESp_viento", 6, "crossFade"},
      {10, "plkPERCUSSION_button_but_percuss", 8, "crossFade"},
      {10, "plkb_back_button_but_gotodos", 7, ""},
      {5, "plkB_ENG_large_button_but_EN_voces", 11, "crossFade"},
      {5, "plkb_PERCU_button_but_perc", 3, "crossFade"},
      {5, "plkb_back_button_but_gotodos", 2, ""},
      {11, "plkB_ESP_large__button_but_ESP_voces", 5, "crossFade"},
      {11, "plkWIND_button_but_wind", 10, "crossFade"},
      {11, "plkb_back_button_but_gotodos", 7, ""},
  };
  for (const auto& c : cases) {
    const auto& e = event(page(c.page), c.event);
    // Stops the test if the list is empty or longer, so that actions[0] below is a valid read. The
    // rows after a failing one are then not checked.
    ASSERT_EQ(e.actions.size(), 1u) << c.page << " " << c.event;
    // std::get throws when the action is of another type, so this line is itself the check that
    // the command is a page change.
    const auto& go = std::get<folio::GotoPage>(e.actions[0]);
    EXPECT_EQ(go.page, c.target) << c.page << " " << c.event;
    EXPECT_EQ(go.effect, c.effect) << c.page << " " << c.event;
    EXPECT_EQ(go.delayMs, 0);
    EXPECT_EQ(go.timeMs, 0);
  }
  // Page 2's only other command is the never-raised relay of its tween layer.
  int relays = 0;
  // The count shows that there is exactly one relay, and the named check after it shows which
  // event that is.
  for (const auto& e : page(2).events) relays += e.relay ? 1 : 0;
  EXPECT_EQ(relays, 1);
  EXPECT_TRUE(event(page(2), "gp_menu_anim_menu_start").relay);
}

// On the four family pages every binding's command plays the figure's sound at once, its tap
// sequence, its spoken name a second later and stops the intro narration; each sound plays on
// the channel that its layer stops, and only the narration is on the narration's channel.
TEST(OldEdition, FigureTapsPlayOnTheChannelsTheirLayersStop) {
  // intro is the sound key of the page's narration and introChannel the channel its layer must
  // stop. Twins may differ: 7 on page 3, but 3 on page 8.
  const struct {
    int page;
    std::string intro;
    int introChannel;
  } cases[] = {{3, "esp_cards_0608", 7},
               {8, "eng_cards_0608", 3},
               {4, "esp_cards_0508", 20},
               {9, "eng_cards_0508", 3}};
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    std::map<std::string, int> stops;
    // Files each sound under its layer's name without the leading "page_audio_", so
    // page_audio_esp_cards_0608 becomes esp_cards_0608, the form in which the commands name their
    // sounds.
    for (const auto& l : p.layers)
      if (auto* s = std::get_if<folio::SoundLayer>(&l.data))
        stops[l.name.substr(std::string("page_audio_").size())] = s->stopChannel;
    // The lookups in stops use at() and not [], because a missing key must throw, where [] would
    // quietly add channel 0.
    EXPECT_EQ(stops.at(c.intro), c.introChannel);
    int taps = 0;
    for (const auto& l : p.layers) {
      const auto* b = std::get_if<folio::ButtonLayer>(&l.data);
      if (!b || b->variant != folio::ButtonLayer::Variant::Binding) continue;
      ++taps;
      const auto& e = event(p, l.name);
      ASSERT_EQ(e.actions.size(), 4u) << l.name;
      // The sound first and the stop last; the sequence and the spoken name in either order.
      const auto& sound = std::get<folio::PlayAudio>(e.actions[0]);
      // Action 1 decides the order: if it is a PlayAudio, the name is at 1 and the sequence at 2,
      // otherwise the other way round. A list that fits neither order makes one of the std::get
      // calls throw.
      const bool nameFirst = std::holds_alternative<folio::PlayAudio>(e.actions[1]);
      const auto& name = std::get<folio::PlayAudio>(e.actions[nameFirst ? 1 : 2]);
      const auto& sequence = std::get<folio::PlaySprite>(e.actions[nameFirst ? 2 : 1]);
      const auto& stop = std::get<folio::StopAudio>(e.actions[3]);
      EXPECT_EQ(sound.delayMs, 0) << l.name;
      EXPECT_EQ(sound.loops, 0) << l.name;
      EXPECT_EQ(sound.volume, 1) << l.name;
      EXPECT_EQ(name.delayMs, 1000) << l.name;
      EXPECT_EQ(name.volume, 1) << l.name;
      EXPECT_FALSE(name.timerName.empty()) << l.name;
      EXPECT_EQ(stops.at(sound.sound), sound.channel) << c.page << " " << l.name;
      EXPECT_EQ(stops.at(name.sound), name.channel) << c.page << " " << l.name;
      // The command ends by stopping introChannel, so the tap's own two sounds must stay off it.
      EXPECT_NE(sound.channel, c.introChannel) << l.name;
      EXPECT_NE(name.channel, c.introChannel) << l.name;
      EXPECT_NE(sound.channel, name.channel) << l.name;
      EXPECT_EQ(stop.sound, c.intro);
      EXPECT_EQ(stop.channel, c.introChannel);
      EXPECT_EQ(sequence.object, b->object);
      // The button's object name leads to the sprite it animates. That sprite holds two sequences,
      // "default" first and the tap's own second, and the command must name the second.
      const auto& s = std::get<folio::SpriteLayer>(layer(p, b->object + "_spritesheet_").data);
      ASSERT_EQ(s.sequences.size(), 2u);
      EXPECT_EQ(s.sequences[0].name, "default");
      EXPECT_EQ(s.sequences[0].count, 2);
      EXPECT_EQ(s.sequences[1].name, sequence.sequence);
    }
    const std::map<int, int> figures = {{3, 14}, {8, 14}, {4, 11}, {9, 11},
                                        {6, 9},  {10, 9}, {5, 14}, {11, 14}};
    // Without this count the loop could pass by finding no binding at all. The numbers match the
    // "binding" entries of the counting test: 14 on pages 3 and 8, 11 on pages 4 and 9.
    EXPECT_EQ(taps, figures.at(c.page));
  }
}

// The twins differ where their pages say so: a few channels, spoken names' language, sprites.
TEST(OldEdition, TwinPagesDifferWhereTheirDataSays) {
  // step is the index in the command's action list: 0 is the sound, and 2 is the spoken name where
  // the sequence comes before it. A step that is not a PlayAudio throws, so the type is checked
  // too.
  auto played = [](int n, const std::string& tap, std::size_t step) {
    return std::get<folio::PlayAudio>(event(page(n), tap).actions.at(step));
  };
  EXPECT_EQ(played(3, "bclash_button_but_clash", 0).channel, 1);
  EXPECT_EQ(played(8, "bclash_button_but_clash", 0).channel, 14);
  EXPECT_EQ(played(3, "bclash_button_but_clash", 2).sound, "a02_es_39");
  EXPECT_EQ(played(8, "bclash_button_but_clash", 2).sound, "b02_eng_39");
  EXPECT_EQ(played(8, "bclash_button_but_clash", 2).channel, 31);
  EXPECT_EQ(played(4, "Gblues02_button_but_blues02", 2).timerName, "newTimer_421");
  EXPECT_EQ(played(9, "Gblues02_button_but_blues02", 2).timerName, "newTimer_316");
  // Returns a copy that lives only until the end of the full expression. Reading a sequence inside
  // one EXPECT works, but a reference to sequences[0] kept past that line would dangle.
  const auto sprite = [](int n, const std::string& name) {
    return std::get<folio::SpriteLayer>(layer(page(n), name).data);
  };
  // The doubles are compared exactly, so the page data has to yield the same value as the literal.
  // A scale reached by arithmetic could miss 0.38 by a rounding step.
  EXPECT_EQ(sprite(3, "btimpani_spritesheet_").scale, 0.38);
  EXPECT_EQ(sprite(8, "btimpani_spritesheet_").scale, 0.4);
  EXPECT_EQ(sprite(3, "budu_spritesheet_").sequences[0].loopCount, 1);
  EXPECT_EQ(sprite(8, "budu_spritesheet_").sequences[0].loopCount, 0);
  EXPECT_TRUE(sprite(4, "bpiano_spritesheet_").sequences[1].bounce);
  EXPECT_FALSE(sprite(9, "bpiano_spritesheet_").sequences[1].bounce);
  // The Spanish family pictures are buttons that play the boom; the English ones are images.
  EXPECT_EQ(played(3, "plktodospercuss_button_but_todos", 0).channel, 32);
  EXPECT_EQ(played(4, "plktodoscuerda_button_but_todos", 0).channel, 5);
  EXPECT_EQ(kindOf(at(page(8), 2)), "image");
  EXPECT_EQ(kindOf(at(page(9), 2)), "image");
  // Overview pictures: page 7's own modules.
  EXPECT_EQ(std::get<folio::ButtonLayer>(layer(page(2), "beat06_button_but_beat06").data).image.x,
            1479);
  EXPECT_EQ(std::get<folio::ButtonLayer>(layer(page(7), "beat06_button_but_beat06").data).image.x,
            1471);
  const auto& tuba = std::get<folio::ButtonLayer>(layer(page(7), "btuba_button_but_tuba").data);
  EXPECT_EQ(tuba.image.scale, 0.85);
  // Reading a layer as ButtonLayer succeeds for buttons and bindings alike, so kindOf is needed to
  // pin page 2's tuba to a binding.
  EXPECT_EQ(kindOf(layer(page(2), "btuba_button_but_tuba")), "binding");
  // Wind: the trombone's channel and the recorder's first frame differ between the twins.
  EXPECT_EQ(played(6, "trombone_button_but_trombone", 0).channel, 3);
  EXPECT_EQ(played(10, "trombone_button_but_trombone", 0).channel, 1);
  EXPECT_EQ(sprite(6, "b_flute_spritesheet_").sequences[1].start, 2);
  EXPECT_EQ(sprite(10, "b_flute_spritesheet_").sequences[1].start, 1);
  // Voices: two beatboxers' channels; the Spanish page asks for every spoken name before the
  // tap sequence, the English one for the beatboxers' only.
  EXPECT_EQ(played(5, "beat02_button_but_beat02", 0).channel, 1);
  EXPECT_EQ(played(11, "beat02_button_but_beat02", 0).channel, 28);
  // Gives the variant index of the command's second action, the step where the spoken name and the
  // tap sequence may trade places.
  const auto second = [](int n, const std::string& tap) {
    return event(page(n), tap).actions.at(1).index();
  };
  // Taking the index from a default PlayAudio avoids a fixed number that would go stale if the
  // order of the types in Action changed.
  const auto audio = folio::Action{folio::PlayAudio{}}.index();
  EXPECT_EQ(second(5, "chor01_button_but_soprano"), audio);
  EXPECT_EQ(second(5, "beat01_button_but_beat01"), audio);
  EXPECT_EQ(second(11, "beat01_button_but_beat01"), audio);
  EXPECT_NE(second(11, "chor01_button_but_soprano"), audio);
  EXPECT_EQ(sprite(5, "beat05_spritesheet_").sequences[0].time, 15000);
  EXPECT_EQ(sprite(11, "beat05_spritesheet_").sequences[0].time, 14000);
  EXPECT_EQ(played(5, "plktodosvoces_button_but_todos", 0).channel, 32);
}

}  // namespace
