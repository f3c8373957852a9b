// Layer kinds on a small book: taps, sprites, sounds, groups, timers and tweens.
#include <gtest/gtest.h>

#include "driver_support.h"
#include "fixture.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

using namespace fixture;

namespace {

// Runs small books through the whole driver and checks each kind of layer by the trace it leaves.
// A test describes page 1 with the fixture makers, wraps it in a Book, which writes the files and
// points the driver at them, and then runs a script of waits, taps and dumps. Where the script
// can't see or change something, a Probe module reports it or sets it when the page is shown.
// Pages that must be left and entered again use elsewhere, leave and goButton.
folio::ImageLayer fullScreen(const std::string& file) {
  return {file, 2048, 1536, 1024, 768, 1, std::nullopt};
}

// Owns the folder for as long as the test needs it. Each run starts the driver anew on the same
// files, so one Book can serve several scripts, and a test may change options or files between
// building it and running it.
struct Book {
  TempFolder res;
  std::vector<folio::PageData> pages;
  app::DriverOptions options;
  explicit Book(std::vector<folio::PageData> p, double soundMs = 1000) : pages(std::move(p)) {
    writeAssets(res.path.string(), pages, soundMs);
    options.resources = res.path.string();
  }
  DriverRun run(const std::string& script) { return runScript(pages, script, options); }
};

// A page 2 to leave to and a way back, for pages under test on page 1.
folio::PageData elsewhere() {
  // Page 2 has its own background and a "back" button that leads to page 1, so "tapon go" and
  // "tapon back" make a round trip.
  folio::PageData two{2,
                      {image("bg2", fullScreen("bg2.png")),
                       button("back", "but_back", imageButton("b.png", 100, 100))},
                      {command("back_button_but_back", {folio::GotoPage{1, "", 0, 0}})}};
  return two;
}

folio::EventCommand leave() {
  // Belongs with goButton: the event name is the one that layer gets, so a page needs both to be
  // left.
  return command("go_button_but_go", {folio::GotoPage{2, "", 0, 0}});
}
folio::Layer goButton() {
  // Sits near the lower right corner, clear of the places the scripts tap by coordinates.
  return button("go", "but_go", imageButton("go.png", 1900, 1400, 100, 100));
}

// Prints a page UI value on the console when its page is shown.
class Probe : public folio::LayerModule {
 public:
  Probe(folio::Runtime& rt, std::function<std::string(folio::PageUI&)> what)
      : rt_(rt), what_(std::move(what)) {}
  // The function runs first and its text is printed after, so a Probe can also change an object
  // and then confirm that it did. A page shown three times prints three lines.
  void didShow(folio::PageUI& ui) override { rt_.engine.print("probe " + what_(ui)); }

 private:
  folio::Runtime& rt_;
  std::function<std::string(folio::PageUI&)> what_;
};

}  // namespace

