// One page change end to end on a small book: the order of scene events and layer hooks, what
// the page left gives up, and that a page's mediator is attached once per visit.
#include <gtest/gtest.h>

#include "driver_support.h"
#include "fixture.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"

using namespace fixture;
using folio::Action;

namespace {

// The channel is a parameter because it comes back in the output: `music(5)` is what the expected
// "audio stop 5" line refers to.
folio::SoundLayer music(int channel) {
  folio::SoundLayer s;
  s.file = "music.wav";
  s.stopChannel = channel;
  s.start = folio::SoundLayer::Start::AtShow;
  s.loops = -1;
  return s;
}

// Two pages that lead to each other. Page 1's timer of 5000 is still pending when the tests tap
// after "wait 200", so leaving the page has something to cancel.
std::vector<folio::PageData> twoPages() {
  folio::PageData one{1, {}, {}};
  one.layers = {
      image("bg", {"bg.png", 2048, 1536, 1024, 768, 1, std::nullopt}),
      sound("music", music(5)),
      timer("long", {5000, "action_late"}),
      button("go", "but_next", imageButton("go.png", 300, 300)),
  };
  // A command is found by the layer's object, its kind and the button's name: "go" with "but_next"
  // gives "go_button_but_next". Rename one and the other must follow.
  one.events = {command("go_button_but_next", {folio::GotoPage{2, "", 0, 0}}),
                command("action_late", {folio::GotoPage{2, "", 0, 0}})};
  folio::PageData two{2, {}, {}};
  // Channel 6 keeps this sound apart from the music on 5, so the stop and play lines in the output
  // can't be confused.
  folio::SoundLayer click;
  click.file = "click.wav";
  click.stopChannel = 6;
  click.start = folio::SoundLayer::Start::AtShow;
  two.layers = {
      image("bg2", {"bg2.png", 2048, 1536, 1024, 768, 1, std::nullopt}),
      sound("click", click),
      button("back", "but_back", imageButton("back.png", 300, 300)),
      button("ping", "but_ping", imageButton("ping.png", 1500, 300)),
  };
  // Ping targets an animation that no layer here has, so the tap leaves the page in place and only
  // its bus line matters.
  two.events = {command("back_button_but_back", {folio::GotoPage{1, "", 0, 0}}),
                command("ping_button_but_ping", {folio::PlayAnimation{"nothing"}})};
  return {one, two};
}

// The assets are written once, from the default pages. A test that swaps layers afterwards has to
// reuse files already named there, such as bg.png and go.png. Pages and options are read only when
// `run` is called, so changes made before that count.
struct Book {
  TempFolder res;
  std::vector<folio::PageData> pages = twoPages();
  app::DriverOptions options;
  Book() {
    writeAssets(res.path.string(), pages);
    options.resources = res.path.string();
  }
  DriverRun run(const std::string& script) { return runScript(pages, script, options); }
};

// Asserts that the lines appear in this order.
void expectInOrder(const DriverRun& r, const std::vector<std::string>& wanted, int from = 0) {
  int at = from;
  for (const auto& w : wanted) {
    int i = r.find(w, at);
    ASSERT_GE(i, 0) << "'" << w << "' missing after line " << at << "\n" << r.out;
    // Moving past the match means each wanted text needs a line of its own, while unrelated lines
    // may stand between. A failed assertion ends only this helper, not the calling test.
    at = i + 1;
  }
}

// Records every hook it gets on the console.
class RecordingLayer : public folio::LayerModule {
 public:
  RecordingLayer(folio::Runtime& rt, std::string name) : rt_(rt), name_(std::move(name)) {}
  void localVars(folio::PageUI&) override { say("localVars"); }
  void localPos(folio::PageUI&) override { say("localPos"); }
  void didShow(folio::PageUI&) override { say("didShow"); }
  void toDispose(folio::PageUI&) override { say("toDispose"); }
  void toDestroy(folio::PageUI&) override { say("toDestroy"); }

 private:
  // Hooks go through the engine's console into the same output as the scene events, which lets a
  // test compare the order of both.
  void say(const std::string& hook) { rt_.engine.print("hook " + name_ + " " + hook); }
  folio::Runtime& rt_;
  std::string name_;
};

}  // namespace

