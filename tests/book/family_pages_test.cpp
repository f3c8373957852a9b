// The family pages with spoken names, 23, 26, 27 (ES) and 30, 31, 32 (EN), as data.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/library/instruments.h"
#include "book/pages/family_pages.h"

namespace {

// The split at 30 carries meaning: the tap test takes a number below 30 as a Spanish page, whose
// spoken names start with A, and the rest as English, with B. A page added here is also held to
// the layer counts, the sprite rules and the eight taps below.
const int kFamilyPages[] = {23, 26, 27, 30, 31, 32};

// Page n sits at index n - 1, so page 23 is element 22. The list is built once, on the first call,
// and lives until the program ends, which is why the tests may keep references into it. A number
// of 0 turns into a huge index and at() throws.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// The kind follows from the type the layer's variant holds, and a Binding button is counted apart
// from other buttons. A type not tested here gives "other", a key that the expected counts do not
// have, so an unforeseen layer fails the count test instead of passing unseen.
std::string kindOf(const folio::Layer& l) {
  if (std::holds_alternative<folio::ImageLayer>(l.data)) return "image";
  if (std::holds_alternative<folio::RectLayer>(l.data)) return "vector";
  if (std::holds_alternative<folio::SpriteLayer>(l.data)) return "spritesheet";
  if (std::holds_alternative<folio::SoundLayer>(l.data)) return "audio";
  if (const auto* b = std::get_if<folio::ButtonLayer>(&l.data))
    return b->variant == folio::ButtonLayer::Variant::Binding ? "binding" : "button";
  return "other";
}

// Position in the page's list, page_common being 1.
const folio::Layer& at(const folio::PageData& p, std::size_t position) {
  // The list does not hold page_common, so position 2 is element 0 and position 45 is element 43,
  // the last of 44 layers. Positions 0 and 1 wrap round to a huge index and at() throws.
  return p.layers.at(position - 2);
}

// Returns the first layer of that name; the list test below checks that names do not repeat within
// a page. A miss throws, so the test fails with the page and the name in its message. The
// reference points into p, which must outlive it.
const folio::Layer& layer(const folio::PageData& p, const std::string& name) {
  for (const auto& l : p.layers)
    if (l.name == name) return l;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no layer " + name);
}

// Same search as layer(), over the page's events: the first match wins and a miss throws.
const folio::EventCommand& event(const folio::PageData& p, const std::string& name) {
  for (const auto& e : p.events)
    if (e.name == name) return e;
  throw std::out_of_range("page " + std::to_string(p.number) + " has no event " + name);
}

// Maps a sound's key to its layer's stopChannel. The tap test looks up a PlayAudio step's channel
// here by its sound, and the channel test turns the map round to find sounds that share one.
std::map<std::string, int> stopChannels(const folio::PageData& p) {
  std::map<std::string, int> stops;
  // The prefix page_audio_ is 11 characters long, so page_audio_horn10 gives the key horn10. A
  // sound layer with another prefix would get a wrong key, and a name shorter than 11 characters
  // makes substr throw.
  for (const auto& l : p.layers)
    if (const auto* s = std::get_if<folio::SoundLayer>(&l.data))
      stops[l.name.substr(11)] = s->stopChannel;
  return stops;
}

TEST(FamilyPages, LayerListsHoldTheirKindsInThePagesOwnOrder) {
  for (int n : kFamilyPages) {
    const auto& p = page(n);
    const bool wind30 = n == 30;
    // The totals agree with the kinds below: 5 + 8 + 5 + 8 + 17 + 1 is 44, and page 30 has 43
    // because it lacks the vector layer.
    ASSERT_EQ(p.layers.size(), wind30 ? 43u : 44u) << n;  // and page_common
    std::map<std::string, int> kinds;
    for (const auto& l : p.layers) ++kinds[kindOf(l)];
    std::map<std::string, int> expected = {{"image", 5},   {"spritesheet", 8}, {"button", 5},
                                           {"binding", 8}, {"audio", 17},      {"vector", 1}};
    // The entry has to go, not drop to 0: kinds gains a key when a layer of that kind turns up,
    // and a map holding vector with 0 is not equal to one without the key.
    if (wind30) expected.erase("vector");
    EXPECT_EQ(kinds, expected) << n;
    std::set<std::string> names;
    // insert() reports false for a name already seen. Lookups by name through layer() rely on
    // this.
    for (const auto& l : p.layers) EXPECT_TRUE(names.insert(l.name).second) << n << l.name;
  }
  // Places in the lists that differ from page to page.
  const struct {
    int page;
    // Counted as at() counts. Without a vector layer page 30 starts with its painting at 2 and has
    // the tuba sprite at 10, while page 23 has backwhite_vector_ at 2 and the tuba at 11.
    std::size_t position;
    const char* name;
  } cases[] = {
      {23, 2, "backwhite_vector_"},
      {23, 10, "n_trombone_spritesheet_"},
      {23, 11, "n_tuba_spritesheet_"},
      {23, 15, "bingo_button_but_gobingosoun"},
      {23, 16, "viento_b_image_"},
      {23, 19, "FAMILIAS_DE_image_"},
      {23, 20, "bingo_on_image_"},
      {23, 32, "page_audio_A_02_ES_01_T"},
      {23, 36, "page_audio_ESPcards_4"},
      {23, 37, "page_audio_A02_ES_40"},
      {23, 40, "n_flauto_tr_button_but_02flute_tr"},
      {23, 45, "n_bassoon_button_but_03bassoon"},
      {26, 16, "viento_b_button_but_goviento"},
      {26, 17, "cuerda_b_image_"},
      {26, 19, "percus_b_button_but_gopercuss"},
      {26, 21, "page_audio_A02_ES_02"},
      {26, 36, "page_audio_contrabass07"},
      {26, 37, "page_audio_ESPcards_5"},
      {26, 44, "n_BANJO_button_but_14_banjo"},
      {27, 12, "plkb_close_button_but_gohome"},
      {27, 14, "plkb_back_button_but_gotodos"},
      {27, 15, "bingo_button_but_Go_bingo"},
      {27, 16, "viento_b_button_f_goviento"},
      {27, 17, "cuerda_b_button_f_gocuerda"},
      {27, 18, "percus_b_image_"},
      {27, 21, "page_audio_Pandeiro"},
      {27, 29, "page_audio_A02_ES_triangul"},
      {27, 38, "n_udu_button_but_19udu"},
      {30, 2, "sinviento_image_"},
      {30, 10, "n_tuba_spritesheet_"},
      {30, 14, "play_bingo_button_but_gobingo"},
      {30, 17, "wind_b_EN_image_"},
      {30, 27, "page_audio_B_02_EN_01_T"},
      {30, 33, "page_audio_ENGcards_4"},
      {30, 34, "page_audio_horn10"},
      {30, 43, "n_flauto_tr_button_but_02_flute"},
      {30, 44, "n_recorder_button_but_01recorder"},
      {31, 16, "string_b_EN_image_"},
      {31, 18, "wind_b_EN_button_but_gowind"},
      {31, 36, "page_audio_ENGcards_5"},
      {31, 37, "page_audio_B02_ENG_02"},
      {32, 17, "percuss_b_EN_image_"},
      {32, 20, "INSTRUMENTS_cop_image_"},
      {32, 36, "page_audio_B02_ENG_triangl"},
      {32, 37, "page_audio_ENGcards_6"},
      {32, 45, "n_maracas_button_but_24maracas"},
  };
  for (const auto& c : cases) EXPECT_EQ(at(page(c.page), c.position).name, c.name) << c.page;
}

TEST(FamilyPages, FurnitureDiffersByPageAsItsDataSays) {
  const struct {
    int page;
    // The marker's x goes with the family and is the same in both languages: 589, 925 or 1259. The
    // bar's width follows no such rule, 2331 on page 26 but 2315 on page 31, so neither page's
    // width can stand in for the other's.
    double barWidth, markerX;
    const char* painting;
  } cases[] = {
      {23, 2341, 589, "sinviento_image_"},   {26, 2331, 925, "sincuerda_image_"},
      {27, 2313, 1259, "sinpercuss_image_"}, {30, 2341, 589, "sinviento_image_"},
      {31, 2315, 925, "sincuerda_image_"},   {32, 2319, 1259, "sinpercuss_image_"},
  };
  for (const auto& c : cases) {
    const auto& p = page(c.page);
    // std::get throws when the layer holds another type, so this also checks that the bar is an
    // image; the marker below is checked the same way.
    EXPECT_EQ(std::get<folio::ImageLayer>(layer(p, "barramenuazul_image_").data).width, c.barWidth)
        << c.page;
    const auto& marker = std::get<folio::ImageLayer>(layer(p, "bingo_on_image_").data);
    EXPECT_EQ(marker.x, c.markerX) << c.page;
    EXPECT_EQ(marker.y, 1394) << c.page;
    EXPECT_EQ(kindOf(layer(p, c.painting)), "image") << c.page;
  }
  // The page's own tab is the tab's picture in the tab's place.
  const auto& own = std::get<folio::ImageLayer>(layer(page(31), "string_b_EN_image_").data);
  // On pages 30 and 32 the strings tab is a button with an event of its own; on page 31 it is an
  // image, which must still look and sit like the tab.
  EXPECT_EQ(own.file, "string_b_en.png");
  EXPECT_EQ(own.x, 920);
  EXPECT_EQ(own.y, 1433);
}

TEST(FamilyPages, SpritesShowFrameOneAndStopShortOfTheLastFrame) {
  for (int n : kFamilyPages) {
    for (const auto& l : page(n).layers) {
      const auto* s = std::get_if<folio::SpriteLayer>(&l.data);
      if (!s) continue;
      // Guards the two indexed reads that follow. A failed ASSERT leaves the whole test, so later
      // sprites and pages are then not checked.
      ASSERT_EQ(s->sequences.size(), 2u) << n << l.name;
      const auto& idle = s->sequences[0];
      const auto& tap = s->sequences[1];
      EXPECT_EQ(idle.name, "default");
      EXPECT_EQ(idle.count, 1) << n << l.name;
      EXPECT_EQ(idle.time, 1000) << n << l.name;
      // Frames count from 1, and a run covers count frames from its start. With a strip of 7
      // frames and a count of 6, the run would end on frame 6 and leave out frame 7.
      EXPECT_EQ(tap.start, 1);
      // Only the pandeiro's tap sequence runs to the end of its strip.
      if (l.name == "n_pandeiro_spritesheet_")
        EXPECT_EQ(tap.count, static_cast<int>(s->frames.size()));
      else
        EXPECT_LT(tap.count, static_cast<int>(s->frames.size())) << n << l.name;
    }
  }
  // The Spanish and English page of a family share their sprites, but for three English wind
  // sprites of their own.
  const std::set<std::string> ownOn30 = {"n_recorder_spritesheet_", "n_flauto_tr_spritesheet_",
                                         "n_tuba_spritesheet_"};
  // Each pair is the Spanish page and the English page of one family.
  for (auto [es, en] : {std::pair{23, 30}, std::pair{26, 31}, std::pair{27, 32}}) {
    for (const auto& l : page(es).layers) {
      const auto* a = std::get_if<folio::SpriteLayer>(&l.data);
      if (!a) continue;
      // The English page is searched by the Spanish layer's name, so sprite layers must keep the
      // same names in both languages; a missing one throws.
      const auto& b = std::get<folio::SpriteLayer>(layer(page(en), l.name).data);
      EXPECT_EQ(a->x, b.x) << l.name;
      EXPECT_EQ(a->frames.size(), b.frames.size()) << l.name;
      // Two sprites count as the same when the name, count and bounce of their tap sequences
      // agree. The sequence's time is not compared.
      const bool same = a->sequences[1].name == b.sequences[1].name &&
                        a->sequences[1].count == b.sequences[1].count &&
                        a->sequences[1].bounce == b.sequences[1].bounce;
      // This cuts both ways: it fails if a shared sprite drifts apart between the languages, and
      // also if one of the three on page 30 becomes equal to the Spanish one.
      EXPECT_EQ(same, !ownOn30.count(l.name)) << l.name;
    }
  }
  const auto& tuba = std::get<folio::SpriteLayer>(layer(page(23), "n_tuba_spritesheet_").data);
  EXPECT_EQ(tuba.x, 431);
  EXPECT_EQ(tuba.y, 208);
  // The piano shows its cells 1, 2, 3, 4, 1, 2, 5.
  const auto& piano = std::get<folio::SpriteLayer>(layer(page(26), "n_piano_spritesheet_").data);
  // The cells lie in one column, so the top alone tells them apart. Tops are 687 apart, which puts
  // cell 5 at 1 + 4 * 687 = 2749.
  std::vector<int> tops;
  for (const auto& f : piano.frames) tops.push_back(f.y);
  EXPECT_EQ(tops, (std::vector<int>{1, 688, 1375, 2062, 1, 688, 2749}));
}

TEST(FamilyPages, EverySoundHasAChannelOfItsOwnButTwoIntros) {
  // The intros of pages 31 and 32 share their channel with the blues guitars and the udu.
  const std::map<int, std::set<std::string>> sharing = {{31, {"ENGcards_5", "blues_guitars"}},
                                                        {32, {"ENGcards_6", "udu"}}};
  for (int n : kFamilyPages) {
    // The map turned round: channel to the keys that stop it. A set with more than one key is a
    // shared channel.
    std::map<int, std::set<std::string>> byChannel;
    for (const auto& [key, channel] : stopChannels(page(n))) byChannel[channel].insert(key);
    for (const auto& [channel, keys] : byChannel) {
      if (keys.size() == 1) continue;
      const auto s = sharing.find(n);
      // Sharing passes when the page is listed and the keys match its pair exactly, so a third
      // sound on the same channel fails even on pages 31 and 32.
      EXPECT_TRUE(s != sharing.end() && s->second == keys) << n << " channel " << channel;
    }
  }
}

TEST(FamilyPages, ATapPlaysTheSoundAtOnceAndTheSpokenNameAfterItsDelay) {
  for (int n : kFamilyPages) {
    const auto& p = page(n);
    const auto stops = stopChannels(p);
    int taps = 0;
    for (const auto& e : p.events) {
      // The three actions mark a tap: one sprite and two sounds. The page's other events are its
      // controls, with a single action.
      if (e.actions.size() != 3) continue;
      ++taps;
      std::vector<const folio::PlayAudio*> audio;
      for (const auto& a : e.actions)
        if (const auto* x = std::get_if<folio::PlayAudio>(&a)) audio.push_back(x);
      ASSERT_EQ(audio.size(), 2u) << n << e.name;
      // The two sounds come in either order, so the delay tells them apart: the instrument plays
      // at 0 and the other is the spoken name. If both had 0, the second would be taken as the
      // name and fail the delay check below.
      const auto* own = audio[0]->delayMs == 0 ? audio[0] : audio[1];
      const auto* name = audio[0]->delayMs == 0 ? audio[1] : audio[0];
      // A tap has to play on the channel that the sound's own layer stops. at() throws if the page
      // has no layer for the sound, so a tap cannot name a sound the page does not carry.
      EXPECT_EQ(own->channel, stops.at(own->sound)) << n << e.name;
      EXPECT_EQ(name->channel, stops.at(name->sound)) << n << e.name;
      EXPECT_TRUE(name->delayMs == 2000 || name->delayMs == 3000) << n << e.name;
      EXPECT_EQ(name->volume, 0.8);
      EXPECT_EQ(name->loops, 0);
      // rfind with position 0 looks at the start of the string alone, so a result of 0 means
      // "starts with".
      EXPECT_EQ(name->timerName.rfind("newTimer_", 0), 0u) << n << e.name;
      EXPECT_EQ(name->sound.rfind(n < 30 ? "A" : "B", 0), 0u) << n << e.name;
      EXPECT_FALSE(own->keepChannel || name->keepChannel);
    }
    // One tap for each of the 8 bindings in the layer list; with the 5 buttons' events that makes
    // 13.
    EXPECT_EQ(taps, 8) << n;
    EXPECT_EQ(p.events.size(), 13u) << n;
  }
  // Rows of the tap tables: order of the steps (Sequence, Instrument sound, Name), the sound,
  // and the spoken name with its delay and timer.
  const struct {
    int page;
    const char* event;
    // One letter per action, in order: "NIS" means the spoken name is action 0, the instrument
    // sound action 1 and the sprite action 2. The order is data and differs between pages even for
    // the same instrument.
    const char* steps;
    const char* sequence;
    const char* sound;
    int loops;
    double volume;
    const char* name;
    int nameChannel;
    double delay;
    const char* timer;
  } cases[] = {
      {23, "n_bassoon_button_but_03bassoon", "NIS", "fagot", "fagot", 0, 0.8, "A02_ES_40", 18, 3000,
       "newTimer_418"},
      {23, "n_recorder_button_but_01recorder", "INS", "recoder", "flute", 0, 0.8, "A02_ES_01", 9,
       2000, "newTimer_565"},
      {23, "n_flauto_tr_button_but_02flute_tr", "NIS", "flute", "flauta_traveser", 0, 0.8,
       "A_02_ES_01_T", 12, 2000, "newTimer_015"},
      {30, "n_flauto_tr_button_but_02_flute", "ISN", "flute50tr", "flauta_traveser", 0, 0.8,
       "B_02_EN_01_T", 12, 2000, "newTimer_187"},
      {30, "n_recorder_button_but_01recorder", "INS", "recoder", "flute", 0, 0.8, "B02_ENG_01", 9,
       2000, "newTimer_565"},
      {30, "n_tuba_button_but_07tuba", "NIS", "tuba", "tuba10", 1, 0.8, "B02_ENG_36", 14, 2000,
       "newTimer_415"},
      {26, "n_guitarsblues_button_but_09guitarsblues", "SIN", "guitarsblues", "blues_guitars", 0,
       0.8, "A02_ES_02", 17, 2000, "newTimer_770"},
      {31, "n_guitarsblues_button_but_09guitarsblues", "SIN", "guitarsblues", "blues_guitars", 0,
       0.8, "B02_ENG_02", 17, 3000, "newTimer_128"},
      {26, "n_BANJO_button_but_14_banjo", "NIS", "banjo", "banjo", 0, 0.8, "A02_ES_banjo", 23, 2000,
       "newTimer_629"},
      {31, "n_contrabass_button_but_13dbass", "SIN", "dbass", "contrabass07", 0, 1, "B02_ENG_10",
       20, 2000, "newTimer_160"},
      {31, "n_harpsichord_button_but_16harpsi", "SIN", "harpsi", "harpshichord", 1, 0.8,
       "B02_ENG_05", 19, 2000, "newTimer_666"},
      {27, "n_Triangle_button_but_23triangle", "SIN", "triangle", "triangulo", 0, 0.8,
       "A02_ES_triangul", 16, 2000, "newTimer_011"},
      {32, "n_Triangle_button_but_23triangle", "SIN", "triangle", "triangulo", 0, 0.8,
       "B02_ENG_triangl", 16, 2000, "newTimer_918"},
      {32, "n_udu_button_but_19udu", "SIN", "udu", "udu", 0, 0.8, "B02_ENG_15", 28, 2000,
       "newTimer_765"},
      {27, "n_clash_button_but_20cymbals", "SIN", "cymbals", "clashcymbals", 1, 0.8, "A02_ES_39",
       12, 2000, "newTimer_490"},
  };
  for (const auto& c : cases) {
    const auto& e = event(page(c.page), c.event);
    ASSERT_EQ(e.actions.size(), 3u) << c.event;
    const std::string steps = c.steps;
    // The letter's place is the action's index, so with "NIS" the sprite is read from action 2.
    // std::get throws if a sound stands there. Each row needs all three letters, since find()
    // gives npos for a missing one and the index is not checked.
    const auto& sprite = std::get<folio::PlaySprite>(e.actions[steps.find('S')]);
    const auto& own = std::get<folio::PlayAudio>(e.actions[steps.find('I')]);
    const auto& name = std::get<folio::PlayAudio>(e.actions[steps.find('N')]);
    EXPECT_EQ(sprite.sequence, c.sequence) << c.page << c.event;
    EXPECT_EQ(own.sound, c.sound) << c.page << c.event;
    EXPECT_EQ(own.delayMs, 0) << c.page << c.event;
    EXPECT_EQ(own.loops, c.loops) << c.page << c.event;
    EXPECT_EQ(own.volume, c.volume) << c.page << c.event;
    EXPECT_EQ(name.sound, c.name) << c.page << c.event;
    EXPECT_EQ(name.channel, c.nameChannel) << c.page << c.event;
    EXPECT_EQ(name.delayMs, c.delay) << c.page << c.event;
    EXPECT_EQ(name.timerName, c.timer) << c.page << c.event;
  }
  // Spoken-name files keep their whole name; only the key is cut to 15 characters.
  EXPECT_EQ(std::get<folio::SoundLayer>(layer(page(27), "page_audio_A02_ES_triangul").data).file,
            "A02_ES_triangulo.mp3");
  // B02_ENG_triangle has 16 characters, so the key loses its last letter while the file name keeps
  // it.
  EXPECT_EQ(std::get<folio::SoundLayer>(layer(page(32), "page_audio_B02_ENG_triangl").data).file,
            "B02_ENG_triangle.mp3");
  // This name is exactly 15 characters long, the longest that stays uncut.
  EXPECT_EQ(book::spokenNameKey("B02_ENG_maracas"), "B02_ENG_maracas");
}

TEST(FamilyPages, ControlsLeadToThePagesOfTheirLanguageAtOnce) {
  const struct {
    int page;
    const char* event;
    // Close leads to page 1 in both languages, but back leads to 25 or 29 and bingo to 22 or 33.
    // The tabs stay within 23, 26, 27 or within 30, 31, 32.
    int target;
  } cases[] = {
      {23, "plkb_close_button_but_home", 1},         {23, "plkb_back_button_but_todos", 25},
      {23, "bingo_button_but_gobingosoun", 22},      {23, "cuerda_b_button_but_gocuerda", 26},
      {23, "percus_b_button_but_gopercuss", 27},     {26, "plkb_close_button_but_home", 1},
      {26, "plkb_back_button_but_todos", 25},        {26, "bingo_button_but_gobingo", 22},
      {26, "viento_b_button_but_goviento", 23},      {26, "percus_b_button_but_gopercuss", 27},
      {27, "plkb_close_button_but_gohome", 1},       {27, "plkb_back_button_but_gotodos", 25},
      {27, "bingo_button_but_Go_bingo", 22},         {27, "viento_b_button_f_goviento", 23},
      {27, "cuerda_b_button_f_gocuerda", 26},        {30, "plkb_close_button_but_home", 1},
      {30, "plkb_back_button_but_todos", 29},        {30, "play_bingo_button_but_gobingo", 33},
      {30, "string_b_EN_button_but_gostring", 31},   {30, "percuss_b_EN_button_but_gopercuss", 32},
      {31, "plkb_close_button_but_home", 1},         {31, "plkb_back_button_but_todos", 29},
      {31, "play_bingo_button_but_gobingo", 33},     {31, "wind_b_EN_button_but_gowind", 30},
      {31, "percuss_b_EN_button_but_gopercuss", 32}, {32, "plkb_close_button_but_gohome", 1},
      {32, "plkb_back_button_but_gotodos", 29},      {32, "play_bingo_button_but_gobingo", 33},
      {32, "wind_b_EN_button_but_gowind", 30},       {32, "string_b_EN_button_but_gostring", 31},
  };
  for (const auto& c : cases) {
    const auto& e = event(page(c.page), c.event);
    // A control does one thing, and its action must be the page change read below.
    ASSERT_EQ(e.actions.size(), 1u) << c.page << c.event;
    const auto& go = std::get<folio::GotoPage>(e.actions[0]);
    EXPECT_EQ(go.page, c.target) << c.page << c.event;
    EXPECT_EQ(go.effect, "");
    // With no delay and no duration the page changes as soon as the control is used.
    EXPECT_EQ(go.delayMs, 0);
    EXPECT_EQ(go.timeMs, 0);
  }
  // The context's order of events differs from page to page.
  const struct {
    int page;
    // Counts from 0, unlike the layer positions above, so 12 is the last of a page's 13 events.
    // Taps and controls are mixed in this order.
    std::size_t index;
    const char* event;
  } order[] = {
      {23, 0, "bingo_button_but_gobingosoun"},     {23, 12, "n_bassoon_button_but_03bassoon"},
      {26, 0, "viento_b_button_but_goviento"},     {26, 12, "bingo_button_but_gobingo"},
      {27, 4, "plkb_back_button_but_gotodos"},     {27, 5, "n_udu_button_but_19udu"},
      {30, 5, "n_recorder_button_but_01recorder"}, {31, 11, "play_bingo_button_but_gobingo"},
      {32, 12, "plkb_back_button_but_gotodos"},
  };
  for (const auto& o : order) EXPECT_EQ(page(o.page).events.at(o.index).name, o.event) << o.page;
}

}  // namespace
