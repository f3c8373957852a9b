// The pond maps, the promotion pages and the pond scene, listening and keyboard pages as data.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/links.h"

namespace {

// Pages are numbered from 1, so page 12 is element 11 of the list. The list is built on the first
// call and lives until the program ends, which lets the helpers below hand out references into it.
// A number outside it, 0 included, makes at() throw.
const folio::PageData& page(int number) {
  static const std::vector<folio::PageData> all = book::pages();
  return all.at(static_cast<std::size_t>(number - 1));
}

// The first layer of that name wins. A missing name throws with the page and the name in the
// message, so a renamed layer shows up as a readable test failure at the place of the call.
const folio::Layer& layer(int number, const std::string& name) {
  for (const auto& l : page(number).layers)
    if (l.name == name) return l;
  throw std::runtime_error("page " + std::to_string(number) + " has no layer " + name);
}

// The caller names the layer's type, as in data<folio::TweenLayer>(12, name). std::get throws when
// the layer holds another kind, so a call checks the kind as well as the presence of the layer.
template <class T>
const T& data(int number, const std::string& name) {
  return std::get<T>(layer(number, name).data);
}

// The first event of that name is returned. Page 21 maps one name three times, so a test that
// cares about repeats has to walk the page's events itself.
const folio::EventCommand& event(int number, const std::string& name) {
  for (const auto& e : page(number).events)
    if (e.name == name) return e;
  throw std::runtime_error("page " + std::to_string(number) + " has no event " + name);
}

// Keeps the order of the actions and passes over the other kinds, so an event that also plays a
// sound still compares equal to the bare list of its tweens.
std::vector<std::string> tweensPlayed(const folio::EventCommand& e) {
  std::vector<std::string> names;
  for (const auto& a : e.actions)
    if (auto* p = std::get_if<folio::PlayAnimation>(&a)) names.push_back(p->tween);
  return names;
}

TEST(PondPages, LayerAndEventCounts) {
  struct Case {
    int page, layers, events;  // layers with the common layer; every mapping of the context
  };
  // Twin pages stand side by side with equal layer counts. Pages 20 and 21 differ in their events:
  // four of the 12 on page 21 are the action_act_ ones counted in the promotion test below.
  const Case cases[] = {{12, 43, 24}, {13, 43, 24}, {14, 19, 5},  {17, 19, 5}, {15, 28, 9},
                        {18, 28, 9},  {16, 63, 26}, {19, 63, 26}, {20, 10, 8}, {21, 10, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    // The page's own list leaves out the common layer, hence the 1: the 43 given for page 12 means
    // 42 entries here.
    EXPECT_EQ(page(c.page).layers.size() + 1, static_cast<std::size_t>(c.layers));
    EXPECT_EQ(page(c.page).events.size(), static_cast<std::size_t>(c.events));
  }
}

// Twin pages hold the same layer names in the same places, but where the pages differ.
TEST(PondPages, TwinsDifferOnlyInTheirOwnPlaces) {
  struct Case {
    int a, b;
    std::set<int> own;  // places counted from 1, the common layer being the first
  };
  // The places listed are exact in both directions: a listed place must have different names on
  // the two pages and an unlisted one the same name. A layer inserted in the middle shifts the
  // places after it, and the sets must shift with them.
  const Case cases[] = {
      {12, 13, {17, 20, 21, 22, 23, 24, 25, 26, 35, 36, 37, 38, 39, 40, 41, 42, 43}},
      {14, 17, {13, 14, 16, 17, 18, 19}},
      {15, 18, {17, 18, 19, 20, 21, 22, 23, 24}},
      {16, 19, {7, 35, 36, 37, 38}},
      {20, 21, {2, 4, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("pages " + std::to_string(c.a) + " and " + std::to_string(c.b));
    const auto& la = page(c.a).layers;
    const auto& lb = page(c.b).layers;
    // The loop runs over the first page's layers and indexes the second's with the same number, so
    // unequal lengths have to stop the test here.
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
      // Index 0 is place 2, because place 1 belongs to the common layer, which the list does not
      // hold.
      const int place = static_cast<int>(i) + 2;
      // The kind of layer must match even where the names are allowed to differ: a button on one
      // twin cannot face a picture on the other.
      EXPECT_EQ(la[i].data.index(), lb[i].data.index()) << "place " << place;
      if (c.own.count(place))
        EXPECT_NE(la[i].name, lb[i].name) << "place " << place;
      else
        EXPECT_EQ(la[i].name, lb[i].name) << "place " << place;
    }
  }
}

// Where every control of the pond pages leads.
TEST(PondPages, PageChanges) {
  struct Case {
    int page;
    const char* event;
    int target;
    const char* effect;
    double delayMs;
  };
  // Twins get rows of their own because they are not mirror images: but_03 leads on with another
  // effect on page 12 than on page 13, and the event names differ in places too.
  const Case cases[] = {
      {12, "plkbut_03_button_but_03", 14, "crossFade", 0},
      {12, "plktouch_button_but_manina", 14, "crossFade", 0},
      {12, "plkb_close_button_but_promo", 20, "", 0},
      {12, "plkB_ENG_large_button_but_goENG", 13, "", 0},
      {12, "plknaranja_button_go_creditos", 20, "", 0},
      {13, "plkbut_03_button_but_03", 17, "", 0},
      {13, "plktouch_button_but_manina", 17, "crossFade", 0},
      {13, "plkb_close_button_but_promo", 21, "", 0},
      {13, "plkB_ESP_large__button_but_goSP", 12, "", 0},
      {13, "plknaranja_button_go_credits", 21, "", 0},
      {14, "page_button_but_details", 15, "crossFade", 1000},
      {17, "page_button_but_details", 18, "crossFade", 1000},
      {15, "plkcartelnext_button_but_game", 16, "fromRight", 0},
      {18, "plkcartelnext_button_but_game", 19, "fromRight", 0},
      {16, "plkb_close_button_but_cerrar", 12, "", 0},
      {19, "plkb_close_button_but_cerrar", 13, "", 0},
      {20, "plkb_back_button_but_back_home", 1, "fromLeft", 0},
      {21, "plkb_back_button_but_back_home", 1, "fromLeft", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " " + c.event);
    const auto& e = event(c.page, c.event);
    // A control that leads to another page does nothing else. The size is asserted first because
    // the next line reads the first action, and std::get then throws if that action is not a page
    // change.
    ASSERT_EQ(e.actions.size(), 1u);
    const auto& go = std::get<folio::GotoPage>(e.actions[0]);
    EXPECT_EQ(go.page, c.target);
    EXPECT_EQ(go.effect, c.effect);
    EXPECT_EQ(go.delayMs, c.delayMs);
    EXPECT_EQ(go.timeMs, 0);
  }
}

// ---- The parents' box of the maps and the promotion pages -------------------------------------

TEST(PondBox, TransparentPartsThatFourPausedTweensFadeInPlace) {
  // hide is used twice, as the name of the text's button layer and as the name of the event its
  // tap raises: the text itself is the button that puts the box away. stem is the part that the
  // four tween names share.
  struct Case {
    int page;
    const char *text, *show, *hide, *orange, *stem;
    double textWidth;
  };
  const Case cases[] = {
      {12, "text_adultos", "page_button_box_padres", "text_adultos_button_exit_padres",
       "plknaranja_button_go_creditos", "padres", 2070},
      {13, "text_Father", "page_button_box_father", "text_Father_button_exit_father",
       "plknaranja_button_go_credits", "father", 2070},
      {20, "text_adultos", "back_promo_jueg_button_app_box", "text_adultos_button_disapp_box",
       "plknaranja_button_but_go_appstore", "padres", 2048},
      {21, "text_Father", "BACK_promo_game_button_app_box", "text_Father_button_disapp_box",
       "plknaranja_button_but_go_appstore", "father", 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    const std::string stem = c.stem;
    const auto& text = data<folio::ButtonLayer>(c.page, c.hide).image;
    const auto& orange = data<folio::ButtonLayer>(c.page, c.orange);
    // Text and orange button both start transparent, so the box stays unseen until the show event
    // plays its tweens.
    EXPECT_EQ(text.alpha, 0);
    EXPECT_EQ(text.width, c.textWidth);
    EXPECT_EQ(orange.image.alpha, 0);
    EXPECT_EQ(orange.taps, 2);
    EXPECT_EQ(orange.image.x, 680);
    EXPECT_EQ(orange.image.y, 916);

    // For page 12 the names come out as text_adultos_anim_padres_app and _disapp, then
    // plknaranja_anim_padres_napp and _ndisapp. The pair ending in app goes to alpha 1, the pair
    // ending in disapp to 0.
    const struct {
      std::string layer;
      double x, y, alpha;
    } fades[] = {
        {std::string(c.text) + "_anim_" + stem + "_app", text.x, text.y, 1},
        {std::string(c.text) + "_anim_" + stem + "_disapp", text.x, text.y, 0},
        {"plknaranja_anim_" + stem + "_napp", 680, 916, 1},
        {"plknaranja_anim_" + stem + "_ndisapp", 680, 916, 0},
    };
    for (const auto& f : fades) {
      SCOPED_TRACE(f.layer);
      const auto& t = data<folio::TweenLayer>(c.page, f.layer);
      // Paused, the tween waits for its event. One run without reflection leaves the picture at
      // the alpha it reached, where a reflected second run would take it back.
      EXPECT_TRUE(t.paused);
      EXPECT_EQ(t.duration, 0.1);
      EXPECT_EQ(t.delay, 0.1);
      EXPECT_EQ(t.repeat, 1);
      EXPECT_FALSE(t.reflect);
      // The target place is the picture's own, and the scale and rotation are the resting ones, so
      // alpha is the one thing the fade changes.
      EXPECT_EQ(t.x, f.x);
      EXPECT_EQ(t.y, f.y);
      EXPECT_EQ(t.alpha, f.alpha);
      EXPECT_EQ(t.xScale, 1);
      EXPECT_EQ(t.rotation, 0);
    }
    // The text first, then the orange button.
    const std::vector<std::string> in = {stem + "_app", stem + "_napp"};
    const std::vector<std::string> out = {stem + "_disapp", stem + "_ndisapp"};
    // On pages 20 and 21 this event has a third action, a sound, which tweensPlayed leaves out.
    // That is why one expected list fits the maps and the promotion pages alike.
    EXPECT_EQ(tweensPlayed(event(c.page, c.show)), in);
    EXPECT_EQ(tweensPlayed(event(c.page, c.hide)), out);
  }
}

// The picture's event is the same one that shows the parents' box. Its first two actions are the
// box's tweens, checked in the test above; here the third is checked.
TEST(Promotion, PictureSpeaksAfterTheBoxAndTheOrangeButtonOpensTheStore) {
  const struct {
    int page;
    const char *picture, *message;
  } cases[] = {{20, "back_promo_jueg_button_app_box", "es_cards_10"},
               {21, "BACK_promo_game_button_app_box", "en_cards_10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    const auto& actions = event(c.page, c.picture).actions;
    ASSERT_EQ(actions.size(), 3u);
    const auto& speak = std::get<folio::PlayAudio>(actions[2]);
    EXPECT_EQ(speak.sound, c.message);
    EXPECT_EQ(speak.channel, 1);
    EXPECT_EQ(speak.delayMs, 0);
    EXPECT_EQ(speak.loops, 0);
    // A sound's layer is named page_audio_ and its key, such as page_audio_es_cards_10. It does
    // not start by itself, and its stopChannel is the channel on which the picture's action plays
    // it.
    const auto& message = data<folio::SoundLayer>(c.page, std::string("page_audio_") + c.message);
    EXPECT_EQ(message.start, folio::SoundLayer::Start::None);
    EXPECT_EQ(message.stopChannel, 1);
    const auto& store = event(c.page, "plknaranja_button_but_go_appstore").actions;
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(std::get<folio::GotoURL>(store[0]).address, book::links::kStoreListing);
  }
  // Page 21 also maps two events that nothing raises, one of them three times.
  std::multiset<std::string> unraised;
  // rfind with position 0 can match only at the start of the name, so it serves as a test for the
  // prefix.
  for (const auto& e : page(21).events)
    if (e.name.rfind("action_act_", 0) == 0) {
      EXPECT_TRUE(e.actions.empty());
      unraised.insert(e.name);
    }
  // A multiset keeps the three equal names apart; a plain set would fold them into one and hide a
  // lost mapping.
  EXPECT_EQ(unraised, (std::multiset<std::string>{"action_act_02", "action_act_02", "action_act_02",
                                                  "action_act_03"}));
}

// ---- Pond maps ----------------------------------------------------------------------------------

TEST(PondMap, SoundsOfEachMap) {
  using S = folio::SoundLayer::Start;
  // Channel and loop count belong to the page as well as to the sound: songmap is on channel 1 on
  // both maps but has 0 loops on page 12 and -1 on page 13.
  const struct {
    int page;
    const char* key;
    int channel;
    S start;
    int loops;
  } cases[] = {
      {12, "songmap", 1, S::AtShow, 0},    {12, "a01_es_01", 2, S::AtShow, 0},
      {12, "a01_es_04", 3, S::None, 0},    {12, "es_cards_10", 4, S::None, 0},
      {13, "b01_eng_01", 4, S::AtShow, 0}, {13, "songmap", 1, S::AtShow, -1},
      {13, "en_cards_10", 5, S::None, 0},  {13, "b01_eng_04", 3, S::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " " + c.key);
    const auto& s = data<folio::SoundLayer>(c.page, std::string("page_audio_") + c.key);
    EXPECT_TRUE(s.stream);
    EXPECT_EQ(s.stopChannel, c.channel);
    EXPECT_EQ(s.start, c.start);
    EXPECT_EQ(s.loops, c.loops);
    EXPECT_EQ(s.release, folio::SoundLayer::Release::Always);
  }
  for (const auto& [number, narration] :
       {std::pair{12, "a01_es_04"}, std::pair{13, "b01_eng_04"}}) {
    // The event has the same name on both maps; only the narration differs. Its channel, 3, is the
    // stopChannel the table above expects for the same sound, so the two have to change together.
    const auto& flute = event(number, "flute_button_but_eligeunN").actions;
    ASSERT_EQ(flute.size(), 2u);
    EXPECT_EQ(std::get<folio::PlayAudio>(flute[0]).sound, narration);
    EXPECT_EQ(std::get<folio::PlayAudio>(flute[0]).channel, 3);
    EXPECT_EQ(std::get<folio::PlaySprite>(flute[1]).sequence, "elige");
  }
}

// A picture's x and y are its centre, so half the width and half the height added give the bottom
// right corner. A plant centred at x 100 and 40 wide would need its tween at x 120.
TEST(PondMap, LeftPlantTurnsAboutItsBottomRightCorner) {
  for (int number : {12, 13}) {
    const auto& t = data<folio::TweenLayer>(number, "plklatifolia_zo_anim_latif_SX");
    const auto& plant = data<folio::ImageLayer>(number, "plklatifolia_zo_image_");
    EXPECT_TRUE(t.pivotBottomRight);
    EXPECT_EQ(t.x, plant.x + plant.width / 2);
    EXPECT_EQ(t.y, plant.y + plant.height / 2);
    EXPECT_EQ(t.rotation, 5);
  }
}

// ---- Pond scene ---------------------------------------------------------------------------------

TEST(PondScene, FlyPathEndsStillAndTheDelayedSoundsDiffer) {
  for (int number : {14, 17}) {
    const auto& fly = data<folio::TweenLayer>(number, "plkb_fly_anim_path_fly");
    // 36 points make nine segments of four. The size is asserted because the loops below index up
    // to point 35.
    ASSERT_EQ(fly.path.size(), 36u);
    // Starts at the second segment, the first having none before it: point 4 must equal point 3,
    // point 8 point 7, and so on. A gap would make the fly jump.
    for (std::size_t i = 4; i < fly.path.size(); i += 4) {
      EXPECT_EQ(fly.path[i].x, fly.path[i - 1].x);  // segments join
      EXPECT_EQ(fly.path[i].y, fly.path[i - 1].y);
    }
    // The four points of the last segment coincide, so the path ends with a stretch in which the
    // fly stays at 1052, 911.
    for (std::size_t i = 32; i < 36; ++i) {
      EXPECT_EQ(fly.path[i].x, 1052);
      EXPECT_EQ(fly.path[i].y, 911);
    }
    EXPECT_FALSE(fly.rotation.has_value());  // it turns along the path
    EXPECT_EQ(fly.xScale, 1);
  }
  const struct {
    int page;
    const char* key;
    double delayMs, fadeInMs;
  } cases[] = {{14, "m_ninfea", 3000, 0},
               {17, "m_ninfea", 2500, 0},
               {14, "mosca2", 14000, 0},
               {17, "mosca2", 14000, 500}};
  // Declared outside the loop so that the timer names are compared across both pages as well as
  // within one. insert reports false in second for a name already seen.
  std::set<std::string> timers;
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " " + c.key);
    const auto& s = data<folio::SoundLayer>(c.page, std::string("page_audio_") + c.key);
    EXPECT_EQ(s.start, folio::SoundLayer::Start::AfterDelay);
    EXPECT_EQ(s.delayMs, c.delayMs);
    EXPECT_EQ(s.fadeInMs, c.fadeInMs);
    EXPECT_TRUE(timers.insert(s.timerName).second) << s.timerName;
  }
}

// ---- Listening pages ----------------------------------------------------------------------------

TEST(Listening, EachTapPlaysItsSoundsOnTheirOwnChannels) {
  struct Case {
    const char* event;
    // A key that begins with {name} stands for the page's own prefix: {name}03 becomes a02_es_03
    // on page 15 and b02_eng_03 on page 18.
    std::vector<std::pair<std::string, int>> sounds;  // with {language} for the spoken name
    const char* sequence;
  };
  // The first three events play one sound, the last three a spoken name and then the instrument.
  // The sound is spelled harpshichord and the sequence harpsichord; both must stay as they are,
  // since they are compared with the page's data.
  const std::vector<Case> cases = {
      {"b_CELLO_button_but_celo", {{"cello", 8}}, "cello"},
      {"b_violin_button_but_violin", {{"violin", 7}}, "violin"},
      {"I_harpshichord_button_but_clavicembal", {{"harpshichord", 6}}, "harpsichord"},
      {"plkb_soundN_button_T_chelo", {{"{name}03", 1}, {"cello", 8}}, "cello"},
      {"plkb_soundN02_button_T_violin", {{"{name}04", 2}, {"violin", 7}}, "violin"},
      {"plkb_soundN03_button_T_clavicembalo",
       {{"{name}05", 3}, {"harpshichord", 6}},
       "harpsichord"},
  };
  for (const auto& [number, name] : {std::pair{15, "a02_es_"}, std::pair{18, "b02_eng_"}}) {
    // Every sound has a channel of its own.
    std::set<int> channels;
    for (const auto& l : page(number).layers)
      if (auto* s = std::get_if<folio::SoundLayer>(&l.data)) {
        EXPECT_TRUE(channels.insert(s->stopChannel).second) << l.name;
      }
    // Together with the check of repeats above, this fixes the number of sounds on the page at
    // eight.
    EXPECT_EQ(channels.size(), 8u);
    for (const auto& c : cases) {
      SCOPED_TRACE("page " + std::to_string(number) + " " + c.event);
      std::vector<std::pair<std::string, int>> played;
      std::string sequence;
      for (const auto& a : event(number, c.event).actions) {
        if (auto* p = std::get_if<folio::PlayAudio>(&a)) {
          played.emplace_back(p->sound, p->channel);
          // The channel given in the action must be the one its sound layer stops. Were they to
          // differ, the layer would name a channel on which its sound is not playing.
          EXPECT_EQ(data<folio::SoundLayer>(number, "page_audio_" + p->sound).stopChannel,
                    p->channel);
        }
        // Without a sprite action the string stays empty and the comparison below fails.
        if (auto* s = std::get_if<folio::PlaySprite>(&a)) sequence = s->sequence;
      }
      // A copy, because the table serves both pages: filled in place on page 15, the keys would
      // still hold the Spanish prefix on page 18.
      auto expected = c.sounds;
      for (auto& [key, channel] : expected)
        if (key.rfind("{name}", 0) == 0) key = name + key.substr(6);
      // Vectors compare in order, so the spoken name has to come before the instrument.
      EXPECT_EQ(played, expected);
      EXPECT_EQ(sequence, c.sequence);
    }
  }
}

// ---- Keyboard pages -----------------------------------------------------------------------------

TEST(Keyboard, EachKeyPlaysItsNoteAndRestartsItsTwoTweens) {
  // number counts the keys from C and channel follows the alphabet: C is key 1 on channel 3, A is
  // key 6 on channel 1. The seven notes thus take channels 1 to 7, one for each.
  const struct {
    char letter;
    int number, channel;
    const char* syllable;
  } keys[] = {{'C', 1, 3, "DO"},  {'D', 2, 4, "RE"}, {'E', 3, 5, "MI"}, {'F', 4, 6, "FA"},
              {'G', 5, 7, "SOL"}, {'A', 6, 1, "LA"}, {'B', 7, 2, "SI"}};
  for (int number : {16, 19}) {
    const std::string folder = "p" + std::to_string(number) + "/";
    for (const auto& k : keys) {
      const std::string digit = std::to_string(k.number);
      // For C on page 16 this gives plkT_01_button_but_C, and the pressed picture below is
      // p16/plkt_11.png, the digit written twice.
      const std::string name = "plkT_0" + digit + "_button_but_" + std::string(1, k.letter);
      SCOPED_TRACE("page " + std::to_string(number) + " " + name);
      const auto& key = data<folio::ButtonLayer>(number, name);
      EXPECT_EQ(key.variant, folio::ButtonLayer::Variant::Key);
      EXPECT_EQ(key.pressedFile, folder + "plkt_" + digit + digit + ".png");

      const auto& actions = event(number, name).actions;
      ASSERT_EQ(actions.size(), 3u);
      const auto& note = std::get<folio::PlayAudio>(actions[0]);
      // The sound is named by the small letter: 'C' - 'A' + 'a' is 'c'.
      const std::string sound(1, static_cast<char>(k.letter - 'A' + 'a'));
      EXPECT_EQ(note.sound, sound);
      EXPECT_EQ(note.channel, k.channel);
      EXPECT_TRUE(note.keepChannel);
      const auto& noteSound = data<folio::SoundLayer>(number, "page_audio_" + sound);
      // Unlike the narrations of the maps, the notes are not streamed and are not released, so a
      // key can be struck again and again with its sound still loaded.
      EXPECT_EQ(noteSound.release, folio::SoundLayer::Release::Never);
      EXPECT_FALSE(noteSound.stream);

      const std::string swell = std::string("nota_") + k.letter;
      const std::string flight = std::string("linear_") + k.syllable;
      const auto played = tweensPlayed(event(number, name));
      const std::set<std::string> both(played.begin(), played.end());
      // Compared as a set because the order of the two tweens is not the same for all keys. The
      // next line checks the order: B plays its flight first, the others their swell.
      EXPECT_EQ(both, (std::set<std::string>{swell, flight}));
      EXPECT_EQ(played.front(), k.letter == 'B' ? flight : swell);

      // For C the layer is plkDO_NOTA_anim_nota_C: the syllable names the picture, the letter the
      // tween.
      const auto& t =
          data<folio::TweenLayer>(number, "plk" + std::string(k.syllable) + "_NOTA_anim_" + swell);
      EXPECT_TRUE(t.paused);
      EXPECT_EQ(t.xScale, 1.1);
      // C stays swollen; the others swell and shrink back.
      EXPECT_EQ(t.repeat, k.letter == 'C' ? 1 : 2);
      EXPECT_EQ(t.reflect, k.letter != 'C');
      EXPECT_EQ(data<folio::ImageLayer>(number, "plk" + std::string(k.syllable) + "_image_").alpha,
                0);
    }
  }
}

TEST(Keyboard, NarrationsAndAmbience) {
  using S = folio::SoundLayer::Start;
  // The channels here run from 8 to 12, clear of the 1 to 7 of the notes, so a key struck during a
  // narration does not take its channel. The sounds ending in 09 and 10 come in opposite order on
  // the two pages.
  const struct {
    int page;
    const char* key;
    int channel;
    S start;
    double delayMs;
    int loops;
  } cases[] = {
      {16, "a04_es_03", 10, S::AtShow, 0, 0},
      {16, "a01_es_09", 12, S::AfterDelay, 20000, 0},
      {16, "a01_es_10", 8, S::AfterDelay, 40000, 0},
      {16, "amb_campo", 11, S::AtShow, 0, -1},
      {19, "b04_eng_03", 9, S::AtShow, 0, 0},
      {19, "b01_eng_10", 10, S::AfterDelay, 20000, 0},
      {19, "b01_eng_09", 12, S::AfterDelay, 40000, 0},
      {19, "amb_campo", 11, S::AtShow, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " " + c.key);
    const auto& s = data<folio::SoundLayer>(c.page, std::string("page_audio_") + c.key);
    EXPECT_TRUE(s.stream);
    EXPECT_EQ(s.stopChannel, c.channel);
    EXPECT_EQ(s.start, c.start);
    EXPECT_EQ(s.delayMs, c.delayMs);
    EXPECT_EQ(s.loops, c.loops);
  }
}

}  // namespace
