// The overview pages 25 (ES) and 29 (EN) as data.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/library/instruments.h"

namespace {

const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// The kind a layer's data gives, as the page lists it.
std::string kindOf(const folio::Layer& l) {
  switch (l.data.index()) {
    case 0:
      return "image";
    case 1:
      return "vector";
    case 2:
      return std::get<folio::ButtonLayer>(l.data).variant == folio::ButtonLayer::Variant::Binding
                 ? "binding"
                 : "button";
    case 3:
      return "spritesheet";
    case 4:
      return "audio";
    default:
      return "other";
  }
}

// Position in the page's list, page_common being 1.
const folio::Layer& at(const folio::PageData& p, std::size_t position) {
  return p.layers.at(position - 2);
}

const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

TEST(OverviewPages, LayersByKindAndPlace) {
  for (int n : {25, 29}) {
    const auto& p = page(n);
    ASSERT_EQ(p.layers.size(), 82u) << n;  // and page_common: 83
    std::map<std::string, int> kinds;
    for (const auto& l : p.layers) ++kinds[kindOf(l)];
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"vector", 1},
                                                 {"spritesheet", 24},
                                                 {"button", 6},
                                                 {"binding", 24},
                                                 {"image", 2},
                                                 {"audio", 25}}))
        << n;
    // Runs: sprites 3-26, furniture 27-34, sounds 35-59, bindings 60-83.
    for (std::size_t k = 3; k <= 26; ++k) EXPECT_EQ(kindOf(at(p, k)), "spritesheet") << n << k;
    for (std::size_t k = 35; k <= 59; ++k) EXPECT_EQ(kindOf(at(p, k)), "audio") << n << k;
    for (std::size_t k = 60; k <= 83; ++k) EXPECT_EQ(kindOf(at(p, k)), "binding") << n << k;
    EXPECT_EQ(at(p, 2).name, "backwhite_vector_");
    EXPECT_EQ(at(p, 3).name, "n_guitarsblues_spritesheet_");
    EXPECT_EQ(at(p, 26).name, "n_maracas_spritesheet_");
    EXPECT_EQ(at(p, 27).name, "plkb_close_button_but_gohome");
    EXPECT_EQ(at(p, 28).name, "barramenuazul_image_");
    EXPECT_EQ(at(p, 29).name, "plkb_back_button_but_gonuevacove");
    EXPECT_EQ(at(p, 35).name, "page_audio_fagot");
    EXPECT_EQ(at(p, 58).name, "page_audio_timpani10");
    EXPECT_EQ(at(p, 60).name, "n_pandeiro_button_but_22pandeiro");
    EXPECT_EQ(at(p, 83).name, "n_flauto_tr_button_but_02flute_tr");
    // Each instrument has its sprite, its sound and its binding once.
    std::set<std::string> names;
    for (const auto& l : p.layers) names.insert(l.name);
    EXPECT_EQ(names.size(), p.layers.size());
    for (const auto& i : book::instruments()) {
      EXPECT_TRUE(names.count(i.object + "_spritesheet_")) << i.number;
      EXPECT_TRUE(names.count("page_audio_" + i.soundKey)) << i.number;
      EXPECT_TRUE(names.count(i.tapEvent())) << i.number;
    }
  }
}