// One page holds each kind of button, and each case counts the bus lines that its taps produce. A
// button that takes a tap keeps it from the page-wide one.
TEST(Buttons, TapsReachTheRightEvents) {
  folio::PageData one{1, {}, {}};
  folio::ButtonLayer transparent = imageButton("t.png", 1300, 300);
  transparent.image.alpha = 0;
  one.layers = {
      image("bg", fullScreen("bg.png")),
      button("single", "but_one", imageButton("s.png", 300, 300)),
      button("double", "but_two", imageButton("d.png", 800, 300, 200, 200, 2)),
      button("clear", "but_clear", transparent),
      button("off", "but_off", imageButton("o.png", 300, 1000)),
      image("cover", {"c.png", 300, 300, 300, 1000, 1, std::nullopt}),  // above "off", no listener
      folio::Layer{"bg_button_but_bg",
                   [] {
                     folio::ButtonLayer b;
                     // The binding on bg takes no taps itself: the tap at 1000, 1200 lands on bg
                     // and still reaches the page-wide button.
                     b.variant = folio::ButtonLayer::Variant::Binding;
                     b.object = "bound";
                     return b;
                   }()},
      pageTap("all"),
      image("probe", {"p.png", 1, 1, 0, 0, 1, std::nullopt}),
  };
  // The events carry no actions, because the bus line alone shows that a tap arrived.
  for (const char* e : {"single_button_but_one", "double_button_but_two", "clear_button_but_clear",
                        "off_button_but_off", "bg_button_but_bg", "page_button_all"})
    one.events.push_back(command(e, {}));
  Book book({one});
  book.options.setup = [](folio::Runtime& rt) {
    // The name is that of the layer image("probe") on page 1, so this module takes the layer's
    // place and runs with the page.
    rt.modules.define("components/page01/probe_image_", [&rt] {
      return std::make_shared<Probe>(rt, [](folio::PageUI& ui) {
        // Done each time the page is shown, so "off" is disabled in all the cases.
        ui.object("off")->setField("enabled", 0);
        return std::string("off disabled");
      });
    });
  };
  // Each pair is a bus line and the number of times it must appear; 0 means it must not appear at
  // all.
  struct Case {
    std::string name, taps;
    std::vector<std::pair<std::string, std::size_t>> events;
  };
  const std::string one1 = "bus page01.single_button_but_one",
                    two = "bus page01.double_button_but_two", all = "bus page01.page_button_all",
                    off = "bus page01.off_button_but_off",
                    clear = "bus page01.clear_button_but_clear";
  // Two taps 100 ms apart make a double tap and two taps 400 ms apart don't. A third quick tap
  // doesn't make a second pair with the one before it. The last case shows that a plain picture
  // lets the tap through, while the disabled button beneath it stops the tap without sending its
  // event.
  const std::vector<Case> cases = {
      {"single tap", "tap 300 300\n", {{one1, 1}, {all, 0}}},
      {"double tap on a single button", "tap 300 300\nwait 100\ntap 300 300\n", {{one1, 2}}},
      {"single tap on a double button", "tap 800 300\n", {{two, 0}, {all, 0}}},
      {"double tap on a double button", "tap 800 300\nwait 100\ntap 800 300\n", {{two, 1}}},
      {"triple tap on a double button",
       "tap 800 300\nwait 100\ntap 800 300\nwait 100\ntap 800 300\n",
       {{two, 1}}},
      {"taps too far apart", "tap 800 300\nwait 400\ntap 800 300\n", {{two, 0}}},
      {"transparent button", "tap 1300 300\n", {{clear, 0}, {all, 1}}},
      {"picture without listener", "tap 1000 1200\n", {{all, 1}}},
      {"disabled button under a picture", "tap 300 1000\n", {{off, 0}, {all, 0}}},
  };
  for (const auto& c : cases) {
    // Every case is a run of its own, so taps can't pair up with those of the case before.
    auto r = book.run("wait 200\n" + c.taps);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Guards the zero counts for "off": without the probe line they would not prove that disabling
    // works.
    ASSERT_TRUE(r.has("probe off disabled"));
    for (const auto& [event, count] : c.events)
      EXPECT_EQ(r.grep(event).size(), count) << c.name << ": " << event;
  }
}

