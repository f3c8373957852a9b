// The page-data validator: a page that uses every layer kind and action passes; each planted
// fault is found, alone, with its page, layer or event and a message that names it; the book
// itself has no faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "book/book.h"
#include "driver_support.h"
#include "fixture.h"
#include "folio/validate.h"

using namespace fixture;
using folio::Fault;

namespace {

// The number of the sample page. It is also spelled out in the "page05." names and in the expected
// "page 5" texts, so they have to change together.
constexpr int kPage = 5;

// The default position is the middle of the sample page's 2048 by 1536 background.
folio::ImageLayer picture(const std::string& file, double x = 1024, double y = 768) {
  return {file, 200, 200, x, y, 1, std::nullopt};
}

// A binding has no image of its own: it puts a tap on an object that another layer makes, so the
// object's name is the one thing it must carry.
folio::ButtonLayer binding(const std::string& object) {
  folio::ButtonLayer b;
  b.variant = folio::ButtonLayer::Variant::Binding;
  b.object = object;
  return b;
}

// A key needs two files, one for its normal look and one for when it is pressed; the validator
// reports a key that lacks the second.
folio::ButtonLayer key(const std::string& file, const std::string& pressed) {
  folio::ButtonLayer b;
  b.variant = folio::ButtonLayer::Variant::Key;
  b.image = picture(file, 300, 1400);
  b.pressedFile = pressed;
  return b;
}

folio::SpriteLayer violin() {
  folio::SpriteLayer s;
  s.sheet = "violin.png";
  // Two 100 by 100 cells fill the 200 by 100 sheet exactly, and the third frame uses the first
  // cell again. Moving the second frame to x = 101 would make it end at 201, one past the sheet.
  s.frames = {{0, 0, 100, 100}, {100, 0, 100, 100}, {0, 0, 100, 100}};
  s.sheetWidth = 200;
  s.sheetHeight = 100;
  // Each sequence gives a start frame, counted from 1, and a frame count. "violin" starts at 1 and
  // counts 5 with only 3 frames listed, and it passes: the start must lie within the list, but the
  // count may be larger than it.
  s.sequences = {{"default", 1, 1, 1000, 1, false}, {"violin", 1, 5, 1000, 1, false}};
  s.x = 500;
  s.y = 500;
  return s;
}

folio::SoundLayer soundData(const std::string& file, int channel) {
  folio::SoundLayer s;
  s.file = file;
  s.stopChannel = channel;
  return s;
}

// A sound that starts by itself after 3000 ms. The delay must be above 0 and needs a timer name,
// and -1 is the lowest loop count accepted, so each of these can be broken by changing one field.
folio::SoundLayer delayedSound(const std::string& file, int channel) {
  folio::SoundLayer s = soundData(file, channel);
  s.start = folio::SoundLayer::Start::AfterDelay;
  s.delayMs = 3000;
  s.timerName = "newTimer_108";
  s.volume = 0.5;
  s.loops = -1;
  return s;
}

// Paused, so it waits for a PlayAnimation step that gives its name.
folio::TweenLayer pausedFade() {
  folio::TweenLayer t;
  t.alpha = 1;
  t.duration = 1;
  t.paused = true;
  return t;
}

// The other sort of tween: it follows a path and sets no alpha, so the sample page has one of
// each.
folio::TweenLayer flight() {
  folio::TweenLayer t;
  t.duration = 2;
  t.delay = 2;
  t.paused = true;
  t.path = {{0, 0},     {100, 0},   {200, 100}, {300, 300},
            {300, 300}, {300, 300}, {300, 300}, {300, 300}};
  return t;
}

// A sentence on the card, read with the violin's sound; its second word raises an event.
folio::SentenceOptions sentence() {
  folio::SentenceOptions o;
  o.button = "card";
  o.sentence = "violin";
  // The trigger starts with a dot, which stands for the name of the page: on page 5,
  // ".action_act_01" is read as "page05.action_act_01". The first word has an empty trigger and
  // raises nothing.
  o.line = {{"la", "la", 0, 300, 100, "", false},
            {"la", "la", 300, 600, 100, ".action_act_01", false}};
  return o;
}

// A relay carries no actions, since they would never run; the validator reports a relay that has
// some.
folio::EventCommand relay(const std::string& name) {
  return {name, {}, true};
}

// Every layer kind and button variant, every action, a relay for each tween, an action event
// raised both ways, and one name listed twice with the same command.
folio::PageData validPage() {
  folio::PageData p{kPage, {}, {}};
  // The order of the list is part of what is checked. An object must be made before a group or
  // tween that uses it, so "white" and "card" come before gp_box, and gp_box before its tween
  // app_box.
  p.layers = {
      image("bg", {"p5/bg.png", 2048, 1536, 1024, 768, 1, std::nullopt}),
      {"white_vector_", folio::RectLayer{1024, 768, 600, 400, {1, 1, 1, 1}, 0.5}},
      sprite("n_violin", violin()),
      button("n_violin", "but_10violin", binding("n_violin")),
      button("card", "but_card", imageButton("card.png", 800, 800, 200, 200, 2)),
      button("key_c", "but_c", key("key_c.png", "p5/key_c_on.png")),
      pageTap("but_next"),
      sound("violin", soundData("violin.mp3", 10)),
      sound("intro", delayedSound("intro.mp3", 3)),
      group("gp_box", {"white", "card"}),
      timer("timer_disapp", {0, "action_act_disapp"}),
      tween("gp_box", "app_box", pausedFade()),
      tween("card", "fly_card", flight()),
  };
  // The cases below count on the number of steps here. The violin's tap has three, so a step added
  // to it is step 4; action_act_01 and action_act_GO have two each, so an added one is step 3. A
  // new step in one of these changes the numbers in the expected messages.
  p.events = {
      command("n_violin_button_but_10violin",
              {folio::PlaySprite{"n_violin", "violin"},
               folio::PlayAudio{"violin", 10, false, 0, 1, 0.8, "newTimer_001"},
               folio::CreateTimer{"timer_818", 2.5, ".action_act_GO", 1}}),
      command("card_button_but_card",
              {folio::ShowHide{"card", false, false, 1000, 0, "newTransition_608"},
               folio::PlayAnimation{"fly_card"}, folio::PlayAction{"page05.action_act_01"}}),
      command("key_c_button_but_c", {folio::PlayAudio{"violin", 1, true, 0, 0, 1, "newTimer_002"},
                                     folio::StopAudio{"violin", 1, true}}),
      command("page_button_but_next",
              {folio::StopAudio{"intro", 3, false}, folio::GotoPage{6, "crossFade", 1000, 0}}),
      // A sound right after a page change plays at once, from the page being left: allowed.
      command("action_act_GO", {folio::GotoPage{6, "", 0, 0},
                                folio::PlayAudio{"violin", 2, false, 0, 0, 1, "newTimer_434"}}),
      command("action_act_01", {folio::ShowHide{"gp_box", false, false, 1000, 0, "newTransition_1"},
                                folio::PlayAnimation{"app_box"}}),
      command("action_act_disapp",
              {folio::PlayAnimation{"app_box"}, folio::GotoURL{"https://example.org"},
               folio::AddSentence{sentence()}, folio::PlaySync{"violin", "card", sentence().line},
               folio::PauseRead2Me{}, folio::ResumeRead2Me{}, folio::PlayReadMe{"violin", 4},
               folio::ReadMe{kPage}, folio::SetLanguage{"fr", true}, folio::ReloadPage{false},
               folio::ShowSpinner{"example.org"}, folio::RemoveSpinner{}}),
      command("action_act_02", {}),
      command("action_act_02", {}),
      relay("gp_box_anim_app_box"),
      relay("card_anim_fly_card"),
  };
  return p;
}

// Returns a reference into the vector, so it must not be kept across a push_back or insert on the
// layers, which can move them.
folio::Layer& layerOf(folio::PageData& p, const std::string& name) {
  auto it = std::find_if(p.layers.begin(), p.layers.end(), [&](auto& l) { return l.name == name; });
  // A misspelled name in a case throws here, which fails the test with that name instead of
  // reading past the end.
  if (it == p.layers.end()) throw std::logic_error("fixture has no layer " + name);
  return *it;
}

// Gives the first event of that name. action_act_02 is listed twice, so changing it through here
// would leave two different commands under one name, which is itself a fault.
folio::EventCommand& eventOf(folio::PageData& p, const std::string& name) {
  auto it = std::find_if(p.events.begin(), p.events.end(), [&](auto& e) { return e.name == name; });
  if (it == p.events.end()) throw std::logic_error("fixture has no event " + name);
  return *it;
}

// std::get throws if the layer holds another kind of data, so a case cannot change the wrong kind
// unnoticed.
template <class T>
T& dataOf(folio::PageData& p, const std::string& layer) {
  return std::get<T>(layerOf(p, layer).data);
}

// Removes all events of the name. If there is none, the page stays as it was, and the case then
// fails for want of a fault.
void removeEvent(folio::PageData& p, const std::string& name) {
  std::erase_if(p.events, [&](const auto& e) { return e.name == name; });
}

// The step goes to the end, so its number in a message is one more than the event had before.
void addStep(folio::PageData& p, const std::string& event, folio::Action a) {
  eventOf(p, event).actions.push_back(std::move(a));
}

std::string lines(const std::vector<Fault>& faults) {
  std::ostringstream out;
  folio::printFaults(out, faults);
  return out.str();
}

}  // namespace

