// The read-along on a shown page of a small book: sentences built, read by a tap and
// automatically, words tapped, readings paused; every command an action list raised by a tap.
#include <gtest/gtest.h>

#include "read_along_rig.h"

using namespace readalong;

TEST(ReadAlong, LaysOutWordsLeftToRightAndRightToLeftWithNewLines) {
  struct Case {
    const char* readDir;
    bool leftToRight;
    double fontOffset;
    bool colours;  // words in blue lit in green, else black lit in red
  };
  for (const Case c : {Case{"leftToRight", true, 0, false}, Case{"rightToLeft", false, 6, true},
                       Case{"", false, 0, false}}) {
    SCOPED_TRACE(c.readDir);
    SentenceOptions o = baseOptions();
    o.readDir = c.readDir;
    o.fontOffset = c.fontOffset;
    if (c.colours) {
      o.fontColor = {0, 0, 255};
      o.fontColorHi = {0, 255, 51};
    }
    Rig rig(o);
    rig.build();
    auto& s = rig.sentence();
    ASSERT_EQ(s.text.size(), 3u);
    using Rgba = std::vector<double>;
    auto rgba = [](const engine::Color& k) { return Rgba{k.r, k.g, k.b, k.a}; };
    const Rgba word = c.colours ? Rgba{0, 0, 1, 1} : Rgba{0, 0, 0, 1};
    const Rgba lit = c.colours ? Rgba{0, 1, 51 / 255.0, 1} : Rgba{1, 0, 0, 1};
    for (const auto& w : s.text) {
      EXPECT_EQ(rgba(w->text->color), word);
      EXPECT_EQ(rgba(w->activeText->color), lit);
    }
    const double x0 = o.x + o.padding, y0 = o.y + o.padding + c.fontOffset, gap = o.fontSize / 5;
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
  o.channel = 9;
  Rig rig(o);
  rig.build();
  auto talk = rig.ui().object("talk");
  std::size_t from = rig.trace.size();
  // A disabled button reads nothing; enabled again, it reads.
  talk->setField("enabled", 0);
  rig.press("talk");
  EXPECT_EQ(rig.count("audio", from), 0);
  EXPECT_EQ(talk->alpha, 1);
  talk->setField("enabled", 1);
  rig.press("talk");
  EXPECT_EQ(rig.count("audio rewind 9", from), 1);
  EXPECT_EQ(rig.count("audio play 9 sentence.wav loops=0 volume=0.5", from), 1);
  EXPECT_EQ(rig.count("audio play", from), 1);
  EXPECT_EQ(rig.h.engine->audio().volume(9), 0.5);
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

  // A tap reading is not the automatic reading: pausing holds its sound, not its highlights
  // nor its triggers.
  rig.wait(100);
  from = rig.trace.size();
  rig.press("talk");
  rig.wait(300);
  rig.press("pause");
  EXPECT_EQ(rig.count("audio pause 9", from), 1);
  EXPECT_TRUE(rig.h.engine->audio().paused(9));
  rig.wait(520);  // 820 ms of reading
  EXPECT_EQ(rig.hi(0), 0);
  EXPECT_EQ(rig.hi(1), 1);
  EXPECT_EQ(rig.count("timer fire syncSoundTrigger2", from), 1);
  rig.press("resume");
  EXPECT_EQ(rig.count("audio resume 9", from), 1);
  rig.wait(1500);
  EXPECT_EQ(talk->alpha, 1);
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

TEST(ReadAlong, AnAutomaticReadingHoldsItsButtonAndChannelThroughItsDelay) {
  // What comes during the 500 ms delay, at once (before any frame), within the button's fade or
  // after it: a tap on the talk button or a second reading. The sentence is read once.
  struct Case {
    const char* what;
    double after;
    const char* press;
    int warnings;
  };
  const Case cases[] = {{"a tap at once", 0, "talk", 0},
                        {"a tap while the button fades", 50, "talk", 0},
                        {"a tap once it has faded", 300, "talk", 0},
                        {"a second reading", 200, "say", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SentenceOptions o = baseOptions();
    o.delay = 0.5;
    Rig rig(o);
    rig.build();
    auto talk = rig.ui().object("talk");
    const std::size_t from = rig.trace.size();
    rig.press("say");
    if (c.after > 0) rig.wait(c.after);
    rig.press(c.press);
    rig.wait(150);
    EXPECT_EQ(talk->alpha, 0.01);  // faded at the call, long before the sound
    EXPECT_EQ(rig.count("audio play", from), 0);
    EXPECT_EQ(rig.hi(0), 0);
    rig.wait(3000);
    EXPECT_EQ(rig.count("audio play 32 sentence.wav", from), 1);
    EXPECT_EQ(rig.count("audio play", from), 1);
    EXPECT_EQ(rig.count("timer start syncSoundTrigger2", from), 1);
    EXPECT_EQ(rig.count("timer fire syncSoundTrigger2", from), 1);
    EXPECT_EQ(rig.count("timer start syncTimer", from), 1);
    EXPECT_EQ(rig.count("console Warning syncSound channel is already using\t32", from),
              c.warnings);
    // Its own button refuses the tap quietly, at once as after a frame of its fade.
    EXPECT_EQ(rig.count("Warning: channel", from), 0);
    EXPECT_EQ(talk->alpha, 1);
  }
  // Another talk button is told the channel is taken, as while a sound plays on it.
  SentenceOptions o = baseOptions();
  o.delay = 0.5;
  Rig rig(o, {folio::AddSentence{[] {
            SentenceOptions second = baseOptions();
            second.button = "marker";
            return second;
          }()}});
  rig.build();
  rig.ui().object("marker")->alpha = 1;
  const std::size_t from = rig.trace.size();
  rig.press("say");
  rig.wait(100);
  rig.press("marker");
  EXPECT_EQ(rig.count("console Warning: channel is playing for touchSentence\t32", from), 1);
  rig.wait(3000);
  EXPECT_EQ(rig.count("audio play", from), 1);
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

TEST(ReadmeFamily, PlaysASoundOnceAndGoesToTheNextPage) {
  Rig rig(baseOptions(), {folio::PlayReadMe{"other", 5}, folio::ReadMe{1}});
  const std::size_t from = rig.trace.size();
  rig.press("add");
  EXPECT_EQ(rig.count("audio play 5 other.wav loops=0", from), 1);
  rig.wait(100);
  EXPECT_EQ(rig.rt->shownPageNumber(), 2);
}
