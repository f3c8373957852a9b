// The actions library, driven through page commands on a small book.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"
#include "fixture.h"
#include "folio/runtime.h"
#include "folio/wirework.h"

using namespace fixture;
using Json = nlohmann::json;
using folio::Action;

namespace {

// The position 1024, 768 is half of 2048 by 1536, so the picture is centred and covers the whole
// page.
folio::ImageLayer fullScreen(const std::string& file) {
  return {file, 2048, 1536, 1024, 768, 1, std::nullopt};
}

// Page 1 has a row of buttons at y 100, one per command under test, and cards to act on.
struct Page {
  folio::PageData data{1, {image("bg", fullScreen("bg.png"))}, {}};
  // Counts the buttons added so far, which gives the next one its column.
  int next = 0;
  // Adds a button whose tap runs `actions`; returns its x.
  double add(const std::string& name, std::vector<Action> actions) {
    // Successive buttons land at x 60, 180, 300 and so on. The step of 120 is wider than a
    // button's 100, so a tap on one centre cannot hit its neighbour.
    const double x = 60 + 120.0 * next++;
    data.layers.push_back(
        button(name, "but_" + name, imageButton(name + ".png", x, 100, 100, 100)));
    // The command's name has to be built from the same layer name and "but_" name as the button
    // above, since that is how the tap finds it.
    data.events.push_back(command(name + "_button_but_" + name, std::move(actions)));
    return x;
  }
};

folio::SoundLayer violin() {
  folio::SoundLayer s;
  s.file = "violin.wav";
  s.stopChannel = 10;
  return s;
}

// Copies the page when it is built, so every button, layer and event must be added to the Page
// first. Page 2 holds only a background and serves as the place GotoPage leads to.
struct Book {
  TempFolder res;
  std::vector<folio::PageData> pages;
  app::DriverOptions options;
  explicit Book(const Page& p) {
    folio::PageData two{2, {image("bg2", fullScreen("bg2.png"))}, {}};
    pages = {p.data, two};
    writeAssets(res.path.string(), pages, 2000);
    options.resources = res.path.string();
  }
  // Each call plays the script on a book that starts again at page 1, so one Book can serve
  // several scripts.
  DriverRun run(const std::string& script) { return runScript(pages, script, options); }
};

// Takes the x that Page::add returned. Those are whole numbers, so the cast loses nothing, and 100
// is the y of the button row.
std::string tapAt(double x) {
  return "tap " + std::to_string(static_cast<int>(x)) + " 100\n";
}
// Dumps are counted from 0 in the order the script asks for them. Text that is not JSON throws and
// so fails the test.
Json dumpJson(const DriverRun& r, int n) {
  return Json::parse(r.dump(n));
}
// A log line begins with its time in milliseconds, ended by the first space.
long timeOf(const std::string& line) {
  return std::stol(line.substr(0, line.find(' ')));
}

}  // namespace