// The ground for the cases below: a fault already in the sample page would add to each planted
// one, and none would be found alone.
TEST(Validate, PageWithEveryKindPasses) {
  const auto faults = folio::validate({validPage()});
  EXPECT_TRUE(faults.empty()) << lines(faults);
}

// Each case changes a fresh sample page in one way and expects exactly one fault. Where a change
// would bring a second fault with it, such as a new button without its event, the case also adds
// what is needed to prevent that.
TEST(Validate, EachPlantedFaultIsFoundAlone) {
  using L = folio::Layer;
  using S = Fault::Subject;
  const std::string onTap = "n_violin_button_but_10violin";
  struct Case {
    std::string planted;
    // Changes the page in place. Some of these functions hold onTap by reference, so it has to
    // outlive the loop that calls them.
    std::function<void(folio::PageData&)> plant;
    S subject;
    std::string name;      // the layer or event the fault is reported on
    std::string fragment;  // part of its message
  };
  const std::vector<Case> cases = {
      // Names and kinds.
      {"name of no kind",
       [](auto& p) {
         // The data is a proper picture; only the name lacks a part that tells the kind, as
         // "_image_" does in bg_image_.
         p.layers.push_back(L{"stray", picture("s.png")});
       },
       S::Layer, "stray", "carries no layer kind"},
      {"kind against data",
       [](auto& p) {
         p.layers.push_back(L{"extra_image_", soundData("x.mp3", 1)});
       },
       S::Layer, "extra_image_", "kind image, but sound data"},
      {"common layer listed",
       [](auto& p) {
         p.layers.push_back(L{"page_common", picture("c.png")});
       },
       S::Layer, "page_common", "reserved name"},
      {"len as a name",
       [](auto& p) {
         // This name tells no kind either, but just the reserved name is reported: one fault for
         // the layer, not two.
         p.layers.push_back(L{"len", picture("c.png")});
       },
       S::Layer, "len", "reserved name"},
      {"layer name twice", [](auto& p) { p.layers.push_back(p.layers[0]); }, S::Layer, "bg_image_",
       "repeats the name of an earlier layer"},
      {"two layers make one object",
       [](auto& p) {
         p.layers.push_back(button("bg", "but_bg", imageButton("bg2.png", 10, 10)));
         // A button needs an event of its name, so it gets one here; the clash over the object
         // "bg" is then the only thing wrong.
         p.events.push_back(command("bg_button_but_bg", {}));
       },
       S::Layer, "bg_button_but_bg", "object \"bg\" is already made by layer bg_image_"},
      {"image without a file", [](auto& p) { dataOf<folio::ImageLayer>(p, "bg_image_").file = ""; },
       S::Layer, "bg_image_", "image without a file"},
      // Button variants.
      {"image button without image",
       [](auto& p) { dataOf<folio::ButtonLayer>(p, "card_button_but_card").image.file = ""; },
       S::Layer, "card_button_but_card", "image button without an image file"},
      {"binding without object",
       [](auto& p) { dataOf<folio::ButtonLayer>(p, "n_violin_button_but_10violin").object = ""; },
       S::Layer, "n_violin_button_but_10violin", "tap binding without an object"},
      {"page-wide name, other variant",
       [](auto& p) { layerOf(p, "page_button_but_next").data = binding("bg"); }, S::Layer,
       "page_button_but_next", "page-wide name, but a tap binding"},
      {"page-wide variant, other name",
       [](auto& p) {
         // Only the variant changes. The name still begins with the sprite and not with "page", so
         // the two disagree.
         dataOf<folio::ButtonLayer>(p, "n_violin_button_but_10violin").variant =
             folio::ButtonLayer::Variant::PageWide;
       },
       S::Layer, "n_violin_button_but_10violin", "page-wide tap layer not named"},
      {"key without pressed file",
       [](auto& p) { dataOf<folio::ButtonLayer>(p, "key_c_button_but_c").pressedFile = ""; },
       S::Layer, "key_c_button_but_c", "widget key without a pressed file"},
      // Objects that layers name.
      {"binding of an absent object",
       [](auto& p) {
         // The sprite layer itself stays, so the step in the same event that plays n_violin still
         // finds its sprite and adds no fault.
         dataOf<folio::ButtonLayer>(p, "n_violin_button_but_10violin").object = "harp";
       },
       S::Layer, "n_violin_button_but_10violin", "object \"harp\" is not made on the page"},
      {"tween of an absent object",
       [](auto& p) {
         p.layers.push_back(tween("gp_menu", "menu_start", pausedFade()));
         // The tween gets its relay, which leaves the absent object as the only fault.
         p.events.push_back(relay("gp_menu_anim_menu_start"));
       },
       S::Layer, "gp_menu_anim_menu_start", "object \"gp_menu\" is not made on the page"},
      {"tween before its object",
       [](auto& p) {
         // "bg" is on the page, but a tween put at the very front comes before the layer that
         // makes it. The message therefore names that later layer and does not call the object
         // absent.
         p.layers.insert(p.layers.begin(), tween("bg", "zoom", pausedFade()));
         p.events.push_back(relay("bg_anim_zoom"));
       },
       S::Layer, "bg_anim_zoom", "object \"bg\" is made only later, by layer bg_image_"},
      {"group member absent",
       [](auto& p) {
         dataOf<folio::GroupLayer>(p, "page_group_gp_box").members.push_back("ghost");
       },
       S::Layer, "page_group_gp_box", "member \"ghost\" is not made on the page"},
      {"group member made later",
       [](auto& p) {
         // Added at the end, so it is made after the group. The group is looked up only after this
         // push, because the push can move the layers.
         p.layers.push_back(image("late", picture("late.png")));
         dataOf<folio::GroupLayer>(p, "page_group_gp_box").members.push_back("late");
       },
       S::Layer, "page_group_gp_box", "member \"late\" is made only later, by layer late_image_"},
      {"tween name twice",
       [](auto& p) {
         // The two tweens belong to different objects, but a PlayAnimation step gives just the
         // tween's name, so a name may be used once on a page.
         p.layers.push_back(tween("bg", "app_box", pausedFade()));
         p.events.push_back(relay("bg_anim_app_box"));
       },
       S::Layer, "bg_anim_app_box",
       "tween name \"app_box\" is already used by layer gp_box_anim_app_box"},
      // Sequences.
      {"frame count 0",
       [](auto& p) {
         dataOf<folio::SpriteLayer>(p, "n_violin_spritesheet_").sequences[1].count = 0;
       },
       S::Layer, "n_violin_spritesheet_", "sequence \"violin\": frame count 0, below 1"},
      {"start frame past the list",
       [](auto& p) {
         // Start frames count from 1, so with 3 frames the last valid start is 3, and 4 is the
         // first one outside.
         dataOf<folio::SpriteLayer>(p, "n_violin_spritesheet_").sequences[1].start = 4;
       },
       S::Layer, "n_violin_spritesheet_", "start frame 4 outside the 3 frames"},
      {"frame outside the sheet",
       [](auto& p) { dataOf<folio::SpriteLayer>(p, "n_violin_spritesheet_").frames[1].x = 101; },
       S::Layer, "n_violin_spritesheet_",
       "frame 2 (101,0 100x100) does not fit the sheet (200x100)"},
      // Sound layers.
      {"stop channel 33",
       [](auto& p) { dataOf<folio::SoundLayer>(p, "page_audio_violin").stopChannel = 33; },
       S::Layer, "page_audio_violin", "stop channel 33 outside 1 to 32"},
      {"delayed start without timer",
       [](auto& p) { dataOf<folio::SoundLayer>(p, "page_audio_intro").timerName = ""; }, S::Layer,
       "page_audio_intro", "names no timer"},
      {"delayed start of 0 ms",
       [](auto& p) { dataOf<folio::SoundLayer>(p, "page_audio_intro").delayMs = 0; }, S::Layer,
       "page_audio_intro", "delay of 0 ms"},
      {"layer volume above 1",
       [](auto& p) { dataOf<folio::SoundLayer>(p, "page_audio_intro").volume = 1.5; }, S::Layer,
       "page_audio_intro", "volume 1.5 outside 0 to 1"},
      {"layer loops below -1",
       [](auto& p) { dataOf<folio::SoundLayer>(p, "page_audio_intro").loops = -2; }, S::Layer,
       "page_audio_intro", "loop count -2, below -1"},
      // Events that layers need.
      {"button without its event", [](auto& p) { removeEvent(p, "key_c_button_but_c"); }, S::Layer,
       "key_c_button_but_c", "no event of its name"},
      {"timer raising an unknown event",
       [](auto& p) {
         // A timer layer gives the bare name of the event, while a step puts a dot or the page's
         // name before it.
         dataOf<folio::TimerLayer>(p, "page_timer_timer_disapp").event = "action_gone";
       },
       S::Layer, "page_timer_timer_disapp",
       "raises \"action_gone\", which is not an event of the page"},
      {"tween without relay", [](auto& p) { removeEvent(p, "card_anim_fly_card"); }, S::Layer,
       "card_anim_fly_card", "no relay event"},
      {"tween event not a relay", [](auto& p) { eventOf(p, "card_anim_fly_card").relay = false; },
       S::Layer, "card_anim_fly_card", "not a relay"},
      // Events.
      {"event name twice, other command",
       [](auto& p) {
         // Listing a name twice is no fault in itself: the sample page does so with action_act_02,
         // where both commands are the same. Here the second command differs from the first.
         p.events.push_back(command("action_act_01", {folio::PlayAnimation{"fly_card"}}));
       },
       S::Event, "action_act_01", "repeats an earlier event's name with another command"},
      {"relay without tween layer", [](auto& p) { p.events.push_back(relay("card_anim_gone")); },
       S::Event, "card_anim_gone", "without a tween layer"},
      {"relay with actions",
       [](auto& p) { eventOf(p, "card_anim_fly_card").actions = {folio::GotoURL{"x"}}; }, S::Event,
       "card_anim_fly_card", "with actions, which never run"},
      // What command steps name.
      {"fade of an absent object",
       [&](auto& p) {
         addStep(p, onTap, folio::ShowHide{"ghost", false, false, 1000, 0, "t"});
       },
       S::Event, onTap, "step 4 (showHide): no object \"ghost\" on the page"},
      {"play of an absent sound",
       [&](auto& p) {
         addStep(p, onTap, folio::PlayAudio{"harp", 1, false, 0, 0, 1, "n"});
       },
       S::Event, onTap, "step 4 (playAudio): no sound \"harp\""},
      {"call of a family the library lacks",
       [&](auto& p) {
         addStep(p, onTap, folio::FamilyCall{"Paint", "brush", {}});
       },
       S::Event, onTap, "step 4 (familyCall): no family \"Paint\" in the actions library"},
      {"sentence on an absent button",
       [&](auto& p) {
         // sentence() returns a new value on each call, so the change stays in this case.
         auto o = sentence();
         o.button = "ghost";
         addStep(p, onTap, folio::AddSentence{o});
       },
       S::Event, onTap, "step 4 (addSentence): no object \"ghost\" on the page"},
      {"sentence word raising an unknown event",
       [&](auto& p) {
         auto o = sentence();
         // The second word is the one with a trigger. The message shows the name with the page put
         // in front, "page05.action_none".
         o.line[1].trigger = ".action_none";
         addStep(p, onTap, folio::AddSentence{o});
       },
       S::Event, onTap, "step 4 (addSentence): raises \"page05.action_none\""},
      {"reading of an absent sound",
       [&](auto& p) {
         // The button exists and the line has no words, so nothing but the sound can be at fault.
         addStep(p, onTap, folio::PlaySync{"harp", "card", {}});
       },
       S::Event, onTap, "step 4 (playSync): no sound \"harp\""},
      {"stop of an absent sound",
       [&](auto& p) {
         addStep(p, onTap, folio::StopAudio{"harp", 1, false});
       },
       S::Event, onTap, "step 4 (stopAudio): no sound \"harp\""},
      {"sprite step on an image",
       [&](auto& p) {
         // "card" is an object of the page, so this gets a message of its own, apart from the one
         // for a sprite that is not there at all.
         addStep(p, onTap, folio::PlaySprite{"card", "default"});
       },
       S::Event, onTap, "\"card\" is not a sprite"},
      {"sprite step, unknown sequence",
       [&](auto& p) {
         addStep(p, onTap, folio::PlaySprite{"n_violin", "cello"});
       },
       S::Event, onTap, "sprite \"n_violin\" has no sequence \"cello\""},
      {"sprite step, absent sprite",
       [&](auto& p) {
         addStep(p, onTap, folio::PlaySprite{"harp", "default"});
       },
       S::Event, onTap, "no sprite \"harp\""},
      {"unknown tween", [&](auto& p) { addStep(p, onTap, folio::PlayAnimation{"round_03"}); },
       S::Event, onTap, "no tween \"round_03\""},
      // Channels, volumes and loops of steps.
      {"play on channel 0",
       [&](auto& p) {
         // Channels run from 1 to 32, so 0 is the first value below the range.
         addStep(p, onTap, folio::PlayAudio{"violin", 0, false, 0, 0, 1, "n"});
       },
       S::Event, onTap, "channel 0 outside 1 to 32"},
      {"stop on channel 40",
       [&](auto& p) {
         addStep(p, onTap, folio::StopAudio{"violin", 40, false});
       },
       S::Event, onTap, "channel 40 outside 1 to 32"},
      {"play volume below 0",
       [&](auto& p) {
         addStep(p, onTap, folio::PlayAudio{"violin", 1, false, 0, 0, -0.5, "n"});
       },
       S::Event, onTap, "volume -0.5 outside 0 to 1"},
      {"play loops below -1",
       [&](auto& p) {
         addStep(p, onTap, folio::PlayAudio{"violin", 1, false, 0, -3, 1, "n"});
       },
       S::Event, onTap, "loop count -3, below -1"},
      {"delayed play without timer",
       [&](auto& p) {
         // The delay of 1000 ms calls for a timer, and the empty last field gives it no name.
         addStep(p, onTap, folio::PlayAudio{"violin", 1, false, 1000, 0, 1, ""});
       },
       S::Event, onTap, "delayed but names no timer"},
      // Page changes.
      {"target page 59",
       [&](auto& p) {
         // The limit is the length of the book, not of the list passed in: validate gets page 5
         // alone here, yet page 6 is accepted as a target in the sample page and 59 is refused.
         addStep(p, "action_act_01", folio::GotoPage{59, "", 0, 0});
       },
       S::Event, "action_act_01", "target page 59 outside 1 to 58"},
      {"target page 0",
       [&](auto& p) {
         addStep(p, "action_act_01", folio::GotoPage{0, "", 0, 0});
       },
       S::Event, "action_act_01", "target page 0 outside 1 to 58"},
      {"target the page itself",
       [&](auto& p) {
         addStep(p, "action_act_01", folio::GotoPage{kPage, "", 0, 0});
       },
       S::Event, "action_act_01", "target is the page itself"},
      {"unknown effect",
       [&](auto& p) {
         // The sample page uses "crossFade" and the empty effect, and both pass.
         addStep(p, "action_act_01", folio::GotoPage{6, "slide", 0, 0});
       },
       S::Event, "action_act_01", "unknown effect \"slide\""},
      // Raised events.
      {"action of no event", [&](auto& p) { addStep(p, onTap, folio::PlayAction{".action_none"}); },
       S::Event, onTap, "raises \"page05.action_none\", which is not an event of the page"},
      {"timer under another page's name",
       [&](auto& p) {
         // An event action_act_GO does exist on page 5, so only the page name in front is wrong.
         addStep(p, onTap, folio::CreateTimer{"timer_1", 2, "page06.action_act_GO", 1});
       },
       S::Event, onTap, "raises \"page06.action_act_GO\" under another page's name"},
      {"action without page name",
       [&](auto& p) { addStep(p, onTap, folio::PlayAction{"action_act_01"}); }, S::Event, onTap,
       "raises \"action_act_01\", which carries no page name"},
      // Timers that would start after the page change.
      {"delayed sound after gotoPage",
       [](auto& p) {
         // Takes the place of step 2, a sound with delay 0 that plays at once and is allowed. With
         // 1000 ms it would need a timer after the page change of step 1.
         eventOf(p, "action_act_GO").actions[1] =
             folio::PlayAudio{"violin", 2, false, 1000, 0, 1, "t"};
       },
       S::Event, "action_act_GO",
       "step 2 (playAudio): starts a timer after the gotoPage of step 1"},
      {"timer after gotoPage",
       [](auto& p) {
         addStep(p, "action_act_GO", folio::CreateTimer{"timer_1", 2, ".action_act_01", 1});
       },
       S::Event, "action_act_GO",
       "step 3 (createTimer): starts a timer after the gotoPage of step 1"},
      {"delayed gotoPage after gotoPage",
       [](auto& p) {
         // Page 7 is a valid target; the 500 ms delay is what is reported, since it starts a
         // timer.
         addStep(p, "action_act_GO", folio::GotoPage{7, "", 500, 0});
       },
       S::Event, "action_act_GO", "step 3 (gotoPage): starts a timer after the gotoPage of step 1"},
  };
  for (const auto& c : cases) {
    // A new page for each case, so that no change carries over to the next.
    folio::PageData page = validPage();
    c.plant(page);
    const auto faults = folio::validate({page});
    // Any other count prints all the faults and goes on to the next case. It also keeps faults[0]
    // below from being read when the list is empty.
    if (faults.size() != 1u) {
      ADD_FAILURE() << c.planted << ": " << faults.size() << " faults:\n" << lines(faults);
      continue;
    }
    const Fault& f = faults[0];
    EXPECT_EQ(f.page, kPage) << c.planted;
    EXPECT_EQ(f.subject, c.subject) << c.planted << ": " << folio::describe(f);
    EXPECT_EQ(f.name, c.name) << c.planted << ": " << folio::describe(f);
    // Only a part of the message is compared here; the test below compares whole lines.
    EXPECT_NE(f.message.find(c.fragment), std::string::npos)
        << c.planted << ": " << folio::describe(f);
  }
}

