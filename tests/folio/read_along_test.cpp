// The read-along on a shown page of a small book: sentences built, read by a tap and
// automatically, words tapped, readings paused; every command an action list raised by a tap.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/headless/headless.h"
#include "engine/text.h"
#include "fixture.h"
#include "folio/book_setup.h"
#include "folio/extlib/sync_sound.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"
#include "folio/startup.h"

using namespace fixture;
using folio::SentenceOptions;
using folio::SentenceWord;

namespace {

// "Sing with me", "me" on a line of its own; the sentence's sound is 2 s long.
std::vector<SentenceWord> threeWords() {
  return {{"Sing", "Sing", 50, 600, 300, "", false},
          {"with", "with", 700, 1200, 300, ".action_ping", true},
          {"me", "me", 1300, 2000, 300, "", false}};
}

SentenceOptions baseOptions() {
  SentenceOptions o;
  o.x = 200;
  o.y = 600;
  o.button = "talk";
  o.sentence = "sentence";
  o.line = threeWords();
  o.fontSize = 40;
  return o;
}

folio::Layer tapTo(const std::string& name, double x, double y) {
  return button(name, "do_" + name, imageButton(name + ".png", x, y, 80, 80));
}

struct Rig {
  TempFolder res, docs;
  std::vector<folio::PageData> pages;
  engine::headless::HeadlessEngine h;
  std::unique_ptr<folio::Runtime> rt;
  std::vector<std::string> trace;