TEST(PageChange, ScenesAndResourcesInOrder) {
  Book book;
  auto r = book.run("wait 200\ntapon go\nwait 100\ndump page\ndump registries\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The search starts at the tap, so lines printed while page 1 was opening can't satisfy the
  // expectations.
  const int tap = r.find(" tap ");
  ASSERT_GE(tap, 0);
  expectInOrder(
      r,
      {"enter views.page02Scene - 0", "scene views.page02Scene create", "bus onWireworkViewCreated",
       "scene views.page01Scene hide-will", "timer cancel long", "audio stop 5", "bus .hide",
       "scene views.page02Scene show-will", "scene views.page01Scene hide-did",
       "scene views.page02Scene show-did", "scene views.page01Scene destroy",
       "audio release music.wav", "bus onWireworkViewDestroyed", "audio play 6 click.wav"},
      tap);
  // Page 2's own create runs before page 1 hides: its sound is loaded first.
  EXPECT_LT(r.find("audio load click.wav", tap), r.find("scene views.page01Scene hide-will", tap));
  // Hide (did) and show (did) come on the next frame, not inside the tap.
  const auto tapTime = r.lines[static_cast<std::size_t>(tap)].substr(
      0, r.lines[static_cast<std::size_t>(tap)].find(' '));
  const auto did = r.lines[static_cast<std::size_t>(r.find("scene views.page02Scene show-did"))];
  // A line's text up to its first space is its time, so different prefixes mean different frames.
  EXPECT_NE(did.substr(0, did.find(' ')), tapTime);
  // Dumps are numbered in script order: 0 is "dump page", 1 is "dump registries".
  EXPECT_EQ(r.dump(0), R"({"page":2,"scene":"views.page02Scene"})");
  EXPECT_EQ(r.dump(1), R"({"gt":[],"trans":[],"timerStash":[]})");
}

TEST(PageChange, HooksRunInListOrder) {
  Book book;
  // Only the layers are replaced. The page keeps its events, so the go button still finds its
  // command.
  book.pages[0].layers = {image("L1", {"bg.png", 10, 10, 5, 5, 1, std::nullopt}),
                          image("L2", {"bg.png", 10, 10, 5, 5, 1, std::nullopt}),
                          button("go", "but_next", imageButton("go.png", 300, 300))};
  book.options.setup = [](folio::Runtime& rt) {
    // The module path must end in the layer's full name, as in "L1_image_". Capturing `n` by value
    // copies a pointer to a string literal, which stays valid after the loop.
    for (const char* n : {"L1_image_", "L2_image_"})
      rt.modules.define(std::string("components/page01/") + n,
                        [&rt, n] { return std::make_shared<RecordingLayer>(rt, n); });
  };
  auto r = book.run("wait 200\ntapon go\nwait 100\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each phase goes through both layers before the next begins: L1 and L2 get localVars, and only
  // then does L1 get localPos.
  expectInOrder(
      r, {"hook L1_image_ localVars", "hook L2_image_ localVars", "hook L1_image_ localPos",
          "hook L2_image_ localPos", "scene views.page01Scene show-did", "hook L1_image_ didShow",
          "hook L2_image_ didShow", "scene views.page01Scene hide-will", "hook L1_image_ toDispose",
          "hook L2_image_ toDispose", "scene views.page01Scene destroy", "hook L1_image_ toDestroy",
          "hook L2_image_ toDestroy"});
}

TEST(PageChange, OneTapRunsItsCommandOnceAfterThreeVisits) {
  Book book;
  // Go, back, go, back, go makes three visits to page 2 before the single ping. A mediator left
  // attached by each earlier visit would give three bus lines instead of one.
  auto r = book.run(
      "wait 200\n"
      "tapon go\nwait 100\ntapon back\nwait 100\n"
      "tapon go\nwait 100\ntapon back\nwait 100\n"
      "tapon go\nwait 100\n"
      "dump context\n"
      "tapon ping\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("bus page02.ping_button_but_ping").size(), 1u);
  // Live mediators: the application's and page 2's only.
  EXPECT_NE(r.dump(0).find("\"mediatorInstances\":2"), std::string::npos) << r.dump(0);
}

TEST(PageChange, TimersOfThePageLeftNeverFire) {
  Book book;
  // The wait of 6000 outlasts the timer's 5000, so a timer that survived the page change would
  // show up.
  auto r = book.run("wait 200\ntapon go\nwait 6000\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The cancel line proves the timer had been pending; without it the two absences below would
  // prove little.
  EXPECT_TRUE(r.has("timer cancel long"));
  EXPECT_FALSE(r.has("timer fire long"));
  EXPECT_FALSE(r.has("bus page01.action_late"));
}

TEST(PageChange, UncaughtErrorInAHookIsReportedAndThePageGoesOn) {
  struct Throwing : folio::LayerModule {
    void localPos(folio::PageUI&) override { throw std::runtime_error("broken layer"); }
  };
  Book book;
  // The broken layer goes first, so the button that the script taps comes after it in the list.
  book.pages[0].layers.insert(book.pages[0].layers.begin(),
                              image("bad", {"bg.png", 10, 10, 5, 5, 1, std::nullopt}));
  book.options.setup = [](folio::Runtime& rt) {
    rt.modules.define("components/page01/bad_image_", [] { return std::make_shared<Throwing>(); });
  };
  auto r = book.run("wait 200\ntapon go\nwait 100\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  expectInOrder(r, {"console --- unhandledError ---", "console broken layer"});
  // Reaching page 2 shows that the go button still worked although a layer ahead of it threw.
  EXPECT_EQ(r.dump(0), R"({"page":2,"scene":"views.page02Scene"})");
}