TEST(OverviewPages, EnglishPageDiffersOnlyWhereItsDataSays) {
  const auto& es = page(25);
  const auto& en = page(29);
  ASSERT_EQ(es.layers.size(), en.layers.size());
  const std::map<std::size_t, std::pair<std::string, std::string>> renamed = {
      {30, {"bingo_button_but_Go_bingo", "play_bingo_button_but_gobingo"}},
      {31, {"viento_b_button_f_goviento", "string_b_EN_button_but_gostring"}},
      {32, {"cuerda_b_button_f_gocuerda", "percuss_b_EN_button_but_gopercuss"}},
      {33, {"percus_b_button_f_go_percuss", "wind_b_EN_button_but_gowind"}},
      {34, {"FAMILIAS_DE_image_", "INSTRUMENTS_cop_image_"}},
      {59, {"page_audio_ESPcards_3", "page_audio_ENGcards_3"}},
  };
  for (std::size_t k = 2; k <= 83; ++k) {
    const auto r = renamed.find(k);
    if (r != renamed.end()) {
      EXPECT_EQ(at(es, k).name, r->second.first);
      EXPECT_EQ(at(en, k).name, r->second.second);
    } else {
      EXPECT_EQ(at(es, k).name, at(en, k).name) << "position " << k;
    }
  }
  EXPECT_EQ(std::get<folio::ImageLayer>(at(es, 28).data).width, 2311);
  EXPECT_EQ(std::get<folio::ImageLayer>(at(en, 28).data).width, 2337);
  EXPECT_EQ(std::get<folio::SpriteLayer>(at(es, 4).data).x, 1312);
  EXPECT_EQ(std::get<folio::SpriteLayer>(at(en, 4).data).x, 1313);
  // The English tabs keep their family's place although built strings first.
  EXPECT_EQ(std::get<folio::ButtonLayer>(at(en, 33).data).image.x, 586);
  for (const auto& [p, channel, file] :
       {std::tuple{&es, 25, "ESPcards_3.mp3"}, std::tuple{&en, 26, "ENGcards_3.mp3"}}) {
    const auto& s = std::get<folio::SoundLayer>(at(*p, 59).data);
    EXPECT_EQ(s.stopChannel, channel);
    EXPECT_EQ(s.file, file);
    EXPECT_TRUE(s.stream);
    EXPECT_EQ(s.start, folio::SoundLayer::Start::AtShow);
    EXPECT_EQ(s.volume, 0.8);
    EXPECT_EQ(s.loops, 0);
  }
}

TEST(OverviewPages, SpriteVariantsShowFrameOneUntilTapped) {
  const std::set<std::string> unchanged = {"05", "06", "08", "09", "11", "15", "16", "19", "22"};
  for (int n : {25, 29}) {
    for (const auto& l : page(n).layers) {
      if (kindOf(l) != "spritesheet") continue;
      const auto& s = std::get<folio::SpriteLayer>(l.data);
      const auto object = l.name.substr(0, l.name.size() - 13);
      const book::Instrument* inst = nullptr;
      for (const auto& i : book::instruments())
        if (i.object == object) inst = &i;
      ASSERT_NE(inst, nullptr) << l.name;
      EXPECT_EQ(s.frames.size(), inst->sprite.frames.size());
      EXPECT_EQ(s.sheet, inst->sprite.sheet);
      EXPECT_EQ(s.sequences.at(0).count, 1) << l.name;
      EXPECT_EQ(s.sequences.at(0).time, inst->number == "16" ? 11000 : 1000) << l.name;
      EXPECT_EQ(s.sequences.at(0).loopCount, inst->number == "04" ? 0 : 1) << l.name;
      EXPECT_EQ(s.sequences.at(1).name, inst->tapSequence);
      if (unchanged.count(inst->number)) {
        EXPECT_EQ(s.sequences.at(0).time, inst->sprite.sequences.at(0).time);
        EXPECT_EQ(s.x, inst->sprite.x);
      }
    }
  }
  const auto& bassoon = std::get<folio::SpriteLayer>(at(page(25), 6).data);
  EXPECT_EQ(bassoon.sequences.at(1).count, 9);
  const auto& maracas = std::get<folio::SpriteLayer>(at(page(25), 26).data);
  EXPECT_EQ(maracas.x, 1678);
  EXPECT_EQ(maracas.y, 643);
}

