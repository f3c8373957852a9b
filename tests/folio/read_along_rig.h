// A small book for the read-along, reload and overlay tests: page 1 has a talk button, an
// animated group, the sentence's sound and one button for each command.
#pragma once

#include <algorithm>

#include "engine/headless/headless.h"
#include "engine/scene/text.h"
#include "fixture.h"
#include "folio/book_setup.h"
#include "folio/extlib/sync_sound.h"
#include "folio/page_scene.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"
#include "folio/startup.h"

namespace readalong {

using namespace fixture;
using folio::SentenceOptions;
using folio::SentenceWord;

// "Sing with me", "me" on a line of its own; the sentence's sound is 2 s long.
inline std::vector<SentenceWord> threeWords() {
  // The last two fields are the event raised when the word is reached and a line break after it.
  // ".action_ping" reaches page 1's "action_ping" command, defined without the dot, and shows
  // "marker". So at 700 ms into a reading, tests can see the trigger of "with" by the marker's
  // alpha.
  return {{"Sing", "Sing", 50, 600, 300, "", false},
          {"with", "with", 700, 1200, 300, ".action_ping", true},
          {"me", "me", 1300, 2000, 300, "", false}};
}

inline SentenceOptions baseOptions() {
  SentenceOptions o;
  o.x = 200;
  o.y = 600;
  o.button = "talk";
  o.sentence = "sentence";
  o.line = threeWords();
  o.fontSize = 40;
  return o;
}

// Tapping the layer raises "do_" plus its name, and the page must answer with a command named in
// the same pattern: "add" gives "add_button_do_add".
inline folio::Layer tapTo(const std::string& name, double x, double y) {
  return button(name, "do_" + name, imageButton(name + ".png", x, y, 80, 80));
}

// The engine's trace callback holds a pointer to the Rig, so a Rig must stay where it was
// constructed.
struct Rig {
  TempFolder res, docs;
  std::vector<folio::PageData> pages;
  engine::headless::HeadlessEngine h;
  std::unique_ptr<folio::Runtime> rt;
  std::vector<std::string> trace;

  // Page 2 leads back to page 1.
  explicit Rig(SentenceOptions options = baseOptions(), std::vector<folio::Action> more = {}) {
    folio::SoundLayer s;
    s.file = "sentence.wav";
    folio::SoundLayer other;
    other.file = "other.wav";
    std::vector<folio::Layer> layers = {
        image("talk", {"talk.png", 100, 100, 1800, 1400, 1, std::nullopt}),
        image("f1", {"f1.png", 100, 100, 1800, 1000, 1, std::nullopt}),
        image("f2", {"f2.png", 100, 100, 1800, 1000, 1, std::nullopt}),
        image("f3", {"f3.png", 100, 100, 1800, 1000, 1, std::nullopt}),
        group("anim", {"f1", "f2", "f3"}),
        sound("sentence", s),
        sound("other", other),
        image("marker", {"marker.png", 50, 50, 1000, 1450, 0, std::nullopt})};
    const char* names[] = {"add",  "say",   "pause",  "resume", "busy",  "away",
                           "lang", "plain", "reload", "spin",   "unspin"};
    // The bound must match the number of names. Steps of 170 leave 90 units between buttons 80
    // wide, the last one standing at 100 + 170 * 10 = 1800.
    for (int i = 0; i < 11; ++i) layers.push_back(tapTo(names[i], 100 + 170.0 * i, 100));
    layers.push_back(tapTo("under", 1024, 900));  // where the spinner's panel comes
    // Extra actions run in the same tap as the sentence's, after it is added.
    std::vector<folio::Action> add = {folio::AddSentence{options}};
    add.insert(add.end(), more.begin(), more.end());
    pages = {
        folio::PageData{
            1,
            layers,
            {command("add_button_do_add", add),
             command("say_button_do_say", {folio::PlaySync{"sentence", "talk", threeWords()}}),
             command("pause_button_do_pause", {folio::PauseRead2Me{}}),
             command("resume_button_do_resume", {folio::ResumeRead2Me{}}),
             command("busy_button_do_busy", {folio::PlayAudio{"other", 32, false, 0, 0, 1, ""}}),
             command("away_button_do_away", {folio::GotoPage{2, "", 0, 0}}),
             command("lang_button_do_lang", {folio::SetLanguage{"fr", true}}),
             command("plain_button_do_plain", {folio::SetLanguage{"es", false}}),
             command("reload_button_do_reload", {folio::ReloadPage{true}}),
             command("spin_button_do_spin", {folio::ShowSpinner{"example.org"}}),
             command("unspin_button_do_unspin", {folio::RemoveSpinner{}}),
             command("under_button_do_under", {folio::ShowHide{"marker", true, false, 0, 0, ""}}),
             command("action_ping", {folio::ShowHide{"marker", true, false, 0, 0, ""}})}},
        folio::PageData{2,
                        {tapTo("back", 100, 100)},
                        {command("back_button_do_back", {folio::GotoPage{1, "", 0, 0}})}}};
    writeAssets(res.path.string(), pages, 2000);
    h = engine::headless::makeHeadlessEngine(
        {}, {res.path.string(), docs.path.string(), docs.path.string()});
    // Set before the runtime exists, so that the loading of the book is traced as well.
    h.engine->trace = [this](const std::string& line) { trace.push_back(line); };
    rt = std::make_unique<folio::Runtime>(*h.engine);
    folio::defineBook(*rt, pages);
    folio::loadMain(*rt);
    wait(200);
  }
  // The runtime goes first, while the trace it may still write to is alive; by member order alone
  // the trace would be destroyed before it.
  ~Rig() { rt.reset(); }

  // Moves the engine's own clock, with no real sleeping, and waits add up: wait(490) then wait(30)
  // ends 520 ms on, just past a 500 ms delay.
  void wait(double ms) { h.engine->advanceTo(h.engine->now() + engine::millis(ms)); }
  folio::PageUI& ui() { return *folio::shownPage(*rt); }
  // A real tap at the centre of the object's bounds, so whatever lies on top there receives it.
  void tapAt(const engine::DisplayObject& o) {
    const engine::Box b = o.contentBounds();
    h.engine->tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  // The name is looked up on the page now shown, so "back" works only on page 2. No time passes:
  // timers started by the tap still have their full delay to run.
  void press(const std::string& name) { tapAt(*ui().object(name)); }
  folio::SyncSound& sync() { return *rt->modules.require<folio::SyncSound>("extlib/syncSound"); }
  // Sentences are found by their talk button, so "add" must have been pressed on this showing of
  // the page.
  folio::SyncSound::Sentence& sentence(const std::string& button = "talk") {
    return *sync().sentenceOf(*ui().object(button));
  }
  // Highlight alpha of a word: 0 is unlit, 1 fully lit, between them fading. Words count from 0
  // here but from 1 in timer names: hi(1) belongs with syncSoundTrigger2.
  double hi(std::size_t i) { return sentence().text[i]->activeText->alpha; }
  // Lines of the trace since `from` that contain `text`.
  int count(const std::string& text, std::size_t from = 0) const {
    // Take `from` from trace.size() before the step under test. Matching is by substring, so
    // "audio play" counts plays on every channel.
    return static_cast<int>(
        std::count_if(trace.begin() + static_cast<std::ptrdiff_t>(from), trace.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // The block is built and fully shown.
  void build() {
    // The wait covers a fadeDuration of up to 1000 ms, then the appearing itself, with 50 ms to
    // spare; a longer fadeDuration needs a further wait.
    press("add");
    wait(1000 + folio::SyncSound::kAppearMs + 50);
  }
};

}  // namespace readalong
