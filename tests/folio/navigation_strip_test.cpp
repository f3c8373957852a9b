// The page strip above every page: built by a fixture command, driven by taps, touches and the
// commands' `showHideNavigation`, on a small book of five pages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"
#include "engine/headless/raster.h"
#include "fixture.h"
#include "folio/extlib/k_navi.h"
#include "folio/page_ui.h"
#include "folio/runtime.h"
#include "folio/wirework.h"

using namespace fixture;
using Json = nlohmann::json;

namespace {

// Every page: a full-screen picture with a page-wide tap layer, a "build" button whose command
// the test gives (it builds the strip), a "nav" button running `showHideNavigation`, a "half"
// button that makes the strip half transparent, and a sound on channel 5. Thumbnails are
// 100 x 80 files in "assets/thumbs/", page 2's missing.
struct StripBook {
  TempFolder res;
  std::vector<folio::PageData> pages;
  app::DriverOptions options;

  explicit StripBook(std::function<folio::KNaviOptions(folio::PageUI&)> strip) {
    for (int n = 1; n <= 5; ++n) {
      folio::SoundLayer tone;
      tone.file = "tone.wav";
      tone.stopChannel = 5;
      pages.push_back(
          {n,
           {image("bg", {"bg.png", 2048, 1536, 1024, 768, 1, std::nullopt}), pageTap("all"),
            button("build", "but_build", imageButton("build.png", 300, 700, 100, 100)),
            button("nav", "but_nav", imageButton("nav.png", 500, 700, 100, 100)),
            button("half", "but_half", imageButton("half.png", 700, 700, 100, 100)),
            sound("tone", tone)},
           {command("page_button_all", {}), command("build_button_but_build", {}),
            command("nav_button_but_nav", {folio::ShowHideNavigation{}}),
            command("half_button_but_half", {})}});
    }
    writeAssets(res.path.string(), pages);
    for (int n : {1, 3, 4, 5})
      writePng(res.file("assets/thumbs/p" + std::to_string(n) + "_thumb.png"), 100, 80);
    options.resources = res.path.string();
    options.setup = [strip](folio::Runtime& rt) {
      for (int n = 1; n <= 5; ++n) {
        const std::string page = "commands/page0" + std::to_string(n);
        rt.modules.define(page + "/build_button_but_build", [&rt, strip] {
          auto m = std::make_shared<folio::CommandModule>();
          m->make = [&rt, strip] { return std::make_unique<Build>(rt, strip); };
          return m;
        });
        rt.modules.define(page + "/half_button_but_half", [&rt] {
          auto m = std::make_shared<folio::CommandModule>();
          m->make = [&rt] { return std::make_unique<Half>(rt); };
          return m;
        });
      }
    };
  }
  DriverRun run(const std::string& script) { return runScript(pages, script, options); }

  // Builds the strip and tells how many strips are on screen; what runs before a thumbnail's
  // page is entered tells the strip's alpha and `disposeMultiplier`.
  struct Build : folio::Command {
    Build(folio::Runtime& r, std::function<folio::KNaviOptions(folio::PageUI&)> s)
        : rt(r), strip(std::move(s)) {}
    void execute(folio::BusEvent& e) override {
      auto navi = rt.modules.require<folio::KNavi>("extlib/kNavi");
      folio::Runtime* r = &rt;
      navi->make(strip(*e.UI), [r] {
        r->engine.print("before leaving, the strip's alpha is " +
                        std::to_string(static_cast<int>(r->app.kNavig->alpha)) +
                        ", disposeMultiplier " +
                        std::to_string(r->app.disposeMultiplier.value_or(-1)));
      });
      rt.engine.print("strips on screen: " + std::to_string(rt.engine.overlays().numChildren()));
    }
    folio::Runtime& rt;
    std::function<folio::KNaviOptions(folio::PageUI&)> strip;
  };
  struct Half : folio::Command {
    explicit Half(folio::Runtime& r) : rt(r) {}
    void execute(folio::BusEvent&) override {
      if (rt.app.kNavig) rt.app.kNavig->alpha = 0.5;
    }
    folio::Runtime& rt;
  };
};

folio::KNaviOptions bottomStrip(folio::PageUI& ui) {
  folio::KNaviOptions o;
  o.dire = "bottom";
  o.thumbW = 100;
  o.thumbH = 80;
  o.totPages = 5;
  o.exclude = {3};
  o.curPage = ui.curPage;
  o.imageDir = "assets/thumbs/";
  o.backColor = {0, 0, 128};
  o.alpha = 0.75;
  return o;
}

Json navigation(const DriverRun& r, int n) {
  return Json::parse(r.dump(n));
}
std::vector<double> numbers(const Json& j, const std::vector<std::string>& keys) {
  std::vector<double> v;
  for (const auto& k : keys) v.push_back(j[k].get<double>());
  return v;
}

// The centre of a thumbnail on the content area, as a tap line.
std::string tapThumb(const Json& nav, int index) {
  const Json& t = nav["thumbnails"][static_cast<std::size_t>(index)];
  const double x = nav["left"].get<double>() + nav["x"].get<double>() + t["x"].get<double>() +
                   t["width"].get<double>() / 2;
  const double y = nav["top"].get<double>() + nav["y"].get<double>() + t["y"].get<double>();
  return "tap " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)) +
         "\n";
}