TEST(OverviewPages, ButtonsAndActionEventsLeadToThePagesOfTheirLanguage) {
  const struct {
    int page;
    const char* event;
    int target;
    const char* through;  // the action event an English tab raises, or ""
  } cases[] = {
      {25, "action_act_GO_viento", 23, ""},
      {25, "action_act_GO_cuerda", 26, ""},
      {25, "action_act_GO_percus", 27, ""},
      {25, "viento_b_button_f_goviento", 23, ""},
      {25, "cuerda_b_button_f_gocuerda", 26, ""},
      {25, "percus_b_button_f_go_percuss", 27, ""},
      {25, "bingo_button_but_Go_bingo", 22, ""},
      {25, "plkb_back_button_but_gonuevacove", 24, ""},
      {25, "plkb_close_button_but_gohome", 1, ""},
      {29, "action_act_GO_viento", 30, ""},
      {29, "action_act_GO_cuerda", 31, ""},
      {29, "action_act_GO_percus", 32, ""},
      {29, "wind_b_EN_button_but_gowind", 30, ".action_act_GO_viento"},
      {29, "string_b_EN_button_but_gostring", 31, ".action_act_GO_cuerda"},
      {29, "percuss_b_EN_button_but_gopercuss", 32, ".action_act_GO_percus"},
      {29, "play_bingo_button_but_gobingo", 33, ""},
      {29, "plkb_back_button_but_gonuevacove", 28, ""},
      {29, "plkb_close_button_but_gohome", 1, ""},
  };
  for (const auto& c : cases) {
    const auto& e = event(page(c.page), c.event);
    ASSERT_EQ(e.actions.size(), 1u) << c.page << " " << c.event;
    if (*c.through) {
      EXPECT_EQ(std::get<folio::PlayAction>(e.actions[0]).event, c.through) << c.event;
      continue;
    }
    const auto& go = std::get<folio::GotoPage>(e.actions[0]);
    EXPECT_EQ(go.page, c.target) << c.page << " " << c.event;
    EXPECT_EQ(go.effect, "");
    EXPECT_EQ(go.delayMs, 0);
    EXPECT_EQ(go.timeMs, 0);
  }
  for (int n : {25, 29}) EXPECT_EQ(page(n).events.size(), 33u) << n;
}

TEST(OverviewPages, InstrumentTapsPlayOnTheChannelTheirSoundLayerStops) {
  const std::set<std::string> slow = {"03", "14", "22"};        // 3 s
  const std::set<std::string> threeTimes = {"07", "16", "20"};  // loop count 2
  const char* families[] = {".action_act_GO_viento", ".action_act_GO_cuerda",
                            ".action_act_GO_percus"};
  for (int n : {25, 29}) {
    const auto& p = page(n);
    std::map<std::string, int> stops;
    for (const auto& l : p.layers)
      if (const auto* s = std::get_if<folio::SoundLayer>(&l.data))
        stops[l.name.substr(11)] = s->stopChannel;
    std::set<std::string> timers;
    for (const auto& i : book::instruments()) {
      const auto& e = event(p, i.tapEvent());
      ASSERT_EQ(e.actions.size(), 3u) << i.number;
      // The transverse flute sounds first and plays its sequence last.
      const bool flute = i.number == "02";
      const auto& sprite = std::get<folio::PlaySprite>(e.actions[flute ? 2 : 0]);
      const auto& audio = std::get<folio::PlayAudio>(e.actions[flute ? 0 : 1]);
      const auto& timer = std::get<folio::CreateTimer>(e.actions[flute ? 1 : 2]);
      EXPECT_EQ(sprite.object, i.object);
      EXPECT_EQ(sprite.sequence, i.tapSequence);
      EXPECT_EQ(audio.sound, i.soundKey);
      EXPECT_EQ(audio.channel, stops.at(i.soundKey)) << i.number;
      EXPECT_EQ(audio.volume, 0.8);
      EXPECT_EQ(audio.delayMs, 0);
      EXPECT_FALSE(audio.keepChannel);
      EXPECT_EQ(audio.loops, threeTimes.count(i.number) ? 2 : 1) << i.number;
      EXPECT_EQ(timer.delaySeconds, slow.count(i.number) ? 3 : 2.5) << i.number;
      EXPECT_EQ(timer.times, 1);
      EXPECT_EQ(timer.event, families[static_cast<int>(i.family)]) << i.number;
      EXPECT_TRUE(timers.insert(timer.timerName).second) << timer.timerName;
    }
    EXPECT_EQ(event(p, "n_violin_button_but_10violin").actions.size(), 3u);
    EXPECT_EQ(
        std::get<folio::CreateTimer>(event(p, "n_violin_button_but_10violin").actions[2]).timerName,
        "timer_818");
  }
}

}  // namespace