TEST(Validate, FaultsPrintOnePerLineWithPageAndName) {
  // One fault in a layer and one in an event, to fix the full text of both sorts of line and their
  // order, with the layer first.
  folio::PageData page = validPage();
  dataOf<folio::SpriteLayer>(page, "n_violin_spritesheet_").sequences[1].count = 0;
  addStep(page, "action_act_01", folio::GotoPage{59, "", 0, 0});
  EXPECT_EQ(lines(folio::validate({page})),
            "page 5, layer n_violin_spritesheet_: sequence \"violin\": frame count 0, below 1\n"
            "page 5, event action_act_01: step 3 (gotoPage): target page 59 outside 1 to 58\n");
}

// Counts the book's totals from its data, then starts the same pages and compares the counts with
// what the running program reports. Pages other than the sample are empty, so the page part of the
// sums comes from page 5 alone.
TEST(Validate, TotalsMatchWhatTheStartUpMaps) {
  std::vector<folio::PageData> pages;
  for (int n = 1; n <= book::kPages; ++n)
    pages.push_back(n == kPage ? validPage() : folio::PageData{n, {}, {}});
  const folio::Totals t = folio::totals(pages);
  // Eleven events, one name listed twice; seven start-up commands; 58 pages and the application.
  EXPECT_EQ(t.commandNames, 10u + 7u);
  EXPECT_EQ(t.mappings, 11u + 7u);
  EXPECT_EQ(t.mediators, 59u);

  // The script waits before the dump so that the start-up has run when the context is written out.
  auto r = runScript(pages, "wait 200\ndump context\n");
  // Stops here if the run failed, as there might be no dump to parse.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto context = nlohmann::json::parse(r.dump(0));
  // The names come to 17 and the mappings to 18, because action_act_02 counts once as a name and
  // twice as a mapping. The names are what is compared here.
  EXPECT_EQ(context["commands"].get<std::size_t>(), t.commandNames);
  EXPECT_EQ(context["mediators"].get<std::size_t>(), t.mediators);
}

TEST(Validate, BookHasNoFaults) {
  const auto pages = book::pages();
  // Page 2's menu tween names a group that the page does not build: the page is meant so, and the
  // tween is simply not made there.
  const std::vector<std::pair<int, std::string>> meant = {{2, "gp_menu_anim_menu_start"}};
  // Collects the faults that are not on the list above, so a failure prints just those.
  std::vector<Fault> faults;
  for (const auto& f : folio::validate(pages)) {
    const bool isMeant = std::any_of(meant.begin(), meant.end(), [&](const auto& m) {
      // Page, name and whole message must all match, so a different fault in the same tween is
      // still reported.
      return f.page == m.first && f.name == m.second &&
             f.message == "object \"gp_menu\" is not made on the page";
    });
    if (!isMeant) faults.push_back(f);
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
  // Every page is written: the context maps 1,476 names (one of them three times) and 59 views.
  const folio::Totals t = folio::totals(pages);
  // Adding or removing an event in the book changes these numbers. A name listed three times adds
  // two to the mappings, hence 1478 against 1476.
  EXPECT_EQ(t.commandNames, 1476u);
  EXPECT_EQ(t.mappings, 1478u);
  EXPECT_EQ(t.mediators, 59u);
}