TEST(Buttons, AnswerOnlyWhileThePageIsShown) {
  folio::PageData one{1,
                      {image("bg", fullScreen("bg.png")),
                       button("single", "but_one", imageButton("s.png", 300, 300)), goButton()},
                      {command("single_button_but_one", {}), leave()}};
  Book book({one, elsewhere()});
  // At 100 ms the page is built but not yet fully shown; after the change page 1 is hidden.
  auto r = book.run("wait 100\ntap 300 300\nwait 100\ntap 300 300\ntapon go\ntap 300 300\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Only the second of the three taps counts: the first comes before the page is shown, and the
  // third after page 1 has given way to page 2.
  EXPECT_EQ(r.grep("bus page01.single_button_but_one").size(), 1u);
}

// A key sends its event on release, and only when the finger lifts over it.
TEST(Buttons, WidgetKeyAnswersReleasesOnItFromItsPagesCreateUnlessDisabled) {
  folio::ButtonLayer key;
  key.variant = folio::ButtonLayer::Variant::Key;
  // At 200 by 400 around 500, 500, the key covers x 400 to 600 and y 300 to 700.
  key.image = {"key.png", 200, 400, 500, 500, 1, std::nullopt};
  key.pressedFile = "p1/key_down.png";
  folio::ButtonLayer off = key;
  // The copy shares all else with the first key, so the enabled field is the only other difference
  // between them.
  off.image.x = 1000;
  folio::PageData one{
      1,
      {image("bg", fullScreen("bg.png")), button("do", "but_do", key), button("re", "but_re", off),
       image("probe", {"p.png", 1, 1, 0, 0, 1, std::nullopt})},
      {command("do_button_but_do", {}), command("re_button_but_re", {})}};
  Book book({one});
  book.options.setup = [](folio::Runtime& rt) {
    rt.modules.define("components/page01/probe_image_", [&rt] {
      return std::make_shared<Probe>(rt, [](folio::PageUI& ui) {
        ui.object("re")->setField("enabled", 0);
        return std::string("re disabled");
      });
    });
  };
  // At 110 ms the page is built but not yet shown: the key answers already.
  auto r = book.run(
      "wait 110\ntouch 500 500 down\ntouch 500 500 up\n"
      "wait 90\ntouch 500 500 down\ntouch 510 520 up\ntouch 500 500 down\ntouch 1500 500 up\n"
      "touch 1000 500 down\ntouch 1000 500 up\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(r.has("probe re disabled"));
  // The two are the release at 110 ms and the one at 510, 520, which is still on the key. The
  // release at 1500, 500 is outside and sends nothing.
  EXPECT_EQ(r.grep("bus page01.do_button_but_do").size(), 2u);
  EXPECT_EQ(r.grep("bus page01.re_button_but_re").size(), 0u);
}

// Sequences that ask for more frames than the sheet has are cut to what is there.
TEST(Sprites, SequencesClampAndRestartOnANewVisit) {
  auto sheet = [](int frames) {
    folio::SpriteLayer s;
    s.sheet = "sheet" + std::to_string(frames) + ".png";
    // Frames lie side by side, 10 wide: frame 3 starts at x 30, and seven frames need a sheet 70
    // wide.
    for (int i = 0; i < frames; ++i) s.frames.push_back({i * 10, 0, 10, 10});
    s.sheetWidth = frames * 10;
    s.sheetHeight = 10;
    s.x = 500;
    s.y = 500;
    return s;
  };
  folio::SpriteLayer seven = sheet(7);
  seven.sequences = {{"default", 1, 9, 700, 1, false}};
  folio::SpriteLayer six = sheet(6);
  // Starting at frame 4 with a count of 6 would run to 9; six frames leave just 4, 5 and 6.
  six.sequences = {{"default", 4, 6, 300, 1, false}};
  six.x = 900;
  folio::PageData one{
      1,
      {image("bg", fullScreen("bg.png")), sprite("seven", seven), sprite("six", six), goButton()},
      {leave()}};
  Book book({one, elsewhere()});
  auto r = book.run(
      "wait 200\nwait 2000\ndump object seven\ndump object six\n"
      "tapon go\nwait 100\ntapon back\nwait 50\ndump object seven\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Seven frames of a count of nine: it rests on the seventh; 4..6 of six frames: on the third.
  EXPECT_NE(r.dump(0).find(R"("sequence":"default","frame":7)"), std::string::npos) << r.dump(0);
  // The dumped frame number counts within the sequence, so 3 here stands for frame 6 of the sheet.
  EXPECT_NE(r.dump(1).find(R"("frame":3)"), std::string::npos) << r.dump(1);
  // Built again on the next visit: back on the sequence's first frame.
  EXPECT_NE(r.dump(2).find(R"("frame":1)"), std::string::npos) << r.dump(2);
}

// The delayed start hangs on a timer in timerStash, and leaving the page must cancel it.
TEST(Sounds, SelfStartAfterADelayIsCancelledByLeaving) {
  folio::SoundLayer late;
  late.file = "late.wav";
  late.stopChannel = 3;
  late.start = folio::SoundLayer::Start::AfterDelay;
  late.delayMs = 3000;
  late.timerName = "newTimer_108";
  late.fadeInMs = 500;
  late.volume = 0.8;
  folio::PageData one{
      1, {image("bg", fullScreen("bg.png")), sound("late", late), goButton()}, {leave()}};
  Book book({one, elsewhere()});
  auto stays = book.run("wait 200\ndump registries\nwait 3000\ndump channels\n");
  EXPECT_TRUE(stays.has("timer start newTimer_108 3000"));
  // At 200 ms the timer is still waiting under its own name, which is how leaving the page can
  // find it.
  EXPECT_EQ(stays.dump(0), R"({"gt":[],"trans":[],"timerStash":["newTimer_108"]})");
  // The script has reached 3200 ms, so the 3000 ms delay is over and the sound plays with its
  // channel, volume and fade.
  EXPECT_TRUE(stays.has("audio play 3 late.wav loops=0 volume=0.8 fade=500"));
  EXPECT_EQ(stays.dump(1),
            R"({"channels":[{"channel":3,"file":"late.wav","volume":0.8,"paused":false}]})");
  // Page 1 is left after 1 s, and the 4 s that follow go well past the time the sound was due; its
  // absence therefore comes from the cancel and not from a run that ended early.
  auto leaves = book.run("wait 1000\ntapon go\nwait 4000\ndump registries\n");
  EXPECT_TRUE(leaves.has("timer cancel newTimer_108"));
  EXPECT_FALSE(leaves.has("audio play 3"));
  EXPECT_EQ(leaves.dump(0), R"({"gt":[],"trans":[],"timerStash":[]})");
}

// Counts loads over three visits, since a sound that was released has to be loaded again and one
// that was kept does not.
TEST(Sounds, ReleasePoliciesOverTwoVisits) {
  auto make = [](const std::string& file, folio::SoundLayer::Release release,
                 folio::SoundLayer::Start start, int channel) {
    folio::SoundLayer s;
    s.file = file;
    s.stopChannel = channel;
    s.start = start;
    // Set for all three sounds, but only "started" uses AfterDelay and so waits for it.
    s.delayMs = 3000;
    s.timerName = "newTimer_" + file;
    s.release = release;
    return s;
  };
  using R = folio::SoundLayer::Release;
  using S = folio::SoundLayer::Start;
  folio::PageData one{1,
                      {image("bg", fullScreen("bg.png")),
                       sound("always", make("always.wav", R::Always, S::None, 1)),
                       sound("started", make("started.wav", R::IfStarted, S::AfterDelay, 2)),
                       sound("kept", make("kept.wav", R::Never, S::None, 3)), goButton(),
                       image("probe", {"p.png", 1, 1, 0, 0, 1, std::nullopt})},
                      {leave()}};
  // The sound files last 1500 ms, the figure that the kAutoPlay probe is checked against.
  Book book({one, elsewhere()}, 1500);
  book.options.setup = [](folio::Runtime& rt) {
    rt.modules.define("components/page01/probe_image_", [&rt] {
      return std::make_shared<Probe>(rt, [](folio::PageUI& ui) {
        return "kAutoPlay " + std::to_string(static_cast<int>(ui.allAudios.kAutoPlay));
      });
    });
  };
  // Visit 1 is left before the delayed start; visit 2 after it; visit 3 comes back once more.
  auto r = book.run(
      "wait 200\ntapon go\nwait 100\ntapon back\nwait 4000\ntapon go\nwait 100\ntapon back\nwait "
      "100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Released on every leave, so each of the three visits loads it.
  EXPECT_EQ(r.grep("audio load always.wav").size(), 3u);
  EXPECT_EQ(r.grep("audio load started.wav").size(),
            2u);  // kept after visit 1, released after visit 2
  // Kept for the whole run: one load serves all three visits, and no release may be traced.
  EXPECT_EQ(r.grep("audio load kept.wav").size(), 1u);
  EXPECT_EQ(r.grep("audio release kept.wav").size(), 0u);
  // The value must be the same on each visit, also when a sound was kept and not loaded again.
  EXPECT_EQ(r.grep("probe kAutoPlay 1500").size(), 3u);
}

// The group takes its members out of the page's view and stands in their place. The name "missing"
// matches no layer and is passed over.
TEST(Groups, GroupOfAFullScreenPictureStandsAtItsCentre) {
  folio::PageData one{
      1,
      {image("under", fullScreen("u.png")), image("text", fullScreen("text.png")),
       button("orange", "but_orange", imageButton("o.png", 1800, 1300, 200, 200, 2)),
       group("box", {"text", "orange", "missing"}),
       image("above", {"a.png", 100, 100, 50, 50, 1, std::nullopt}),
       image("probe", {"p.png", 1, 1, 0, 0, 1, std::nullopt})},
      {command("orange_button_but_orange", {})}};
  Book book({one});
  book.options.setup = [](folio::Runtime& rt) {
    rt.modules.define("components/page01/probe_image_", [&rt] {
      return std::make_shared<Probe>(rt, [](folio::PageUI& ui) {
        auto view = ui.view();
        auto box = ui.object("box"), under = ui.object("under"), above = ui.object("above");
        // indexOf gives an optional, and reading it relies on all three being direct children of
        // the view.
        return "order " + std::to_string(*view->indexOf(under.get())) + " " +
               std::to_string(*view->indexOf(box.get())) + " " +
               std::to_string(*view->indexOf(above.get()));
      });
    });
  };
  auto r = book.run("wait 200\ndump object box\ntap 1800 1300\nwait 100\ntap 1800 1300\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      r.dump(0),
      R"({"name":"box","x":1024,"y":768,"width":2048,"height":1536,"alpha":1,"rotation":0,"xScale":1,"yScale":1})");
  // Between under at 0 and above at 2 there is only the group: text and orange no longer count in
  // the view.
  EXPECT_TRUE(r.has("probe order 0 1 2"));
  // Being in the group must not shift the button: a double tap at its page coordinates still hits
  // it.
  EXPECT_EQ(r.grep("bus page01.orange_button_but_orange").size(), 1u);
}

// Even a delay of 0 goes through the timer, so the event never runs in the same frame as the
// start.
TEST(Timers, ATimerLayerWithDelayZeroFiresOnTheNextFrame) {
  folio::PageData one{
      1,
      {image("bg", fullScreen("bg.png")), timer("timer_disapp", {0, "action_act_disappcontr"})},
      {command("action_act_disappcontr", {})}};
  Book book({one});
  auto r = book.run("wait 300\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("116 timer start timer_disapp 0"));
  // Start at 116 ms and fire at 133 ms are one frame of about 17 ms apart.
  EXPECT_TRUE(r.has("133 timer fire timer_disapp"));
  EXPECT_EQ(r.grep("bus page01.action_act_disappcontr").size(), 1u);
}

// Each kind of layer loses its file here; the page must still load, and what depends on a lost
// object must stay quiet.
TEST(Layers, MissingFilesLeaveObjectsAbsentAndPlayNothing) {
  folio::SoundLayer gone;
  gone.file = "gone.wav";
  gone.stopChannel = 4;
  gone.start = folio::SoundLayer::Start::AtShow;
  folio::SpriteLayer sp;
  sp.sheet = "gone_sheet.png";
  sp.frames = {{0, 0, 10, 10}};
  sp.sheetWidth = sp.sheetHeight = 10;
  folio::PageData one{
      1,
      {image("bg", fullScreen("bg.png")), image("pic", {"gone.png", 10, 10, 5, 5, 1, std::nullopt}),
       button("btn", "but_x", imageButton("gone_button.png", 300, 300)), sprite("spr", sp),
       sound("gone", gone), tween("pic", "zoom", {.x = 10, .y = 10, .duration = 1})},
      {command("btn_button_but_x", {}), {"pic_anim_zoom", {}, true}}};
  // The Book writes all the files first; they are removed afterwards, before the run reads them.
  Book book({one});
  for (const char* f : {"/assets/images/gone.png", "/assets/images/gone_button.png",
                        "/assets/sprites/gone_sheet.png"})
    fs::remove(book.res.path.string() + f);
  fs::remove(book.res.path.string() + "/assets/audios/gone.wav");
  std::ofstream(book.res.path.string() + "/assets/audios/gone.wav")
      << "not a sound";  // broken, not just missing
  auto r = book.run(
      "wait 200\ndump object pic\ndump object btn\ndump object spr\ntap 300 300\ndump "
      "registries\ndump channels\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"name":"pic","absent":true})");
  EXPECT_EQ(r.dump(1), R"({"name":"btn","absent":true})");
  EXPECT_EQ(r.dump(2), R"({"name":"spr","absent":true})");
  EXPECT_FALSE(r.has("bus page01.btn_button_but_x"));
  // No tween or timer may be left registered for the absent objects.
  EXPECT_EQ(r.dump(3), R"({"gt":[],"trans":[],"timerStash":[]})");
  // The broken sound must not hold its channel, even though its self-start was carried out.
  EXPECT_EQ(r.dump(4), R"({"channels":[]})");
  EXPECT_TRUE(r.has("audio volume 4 1"));  // the self-start sets the volume and plays nothing
  EXPECT_FALSE(r.has("unhandledError"));
}