  // Page 1: the talk button, three animation frames in a group, the sentence's sound, and one
  // button for each command. Page 2 leads back.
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
    for (int i = 0; i < 11; ++i) layers.push_back(tapTo(names[i], 100 + 170.0 * i, 100));
    SentenceOptions anim = options;
    anim.button = "anim";
    anim.talkButtonAnimation = true;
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
             command("action_ping", {folio::ShowHide{"marker", true, false, 0, 0, ""}})}},
        folio::PageData{2,
                        {tapTo("back", 100, 100)},
                        {command("back_button_do_back", {folio::GotoPage{1, "", 0, 0}})}}};
    writeAssets(res.path.string(), pages, 2000);
    h = engine::headless::makeHeadlessEngine(
        {}, {res.path.string(), docs.path.string(), docs.path.string()});
    h.engine->trace = [this](const std::string& line) { trace.push_back(line); };
    rt = std::make_unique<folio::Runtime>(*h.engine);
    folio::defineBook(*rt, pages);
    folio::loadMain(*rt);
    wait(200);
  }
  ~Rig() { rt.reset(); }

  void wait(double ms) { h.engine->advanceTo(h.engine->now() + engine::millis(ms)); }
  folio::PageUI& ui() { return *rt->shownPage(); }
  void tapAt(const engine::DisplayObject& o) {
    const engine::Box b = o.contentBounds();
    h.engine->tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  }
  void press(const std::string& name) { tapAt(*ui().object(name)); }
  folio::SyncSound& sync() { return *rt->modules.require<folio::SyncSound>("extlib/syncSound"); }
  folio::SyncSound::Sentence& sentence(const std::string& button = "talk") {
    return *sync().sentenceOf(*ui().object(button));
  }
  double hi(std::size_t i) { return sentence().text[i]->activeText->alpha; }
  // Lines of the trace since `from` that contain `text`.
  int count(const std::string& text, std::size_t from = 0) const {
    return static_cast<int>(
        std::count_if(trace.begin() + static_cast<std::ptrdiff_t>(from), trace.end(),
                      [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  // The block is built and fully shown.
  void build() {
    press("add");
    wait(1000 + folio::SyncSound::kAppearMs + 50);
  }
};

}  // namespace

TEST(ReadAlong, LaysOutWordsLeftToRightAndRightToLeftWithNewLines) {
  struct Case {
    const char* readDir;
    bool leftToRight;
  };
  for (const Case c : {Case{"leftToRight", true}, Case{"rightToLeft", false}, Case{"", false}}) {
    SCOPED_TRACE(c.readDir);
    SentenceOptions o = baseOptions();
    o.readDir = c.readDir;
    Rig rig(o);
    rig.build();
    auto& s = rig.sentence();
    ASSERT_EQ(s.text.size(), 3u);
    const double x0 = o.x + o.padding, y0 = o.y + o.padding, gap = o.fontSize / 5;
    const double w0 = engine::measureText("Sing", "Arial", 40).width;
    auto box = [&](std::size_t i) { return s.text[i]->text->boundsInParent(); };
    for (std::size_t i = 0; i < 3; ++i) {  // the highlight stands on its word
      EXPECT_EQ(s.text[i]->activeText->x, s.text[i]->text->x);
      EXPECT_EQ(s.text[i]->activeText->y, s.text[i]->text->y);
    }
    EXPECT_EQ(box(0).width(), w0);  // measured with the font itself
    EXPECT_EQ(box(0).top, y0);
    EXPECT_EQ(box(1).top, y0);
    EXPECT_NEAR(box(2).top, y0 + 40 * 1.33, 1e-9);  // one line lower
    if (c.leftToRight) {
      EXPECT_EQ(box(0).left, x0);
      EXPECT_NEAR(box(1).left, x0 + w0 + gap, 1e-9);
      EXPECT_EQ(box(2).left, x0);  // starting again at x0
    } else {
      EXPECT_EQ(box(0).right, x0);
      EXPECT_NEAR(box(1).right, x0 - w0 - gap, 1e-9);
      EXPECT_EQ(box(2).right, x0);
    }
    // The block's top-left corner is at (x, y) on the page.
    auto group = s.text[0]->text->parent();
    ASSERT_TRUE(group);
    EXPECT_NEAR(group->contentBounds().left, o.x, 1e-9);
    EXPECT_NEAR(group->contentBounds().top, o.y, 1e-9);
    EXPECT_EQ(group->alpha, 1);
  }
}

TEST(ReadAlong, BlockAppearsAfterItsFadeDurationWithBackgroundAndIncludedButton) {
  SentenceOptions o = baseOptions();
  o.backgroundRectAlpha = 0.5;
  o.backgroundRectColor = {255, 255, 0};
  o.buttonInclude = true;
  o.fadeDuration = 500;
  Rig rig(o);
  auto talk = rig.ui().object("talk");
  rig.press("add");
  EXPECT_EQ(rig.count("timer start timer_ss1 500"), 1);
  auto group = talk->parent();
  ASSERT_NE(group, rig.ui().view().get());  // the button went into the block
  EXPECT_EQ(group->alpha, 0);
  EXPECT_EQ(talk->alpha, 0);
  rig.wait(490);
  EXPECT_EQ(group->alpha, 0);
  rig.wait(20 + folio::SyncSound::kAppearMs);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(talk->alpha, 1);

  // The rounded background lies under everything, around the words and the button's room.
  auto& s = rig.sentence();
  ASSERT_EQ(group->children().front()->kind(), engine::DisplayObject::Kind::Rect);
  auto& back = static_cast<engine::Rect&>(*group->children().front());
  EXPECT_EQ(back.cornerRadius, 12);
  EXPECT_EQ(back.alpha, 0.5);
  EXPECT_EQ(back.fill.b, 0);
  engine::Box words = s.text[0]->text->boundsInParent();
  for (const auto& w : s.text) {
    const engine::Box b = w->text->boundsInParent();
    words = {std::min(words.left, b.left), std::min(words.top, b.top),
             std::max(words.right, b.right), std::max(words.bottom, b.bottom)};
  }
  EXPECT_NEAR(back.width(), words.width() + 2 * 20 + 100, 1e-9);
  EXPECT_NEAR(back.height(), words.height() + 2 * 20, 1e-9);
  EXPECT_NEAR(words.left, o.x + 20 + 100, 1e-9);
  // The button 10 to the right of x, centred on the words' height.
  const engine::Box b = talk->boundsInParent();
  EXPECT_NEAR(b.left, o.x + 10, 1e-9);
  EXPECT_NEAR((b.top + b.bottom) / 2, (words.top + words.bottom) / 2, 1e-9);
  EXPECT_NEAR(group->contentBounds().left, o.x, 1e-9);
}

TEST(ReadAlong, TapReadingLightsEachWordInTimeAndIgnoresASecondTap) {
  SentenceOptions o = baseOptions();
  o.volume = 5;
  Rig rig(o);
  rig.build();
  auto talk = rig.ui().object("talk");
  const std::size_t from = rig.trace.size();
  rig.press("talk");
  EXPECT_EQ(rig.count("audio rewind 32", from), 1);
  EXPECT_EQ(rig.count("audio play 32 sentence.wav loops=0 volume=0.5", from), 1);
  EXPECT_EQ(rig.h.engine->audio().volume(32), 0.5);
  EXPECT_EQ(rig.count("timer start syncSoundTrigger2 700", from), 1);

  // "Sing" is spoken 50 ms in: its lead is cut, it lights at once.
  rig.wait(20);
  EXPECT_GT(rig.hi(0), 0);
  EXPECT_LT(talk->alpha, 1);
  rig.wait(100);
  EXPECT_EQ(rig.hi(0), 1);
  EXPECT_EQ(talk->alpha, 0.9);
  EXPECT_EQ(rig.hi(1), 0);

  // A second tap while the button stands at 0.9 does nothing.
  rig.press("talk");
  EXPECT_EQ(rig.count("audio play", from), 1);
  EXPECT_EQ(rig.count("Warning", from), 0);

  rig.wait(550);  // 670 ms: "Sing" still lit, "with" lighting up ahead of its 700
  EXPECT_EQ(rig.hi(0), 1);
  EXPECT_GT(rig.hi(1), 0);
  EXPECT_LT(rig.hi(1), 1);
  rig.wait(140);  // 810 ms: "Sing" has gone out over 700 to 800
  EXPECT_EQ(rig.hi(0), 0);
  EXPECT_EQ(rig.hi(1), 1);
  // The trigger of "with" raised its event at 700 ms.
  EXPECT_EQ(rig.count("timer fire syncSoundTrigger2", from), 1);
  EXPECT_EQ(rig.ui().object("marker")->alpha, 1);

  rig.wait(1300);  // 2090 ms: the button waits until the end plus 100 ms
  EXPECT_EQ(talk->alpha, 0.9);
  rig.wait(150);
  EXPECT_EQ(talk->alpha, 1);
  rig.wait(100);
  EXPECT_EQ(rig.hi(2), 0);
  // A tap reading is not the automatic reading: pausing does not reach it.
  EXPECT_TRUE(rig.sync().sentenceOf(*talk));
}

TEST(ReadAlong, AutomaticReadingPausesAndResumesAndWarnsOnABusyChannel) {
  SentenceOptions o = baseOptions();
  o.delay = 0.5;
  Rig rig(o);
  // Pausing and resuming before any reading: nothing to do, nothing said.
  rig.press("pause");
  rig.press("resume");
  EXPECT_EQ(rig.count("audio pause"), 0);
  rig.build();
  auto talk = rig.ui().object("talk");
  std::size_t from = rig.trace.size();
  rig.press("say");
  EXPECT_EQ(rig.count("timer start syncTimer 500", from), 1);
  rig.wait(490);
  EXPECT_EQ(rig.count("audio play", from), 0);
  rig.wait(30);
  EXPECT_EQ(rig.count("audio play 32 sentence.wav", from), 1);
  rig.wait(120);  // 130 ms into the sound
  EXPECT_EQ(talk->alpha, 0.01);
  EXPECT_EQ(rig.hi(0), 1);
  // A second reading and a tap on the talk button while this one runs; the running reading
  // can still be paused afterwards.
  rig.press("say");
  EXPECT_EQ(rig.count("console Warning syncSound channel is already using\t32", from), 1);
  rig.press("talk");
  EXPECT_EQ(rig.count("audio play", from), 1);

  rig.wait(500);  // 630 ms in: "Sing" fading, "with" about to light
  rig.press("pause");
  EXPECT_EQ(rig.count("audio pause 32", from), 1);
  const double h0 = rig.hi(0), h1 = rig.hi(1);
  rig.wait(1000);
  EXPECT_EQ(rig.hi(0), h0);
  EXPECT_EQ(rig.hi(1), h1);
  EXPECT_EQ(rig.count("timer fire syncSoundTrigger2", from), 0);
  EXPECT_TRUE(rig.h.engine->audio().paused(32));
  rig.press("resume");
  rig.wait(200);  // 830 ms of reading
  EXPECT_EQ(rig.hi(0), 0);
  EXPECT_EQ(rig.hi(1), 1);
  EXPECT_EQ(rig.count("timer fire syncSoundTrigger2", from), 1);
  rig.wait(1500);
  EXPECT_EQ(talk->alpha, 1);  // back where a tap can read again

  // Something else on the read-along channel: the talk button says so and plays nothing.
  from = rig.trace.size();
  rig.press("busy");
  rig.press("talk");
  EXPECT_EQ(rig.count("console Warning: channel is playing for touchSentence\t32", from), 1);
  EXPECT_EQ(rig.count("audio play 32 sentence.wav", from), 0);

  // With the read-along switched off nothing is read.
  rig.wait(2500);
  rig.rt->app.plk_readMe = 0;
  from = rig.trace.size();
  rig.press("say");
  rig.wait(1000);
  EXPECT_EQ(rig.count("syncTimer", from), 0);
  EXPECT_EQ(rig.count("audio play", from), 0);
}

TEST(ReadAlong, WordSoundsFollowTheSoundKeyAndATappedWordRises) {
  struct Case {
    const char* file;
    const char* lang;
    const char* sound;  // "" for none
  };
  const Case cases[] = {{"Don't Stop.", "", "dontstop.mp3"},
                        {"Hello, World", "fr", "fr_helloworld.mp3"},
                        {"Sing", "", "sing.mp3"},
                        {" '.,", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SentenceOptions o = baseOptions();
    o.wordTouch = true;
    o.lang = c.lang;
    o.line = {{"word", c.file, 0, 400, 300, "", false}};
    Rig rig(o);
    if (*c.sound) writeWav(rig.res.file(std::string("assets/audios/") + c.sound), 400);
    rig.build();
    if (*c.sound) {
      EXPECT_EQ(rig.count(std::string("audio load ") + c.sound), 1);
    }
    auto& w = *rig.sentence().text[0];
    EXPECT_EQ(w.id, 1);
    EXPECT_EQ(w.fil, c.file);
    const double y = w.text->y;
    std::size_t from = rig.trace.size();
    rig.tapAt(*w.text);
    if (!*c.sound) {
      EXPECT_EQ(rig.count("console Warning: channel is already playing for speakWord\t32", from),
                1);
      EXPECT_EQ(rig.count("audio play", from), 0);
      continue;
    }
    EXPECT_EQ(rig.count(std::string("audio play 32 ") + c.sound, from), 1);
    rig.wait(120);
    EXPECT_EQ(w.text->y, y - 10);
    EXPECT_EQ(w.activeText->y, y - 10);
    EXPECT_EQ(w.text->xScale, 1.1);
    EXPECT_EQ(w.activeText->alpha, 1);
    // Tapped again while its sound plays.
    rig.tapAt(*w.text);
    EXPECT_EQ(rig.count("Warning: channel is already playing for speakWord", from), 1);
    rig.wait(300 + 200 + 100);  // held for dur + 200, back over 100
    EXPECT_EQ(w.text->y, y);
    EXPECT_EQ(w.text->xScale, 1);
    EXPECT_EQ(w.text->alpha, 1);
    EXPECT_EQ(w.activeText->alpha, 0);
  }
}

TEST(ReadAlong, AnimatedTalkButtonPlaysItsFramesWhileTheSentencePlays) {
  SentenceOptions o = baseOptions();
  o.button = "anim";
  o.talkButtonAnimation = true;
  Rig rig(o);
  auto anim = std::static_pointer_cast<engine::Group>(rig.ui().object("anim"));
  ASSERT_EQ(anim->numChildren(), 3u);
  auto shown = [&] {
    std::string s;
    for (const auto& c : anim->children()) s += c->isVisible ? "1" : "0";
    return s;
  };
  rig.build();
  EXPECT_EQ(shown(), "100");
  rig.press("anim");
  EXPECT_EQ(shown(), "010");
  rig.wait(90);
  EXPECT_EQ(shown(), "001");
  rig.wait(85);
  EXPECT_EQ(shown(), "010");
  // 2 s of sentence: the two frames 6 times over, 12 steps of 1/12 s.
  rig.wait(1000 - 175 - 40);
  EXPECT_NE(shown(), "100");
  rig.wait(80);
  EXPECT_EQ(shown(), "100");
}

TEST(ReadAlong, AHidingPageCancelsTheReadAlongTimers) {
  SentenceOptions o = baseOptions();
  o.delay = 1;
  Rig rig(o);
  rig.press("add");
  rig.press("away");
  rig.wait(100);
  EXPECT_EQ(rig.count("timer cancel timer_ss1"), 1);
  EXPECT_TRUE(rig.rt->app.timerStash.empty());
  rig.press("back");
  rig.wait(100);
  rig.build();
  std::size_t from = rig.trace.size();
  rig.press("say");
  rig.press("away");
  rig.wait(1500);
  EXPECT_EQ(rig.count("timer cancel syncTimer", from), 1);
  EXPECT_EQ(rig.count("audio play", from), 0);

  // A reading under way loses its trigger timers too.
  rig.press("back");
  rig.wait(100);
  rig.build();
  from = rig.trace.size();
  rig.press("talk");
  rig.wait(100);
  rig.press("away");
  rig.wait(1000);
  EXPECT_EQ(rig.count("timer cancel syncSoundTrigger2", from), 1);
  EXPECT_EQ(rig.count("timer fire syncSoundTrigger2", from), 0);
}