const std::string kBuild = "wait 200\ntapon build\n";

}  // namespace

TEST(PageStrip, BuildsAlongEachEdgeWithItsThumbnailsInPageOrder) {
  struct Case {
    std::string dire;
    std::vector<double> area;  // left, top, width, height
    // Per thumbnail: page, x, y, width, height.
    std::vector<std::vector<double>> thumbs;
  };
  // Thickness: 80 + 20 across the top and bottom, 100 + 20 down the sides. Page 2 has no file:
  // a 100 x 100 rectangle. Across: x steps by 10 plus the previous width, y = 80 / 2 + 5.
  // Down: x = 10, y = 10 + half the first height, then the previous y plus 10 plus its own.
  const std::vector<Case> cases = {
      {"bottom",
       {0, 1436, 2048, 100},
       {{1, 10, 45, 100, 80},
        {2, 120, 45, 100, 100},
        {4, 230, 45, 100, 80},
        {5, 340, 45, 100, 80}}},
      {"top",
       {0, 0, 2048, 100},
       {{1, 10, 45, 100, 80},
        {2, 120, 45, 100, 100},
        {4, 230, 45, 100, 80},
        {5, 340, 45, 100, 80}}},
      {"left",
       {0, 0, 120, 1536},
       {{1, 10, 50, 100, 80},
        {2, 10, 160, 100, 100},
        {4, 10, 250, 100, 80},
        {5, 10, 340, 100, 80}}},
      {"right",
       {1928, 0, 120, 1536},
       {{1, 10, 50, 100, 80},
        {2, 10, 160, 100, 100},
        {4, 10, 250, 100, 80},
        {5, 10, 340, 100, 80}}},
  };
  for (const Case& c : cases) {
    StripBook book([dire = c.dire](folio::PageUI& ui) {
      auto o = bottomStrip(ui);
      o.dire = dire;
      return o;
    });
    auto r = book.run(kBuild + "dump navigation\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.grep("console assets/thumbs/p2_thumb.png does not exist!").size(), 1u) << c.dire;
    const Json nav = navigation(r, 0);
    EXPECT_EQ(nav["alpha"], 1) << c.dire;  // shown as built
    EXPECT_EQ(numbers(nav, {"left", "top", "width", "height"}), c.area) << c.dire;
    std::vector<std::vector<double>> thumbs;
    for (const auto& t : nav["thumbnails"])
      thumbs.push_back(numbers(t, {"page", "x", "y", "width", "height"}));
    EXPECT_EQ(thumbs, c.thumbs) << c.dire;
  }

  StripBook unknown([](folio::PageUI& ui) {
    auto o = bottomStrip(ui);
    o.dire = "middle";
    return o;
  });
  auto r = unknown.run(kBuild + "dump navigation\ntapon nav\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("console kNavi: unknown edge \"middle\""));
  EXPECT_EQ(r.dump(0), R"({"absent":true})");
  EXPECT_EQ(r.dump(1), R"({"page":1,"scene":"views.page01Scene"})");  // the book goes on
}