TEST(Actions, ShowHideAtOnceAndWithFades) {
  Page p;
  // The cards stand at x 200 to 800 and y 800, well below the buttons, so a tap at y 100 does not
  // meet them.
  for (int i = 1; i <= 4; ++i)
    p.data.layers.push_back(
        image("card" + std::to_string(i), {"card.png", 100, 100, 200.0 * i, 800, 1, std::nullopt}));
  const double now =
      p.add("now", {folio::ShowHide{"card1", false, false, 0, 0, "newTransition_001"}});
  const double fade =
      p.add("fade", {folio::ShowHide{"card2", false, false, 1000, 0, "newTransition_002"}});
  const double toggle = p.add("toggle", {folio::ShowHide{"card3", false, true, 0, 0, "k"}});
  const double show =
      p.add("show", {folio::ShowHide{"card4", true, false, 500, 0, "newTransition_004"}});
  Book book(p);
  // The dumps are numbered 0 card1, 1 and 2 registries before and during the fade, 3 and 4 card2
  // halfway and ended, 5 registries again, 6 and 7 card3 after each toggle, 8 card4.
  auto r =
      book.run("wait 200\n" + tapAt(now) + "dump object card1\ndump registries\n" + tapAt(fade) +
               "dump registries\nwait 500\ndump object card2\nwait 600\ndump object card2\ndump "
               "registries\n" +
               tapAt(toggle) + "dump object card3\nwait 400\n" + tapAt(toggle) +
               "dump object card3\n" + tapAt(show) + "wait 600\ndump object card4\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(dumpJson(r, 0)["alpha"], 0);
  // A hide that takes no time registers no transition, while the 1000 ms fade below is listed as
  // long as it runs.
  EXPECT_EQ(r.dump(1), R"({"gt":[],"trans":[],"timerStash":[]})");
  EXPECT_EQ(r.dump(2), R"({"gt":[],"trans":["newTransition_002"],"timerStash":[]})");
  EXPECT_TRUE(r.has("console not hides\t1"));
  // 500 of 1000 ms have passed, hence 0.5. The tolerance of 0.02 is what a linear fade of that
  // length covers in 20 ms.
  EXPECT_NEAR(dumpJson(r, 3)["alpha"].get<double>(), 0.5, 0.02);
  EXPECT_EQ(dumpJson(r, 4)["alpha"], 0);
  EXPECT_EQ(r.dump(5), R"({"gt":[],"trans":[],"timerStash":[]})");  // an ended fade leaves
  EXPECT_EQ(dumpJson(r, 6)["alpha"], 0);
  EXPECT_EQ(dumpJson(r, 7)["alpha"], 1);  // back to its oldAlpha
  EXPECT_TRUE(r.has("console obj.oldAlpha\t1"));
  EXPECT_TRUE(r.has("console hides\t1"));
  EXPECT_EQ(dumpJson(r, 8)["alpha"], 1);
}

TEST(Actions, FadesUnderRepeatingNamesAllStopWhenThePageIsLeft) {
  Page p;
  std::vector<Action> fades;
  for (int i = 1; i <= 23; ++i) {
    p.data.layers.push_back(
        image("c" + std::to_string(i), {"card.png", 50, 50, 40.0 * i, 900, 1, std::nullopt}));
    // i % 3 spreads the 23 fades over just three names, 600 to 602. A registry that kept one item
    // per name would lose 20 of them, and those would run on after the page is left.
    fades.push_back(folio::ShowHide{"c" + std::to_string(i), false, false, 1000, 0,
                                    "newTransition_" + std::to_string(600 + i % 3)});
  }
  // Tween times are in seconds, unlike the milliseconds of ShowHide. With a delay of 50 this one
  // is still waiting when the page is left, and "gt" has to come out empty all the same.
  p.data.layers.push_back(tween("c1", "still", {.alpha = 1, .duration = 100, .delay = 50}));
  p.data.events.push_back({"c1_anim_still", {}, true});
  const double all = p.add("all", fades);
  const double go = p.add("go", {folio::GotoPage{2, "", 0, 0}});
  Book book(p);
  auto r = book.run("wait 200\n" + tapAt(all) + "wait 300\ndump registries\n" + tapAt(go) +
                    "dump registries\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Only 300 of the 1000 ms have passed, so no fade has ended and each of the 23 must be listed.
  EXPECT_EQ(dumpJson(r, 0)["trans"].size(), 23u);
  EXPECT_EQ(r.dump(1), R"({"gt":[],"trans":[],"timerStash":[]})");
}

TEST(Actions, PlayAudioVolumeOrderDelayAndStop) {
  Page p;
  p.data.layers.push_back(sound("violin", violin()));
  const double plain =
      p.add("plain", {folio::PlayAudio{"violin", 10, false, 0, 1, 0.8, "newTimer_010"}});
  const double keep =
      p.add("keep", {folio::PlayAudio{"violin", 3, true, 0, 0, 0.5, "newTimer_011"}});
  const double stop = p.add("stop", {folio::StopAudio{"violin", 10, false}});
  const double later =
      p.add("later", {folio::PlayAudio{"violin", 12, false, 2000, 0, 1, "newTimer_012"}});
  const double go = p.add("go", {folio::GotoPage{2, "", 0, 0}});
  Book book(p);
  // The first channel dump is taken before channel 3 plays and channel 10 stops, the second after
  // both. The last wait runs well past the 2000 ms delay, so a play that survived the page change
  // would show up in the log.
  auto r = book.run("wait 200\n" + tapAt(plain) + "dump channels\n" + tapAt(keep) + tapAt(stop) +
                    "dump channels\n" + tapAt(later) + "dump registries\nwait 500\n" + tapAt(go) +
                    "wait 3000\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Without the flag the volume comes first; with it, right after the play on the reported channel.
  const int plainVolume = r.find("audio volume 10 0.8");
  // The neighbouring index proves that nothing comes between the two calls, not just that they are
  // in order.
  EXPECT_EQ(r.find("audio play 10 violin.wav loops=1 volume=0.8 fade=0"), plainVolume + 1);
  const int keepPlay = r.find("audio play 3 violin.wav loops=0");
  EXPECT_EQ(r.find("audio volume 3 0.5"), keepPlay + 1);
  EXPECT_EQ(r.dump(0),
            R"({"channels":[{"channel":10,"file":"violin.wav","volume":0.8,"paused":false}]})");
  // stopAudio rewinds before it stops.
  EXPECT_EQ(r.find("audio stop 10"), r.find("audio rewind 10") + 1);
  EXPECT_EQ(r.dump(1),
            R"({"channels":[{"channel":3,"file":"violin.wav","volume":0.5,"paused":false}]})");
  // A delayed play waits as a timer under its own name, which is how leaving the page can cancel
  // it.
  EXPECT_EQ(r.dump(2), R"({"gt":[],"trans":[],"timerStash":["newTimer_012"]})");
  // The delayed play never happens: its page was left first.
  EXPECT_TRUE(r.has("timer cancel newTimer_012"));
  EXPECT_FALSE(r.has("audio play 12"));
}

TEST(Actions, PlayAnimationRestartsARunningTweenAfterItsDelay) {
  Page p;
  p.data.layers.push_back(image("card", {"card.png", 100, 100, 500, 800, 1, std::nullopt}));
  p.data.layers.push_back(tween("card", "slide", {.x = 1500, .duration = 1, .delay = 0.5}));
  p.data.events.push_back({"card_anim_slide", {}, true});
  const double again = p.add("again", {folio::PlayAnimation{"slide"}});
  const double unknown = p.add("unknown", {folio::PlayAnimation{"nothing_of_that_name"}});
  Book book(p);
  // The tween runs from 616 ms; at 1100 ms it is replayed: back at 500, waits 0.5 s, then moves
  // again.
  auto r = book.run("wait 1100\n" + tapAt(again) +
                    "dump object card\nwait 500\ndump object card\nwait 500\ndump object card\n" +
                    tapAt(unknown) + "dump object card\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The card is back at its start as soon as the tap is handled, before the delay has run.
  EXPECT_EQ(dumpJson(r, 0)["x"], 500);
  EXPECT_NEAR(dumpJson(r, 1)["x"].get<double>(), 500, 1e-6);
  // 1000 ms after the replay, 500 went to the delay and 500 to the 1 s move, so the card is
  // halfway from 500 to 1500. The tolerance of 20 is 20 ms of travel at 1000 units per second.
  EXPECT_NEAR(dumpJson(r, 2)["x"].get<double>(), 1000, 20);
  // The script does not wait between these two dumps, so an unknown name that does nothing leaves
  // x exactly equal.
  EXPECT_EQ(dumpJson(r, 3)["x"], dumpJson(r, 2)["x"]);
}

TEST(Actions, CreateTimerSendsItsEventWithTheTapsPageUI) {
  Page p;
  // The timer's 2.5 is in seconds and gives the 2500 ms checked below. The event name starts with
  // a dot because the page's prefix goes before it: "page01" makes "page01.action_act_GO_cuerda".
  const double timed =
      p.add("timed", {folio::CreateTimer{"timer_818", 2.5, ".action_act_GO_cuerda", 1}});
  p.data.events.push_back(command("action_act_GO_cuerda", {folio::GotoPage{2, "", 0, 0}}));
  Book book(p);
  auto r = book.run("wait 200\n" + tapAt(timed) + "wait 2600\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int tap = r.find(" tap ");
  const int fire = r.find("timer fire timer_818");
  // find gives -1 when no line matches, so this must hold before the result is used as an index.
  ASSERT_GE(fire, 0);
  EXPECT_EQ(timeOf(r.lines[static_cast<std::size_t>(fire)]) -
                timeOf(r.lines[static_cast<std::size_t>(tap)]),
            2500);
  EXPECT_EQ(r.find("bus page01.action_act_GO_cuerda"), fire + 1);
  EXPECT_EQ(r.dump(0),
            R"({"page":2,"scene":"views.page02Scene"})");  // the command ran with page 1's UI
}

TEST(Actions, GotoPageAfterADelay) {
  Page p;
  const double slow = p.add("slow", {folio::GotoPage{2, "crossFade", 1000, 0}});
  const double now = p.add("now", {folio::GotoPage{2, "fromRight", 0, 0}});
  Book book(p);
  // 900 ms after the tap the 1000 ms delay is still running and page 1 stays; 200 ms later page 2
  // is there.
  auto later = book.run("wait 200\n" + tapAt(slow) + "wait 900\ndump page\nwait 200\ndump page\n");
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(later.dump(0), R"({"page":1,"scene":"views.page01Scene"})");
  EXPECT_EQ(later.dump(1), R"({"page":2,"scene":"views.page02Scene"})");
  EXPECT_TRUE(later.has("enter views.page02Scene crossFade 0"));
  EXPECT_TRUE(later.has("timer start pageAction 1000"));
  // Leaving first (here at once, by another button) cancels the delayed change.
  auto left = book.run("wait 200\n" + tapAt(slow) + tapAt(now) + "wait 2000\n");
  ASSERT_EQ(left.exitCode, 0) << left.err;
  // Both buttons lead to page 2, so it is the single entry within the 2000 ms wait that shows the
  // delayed change did not follow the immediate one.
  EXPECT_EQ(left.grep("enter views.page02Scene").size(), 1u);
  EXPECT_TRUE(left.has("timer cancel pageAction"));
}

TEST(Actions, PlayActionRunsItsCommandBeforeTheNextStep) {
  Page p;
  p.data.layers.push_back(sound("violin", violin()));
  const double chain = p.add("chain", {folio::PlayAction{".action_act_01"},
                                       folio::PlayAudio{"violin", 10, false, 0, 0, 1, "t"}});
  p.data.events.push_back(
      command("action_act_01", {folio::PlayAudio{"violin", 5, false, 0, 0, 1, "t"}}));
  // No command answers to this name. The event still goes out on the bus, and having no listener
  // is not an error.
  const double nobody = p.add("nobody", {folio::PlayAction{".action_unmapped"}});
  Book book(p);
  auto r = book.run("wait 200\n" + tapAt(chain) + tapAt(nobody));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_LT(r.find("audio play 5"), r.find("audio play 10"));
  EXPECT_TRUE(r.has("bus page01.action_unmapped"));
  EXPECT_FALSE(r.has("unhandledError"));
}

TEST(Actions, GotoURLAndAnErrorInACommand) {
  Page p;
  const double link = p.add("link", {folio::GotoURL{"https://www.example.com/apps/?lang=en"}});
  // The action list is empty because the setup below puts a throwing command in place of this
  // button's own.
  const double broken = p.add("broken", {});
  Book book(p);
  book.options.setup = [](folio::Runtime& rt) {
    // The path must match the event name that Page::add builds for "broken", under the folder of
    // page 1.
    rt.modules.define("commands/page01/broken_button_but_broken", [] {
      auto m = std::make_shared<folio::CommandModule>();
      struct Boom : folio::Command {
        void execute(folio::BusEvent&) override {
          throw std::runtime_error("attempt to index a nil value");
        }
      };
      m->make = [] { return std::make_unique<Boom>(); };
      return m;
    });
  };
  // The failing button is tapped first, so the link opening afterwards shows that the book goes on
  // after an error.
  auto r = book.run("wait 200\n" + tapAt(broken) + tapAt(link) + "dump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int err = r.find("console --- unhandledError ---");
  ASSERT_GE(err, 0);
  EXPECT_EQ(r.find("console attempt to index a nil value"), err + 1);
  EXPECT_TRUE(r.has("url https://www.example.com/apps/?lang=en"));
  EXPECT_EQ(r.dump(0), R"({"page":1,"scene":"views.page01Scene"})");
}