TEST(PageStrip, ShowScrollsToTheCurrentPageAndHidesFiveSecondsLater) {
  struct Case {
    std::string what, dire;
    std::vector<int> exclude;
    int page;  // shown and current when the strip is built
    double x, y;
  };
  const std::vector<Case> cases = {
      {"fourth of the entries, 100 wide", "bottom", {}, 4, -330, 0},
      {"third of the entries", "bottom", {3}, 4, -220, 0},
      {"a page without a thumbnail: the first", "top", {3}, 3, 0, 0},
      {"down the side: by the height", "left", {}, 4, 0, -270},
  };
  for (const Case& c : cases) {
    StripBook book([c](folio::PageUI& ui) {
      auto o = bottomStrip(ui);
      o.dire = c.dire;
      o.exclude = c.exclude;
      return o;
    });
    book.pages[0].events[0].actions = {folio::GotoPage{c.page, "", 0, 0}};
    // To the page, build there; nav hides it, nav shows it (and starts the hide timer).
    auto r = book.run(
        "wait 200\ntap 1000 1000\nwait 200\ntapon build\ntapon nav\ntapon nav\n"
        "wait 500\ndump navigation\nwait 4400\ndump navigation\nwait 200\n"
        "dump navigation\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json slid = navigation(r, 0), before = navigation(r, 1), after = navigation(r, 2);
    EXPECT_EQ(slid["x"], c.x) << c.what;
    EXPECT_EQ(slid["y"], c.y) << c.what;
    EXPECT_EQ(before["alpha"], 1) << c.what;
    EXPECT_EQ(after["alpha"], 0) << c.what;
    ASSERT_EQ(r.grep("timer start timer_nav 5000").size(), 1u) << c.what;
    EXPECT_EQ(r.grep("timer fire timer_nav").size(), 1u) << c.what;
  }

  // Hidden before its time: the timer finds it hidden and leaves it so.
  StripBook book(bottomStrip);
  auto r = book.run(kBuild +
                    "tapon nav\ntapon nav\nwait 2000\ntapon nav\nwait 3100\n"
                    "dump navigation\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("timer fire timer_nav").size(), 1u);
  EXPECT_EQ(navigation(r, 0)["alpha"], 0);
}

TEST(PageStrip, ATapOnTheCurrentPagesThumbnailOnlySaysSo) {
  StripBook book(bottomStrip);
  auto r = book.run(kBuild + "dump navigation\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string own = tapThumb(navigation(r, 0), 0);
  r = book.run(kBuild + own + "dump navigation\ndump page\ndump channels\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("console current page: 1 clicked: 1"));
  // Not taken: the tap goes on to the page below.
  EXPECT_EQ(r.find("bus page01.page_button_all"), r.find("console current page: 1 clicked: 1") + 1);
  EXPECT_EQ(navigation(r, 0)["alpha"], 1);
  EXPECT_EQ(r.dump(1), R"({"page":1,"scene":"views.page01Scene"})");
  EXPECT_EQ(r.grep("enter views.page0").size(), 1u);  // page 1, at the start
  EXPECT_FALSE(r.has("before leaving"));
}

TEST(PageStrip, ATapOnAnotherThumbnailLeavesInItsOrder) {
  // A tap on page 1 plays its sound on channel 5 and starts a delay; the strip stops and
  // releases the sound and cancels the timers.
  StripBook book([](folio::PageUI& ui) {
    auto o = bottomStrip(ui);
    o.audio = {{5, ui.allAudios.sounds.at("tone")}};
    o.timer = 1;
    return o;
  });
  book.pages[0].events[0].actions = {folio::PlayAudio{"tone", 5, false, 0, -1, 1, ""},
                                     folio::PlayAudio{"tone", 6, false, 9000, 0, 1, "newTimer_1"}};
  auto r = book.run(kBuild + "dump navigation\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json nav = navigation(r, 0);
  const std::string fifth = tapThumb(nav, 3), second = tapThumb(nav, 1);
  const std::string start = kBuild + "tap 1000 1000\ntapon nav\ntapon nav\nwait 100\n";
  r = book.run(start + fifth + "wait 100\n" + fifth + "wait 100\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> order = {
      "console current page: 1 clicked: 5",
      "audio stop 5",
      "audio release tone.wav",
      "timer cancel newTimer_1",
      "console before leaving, the strip's alpha is 0, disposeMultiplier 1",
      "enter views.page05Scene - 0",
      "scene views.page05Scene create",
      "scene views.page01Scene hide-will",
  };
  int at = 0;
  for (const auto& line : order) {
    const int found = r.find(line, at);
    EXPECT_GE(found, at) << line;
    at = std::max(at, found);
  }
  EXPECT_EQ(r.grep("timer cancel timer_nav").size(), 1u);
  // The tap is taken: the page below hears only the tap that started the sound.
  EXPECT_EQ(r.grep("bus page01.page_button_all").size(), 1u);
  // Hidden, the strip takes no more taps: the second tap there goes to page 5 itself.
  EXPECT_EQ(r.grep("console current page: 1 clicked: 5").size(), 1u);
  EXPECT_EQ(r.grep("bus page05.page_button_all").size(), 1u);
  EXPECT_EQ(r.dump(0), R"({"page":5,"scene":"views.page05Scene"})");

  // The strip does not follow the page: on page 5 it still counts page 1 as current, and shown
  // again it leads to page 2; the sounds it released are forgotten, not stopped again.
  r = book.run(start + fifth + "wait 100\ntapon nav\nwait 500\n" + second +
               "wait 100\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int clicked = r.find("console current page: 1 clicked: 2");
  ASSERT_GT(clicked, 0);
  EXPECT_GT(r.find("audio ", clicked), r.find("enter views.page02Scene - 0", clicked));
  EXPECT_EQ(r.dump(0), R"({"page":2,"scene":"views.page02Scene"})");
}

TEST(PageStrip, ThePageOfAThumbnailIsBuiltAfresh) {
  StripBook book(bottomStrip);
  auto r = book.run(kBuild + "dump navigation\n");
  const std::string second = tapThumb(navigation(r, 0), 1);
  // Built on page 1, the strip leads to page 2; shown again there, to page 2 again: the scene
  // still held is removed and made anew.
  r = book.run(kBuild + second + "wait 100\ntapon nav\n" + second + "wait 100\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int leave = r.find("console current page: 1 clicked: 2");
  const int again = r.find("console current page: 1 clicked: 2", leave + 1);
  ASSERT_GT(again, leave);
  const int destroyed = r.find("scene views.page02Scene destroy", again);
  const int entered = r.find("enter views.page02Scene - 0", again);
  const int created = r.find("scene views.page02Scene create", again);
  EXPECT_GT(destroyed, again);
  EXPECT_GT(entered, destroyed);
  EXPECT_GT(created, entered);
  EXPECT_EQ(r.dump(0), R"({"page":2,"scene":"views.page02Scene"})");
}

TEST(PageStrip, DragsAcrossAndTakesTheTouchesOnIt) {
  // Forty pages: the content reaches 10 + 40 x 110 = 4410, so a drag goes down to -2362.
  StripBook book([](folio::PageUI& ui) {
    auto o = bottomStrip(ui);
    o.totPages = 40;
    o.exclude = {};
    return o;
  });
  struct Case {
    std::string what, touches;
    double x;
  };
  const std::vector<Case> cases = {
      {"left by 700, in two moves",
       "touch 1500 1480 down\ntouch 1100 1490 move\n"
       "touch 800 1400 move\ntouch 800 1400 up\n",
       -700},
      {"never past the start", "touch 500 1480 down\ntouch 900 1480 move\ntouch 900 1480 up\n", 0},
      {"never past the end",
       "touch 1900 1480 down\ntouch 100 1480 move\ntouch 1900 1480 down\ntouch 100 1480 move\n"
       "touch 100 1480 up\n",
       -2362},
      {"a touch above the strip drags nothing",
       "touch 1500 1300 down\ntouch 800 1300 move\ntouch 800 1300 up\n", 0},
  };
  for (const Case& c : cases) {
    auto r = book.run(kBuild + c.touches + "dump navigation\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(navigation(r, 0)["x"], c.x) << c.what;
    EXPECT_EQ(navigation(r, 0)["y"], 0) << c.what;
  }
  // After the drag of 700 the thumbnail under x = 45 is page 7's (10 + 6 x 110 - 700 = -30 to
  // 70): a tap there leads to it.
  auto r = book.run(kBuild + cases[0].touches + "tap 45 1481\nwait 100\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.has("console current page: 1 clicked: 7"));
  EXPECT_EQ(r.dump(0), R"({"page":7,"scene":"views.page07Scene"})");
}

TEST(PageStrip, AHalfTransparentStripIsHiddenAndABuiltAgainStripStaysOnScreen) {
  StripBook book(bottomStrip);
  // Not fully transparent: showHideNavigation hides it, and the next one shows it.
  auto r = book.run(kBuild +
                    "tapon half\ndump navigation\ntapon nav\ndump navigation\n"
                    "tapon nav\ndump navigation\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(navigation(r, 0)["alpha"], 0.5);
  EXPECT_EQ(navigation(r, 1)["alpha"], 0);
  EXPECT_EQ(navigation(r, 2)["alpha"], 1);
  EXPECT_EQ(r.grep("timer start timer_nav").size(), 1u);

  // Built again: the new strip is the one shown and hidden, the earlier one stays where it was.
  r = book.run(kBuild + "tapon half\ntapon build\ntapon nav\ndump navigation\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("console strips on screen: ").size(), 2u);
  EXPECT_TRUE(r.has("console strips on screen: 1"));
  EXPECT_TRUE(r.has("console strips on screen: 2"));
  EXPECT_EQ(navigation(r, 0)["alpha"], 0);  // the new one, shown as built, then hidden
}

TEST(PageStrip, ShowAndHideBeforeTheStripIsBuiltReportAnError) {
  StripBook book(bottomStrip);
  auto r = book.run("wait 200\ntapon nav\ntapon build\ntapon nav\ndump navigation\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int err = r.find("console --- unhandledError ---");
  ASSERT_GE(err, 0);
  EXPECT_EQ(r.find("console showHideNavigation: the page strip is not built"), err + 1);
  EXPECT_EQ(r.grep("console --- unhandledError ---").size(), 1u);
  EXPECT_EQ(navigation(r, 0)["alpha"], 0);  // built, then hidden by the second nav
}

TEST(PageStrip, IsDrawnAboveThePageAndClipsItsThumbnails) {
  StripBook book([](folio::PageUI& ui) {
    auto o = bottomStrip(ui);
    o.totPages = 30;
    o.exclude = {};
    o.alpha = 1;
    return o;
  });
  TempFolder out;
  const std::string file = out.file("strip.png");
  auto r = book.run(kBuild +
                    "touch 1000 1480 down\ntouch 955 1480 move\ntouch 955 1480 up\n"
                    "wait 20\nscreenshot " +
                    file + " 2048 1536\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  engine::PictureHandle shot = engine::decodePicture(file);
  ASSERT_TRUE(shot);
  auto at = [&](int x, int y) {
    const auto* p = &shot->rgba[(static_cast<std::size_t>(y) * shot->width + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> page = {200, 180, 120}, back = {0, 0, 128}, white = {255, 255, 255};
  EXPECT_EQ(at(1000, 700), page);  // the page above the strip
  // Scrolled 45 to the left: page 1 from -35 to 65, page 2 (a rectangle, as from page 6 on)
  // from 75 to 175, page 4 from 185 to 285 and 80 high (1441 to 1521).
  EXPECT_EQ(at(30, 1481), page);
  EXPECT_EQ(at(70, 1481), back);
  EXPECT_EQ(at(120, 1481), white);
  EXPECT_EQ(at(230, 1525), back);  // below page 4, above the bar
  EXPECT_EQ(at(950, 1481), back);  // between pages 9 and 10
  // The bar at the bottom: darker than the background.
  const auto bar = at(60, 1531);
  EXPECT_LT(bar[2], 128);
}
