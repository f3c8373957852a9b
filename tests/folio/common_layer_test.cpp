// The common layer's two branches that the book keeps off: bookmarking and auto-play, switched
// on here once start-up has switched them off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_support.h"
#include "fixture.h"
#include "folio/runtime.h"

using namespace fixture;
using Json = nlohmann::json;

namespace {

folio::SoundLayer quiet(const std::string& file) {
  folio::SoundLayer s;
  s.file = file;
  s.stopChannel = 3;
  return s;
}

// Page 1 holds a 3,500 ms sound and a button to page `target`; pages 2 and 3 hold sounds of
// 2,000 and 1,000 ms; every other page is empty.
struct Book {
  TempFolder res;
  std::vector<folio::PageData> pages;
  app::DriverOptions options;
  explicit Book(int target) {
    pages = {
        {1,
         {sound("long", quiet("long.wav")),
          button("go", "but_go", imageButton("go.png", 300, 300))},
         {command("go_button_but_go", {folio::GotoPage{target, "", 0, 0}})}},
        {2, {sound("two", quiet("two.wav"))}, {}},
        {3, {sound("one", quiet("one.wav"))}, {}},
    };
    writeWav(res.file("assets/audios/long.wav"), 3500);
    writeWav(res.file("assets/audios/two.wav"), 2000);
    writeWav(res.file("assets/audios/one.wav"), 1000);
    writeAssets(res.path.string(), pages);
    options.resources = res.path.string();
  }
  // Start-up sets both switches off; they are set here just before page 1 is requested.
  void switchOn(const std::string& bookmark, double autoPlay, bool backwards = false) {
    options.setup = [bookmark, autoPlay, backwards](folio::Runtime& rt) {
      rt.engine.bus().addEventListener("onWireworkViewCreated", &rt.app.kBidi,
                                       [&rt, bookmark, autoPlay, backwards](engine::Event&) {
                                         rt.app.kBookmark = bookmark;
                                         rt.app.kAutoPlay = autoPlay;
                                         rt.app.kBidi = backwards;
                                         return false;
                                       });
    };
  }
  DriverRun run(const std::string& script) { return runScript(pages, script, options); }
};

long timeOf(const std::string& line) {
  return std::stol(line.substr(0, line.find(' ')));
}

}  // namespace

TEST(CommonLayer, BookmarkIsWrittenOnEveryShowWhileItReadsAsOne) {
  struct Case {
    std::string kBookmark;
    std::string afterPageOne, afterPage25;
  };
  const std::vector<Case> cases = {
      {"1", "1\n1", "25\n1"}, {"1.0", "1\n1", "25\n1"}, {"0", "1\n0", "1\n0"},
      {"2", "1\n0", "1\n0"},  {"1abc", "1\n0", "1\n0"},  // not a number
  };
  for (const auto& c : cases) {
    Book book(25);
    book.switchOn(c.kBookmark, 0);
    TempFolder docs;
    book.options.documents = docs.path.string();
    auto r = book.run("wait 200\ndump files\ntapon go\nwait 100\ndump page\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Json::parse(r.dump(0))["book.txt"], c.afterPageOne) << c.kBookmark;
    EXPECT_EQ(engine::readTextFile(docs.file("book.txt")).value_or("<missing>"), c.afterPage25)
        << c.kBookmark;
    EXPECT_EQ(r.dump(1), R"({"page":25,"scene":"views.page025Scene"})") << c.kBookmark;
  }
}

// The documents folder is hostile: a link under "book.txt" is neither read nor written through,
// and the write that fails says why.
TEST(CommonLayer, ABookmarkIsNeverWrittenThroughALink) {
  Book book(25);
  book.switchOn("1", 0);
  TempFolder docs, outside;
  ASSERT_TRUE(engine::writeFile(outside.file("theirs.txt"), "24\n0"));
  std::filesystem::create_symlink(outside.file("theirs.txt"), docs.file("book.txt"));
  book.options.documents = docs.path.string();
  auto r = book.run("wait 200\ntapon go\nwait 100\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.dump(0), R"({"page":25,"scene":"views.page025Scene"})");
  EXPECT_EQ(
      r.grep("console could not write " + docs.file("book.txt") + ": a link, left as it is").size(),
      2u);  // on each page shown
  EXPECT_TRUE(std::filesystem::is_symlink(docs.file("book.txt")));
  EXPECT_EQ(engine::readTextFile(outside.file("theirs.txt")), "24\n0");
}

TEST(CommonLayer, AutoPlayWaitsForTheLongestSoundOrItsOwnTime) {
  Book book(25);
  book.switchOn("0", 2);
  auto r = book.run("wait 9000\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct Step {
    int from;
    std::string delay;  // of the auto-play timer on that page
  };
  const std::vector<Step> steps = {{1, "3500"}, {2, "2000"}, {3, "2000"}};
  int at = 0;
  for (const auto& s : steps) {
    const std::string from = folio::sceneClass(s.from), to = folio::sceneClass(s.from + 1);
    const int shown = r.find("scene " + from + " show-did", at);
    ASSERT_GE(shown, 0) << from;
    const int turned = r.find("enter " + to + " fromRight 0", shown);
    ASSERT_GE(turned, 0) << to;
    const int started = r.find("timer start timer_AP", shown);
    EXPECT_EQ(started, r.find("timer start timer_AP " + s.delay, shown)) << from;
    EXPECT_LT(started, turned) << from;
    const long waited = timeOf(r.lines[static_cast<std::size_t>(turned)]) -
                        timeOf(r.lines[static_cast<std::size_t>(shown)]);
    EXPECT_GE(waited, std::stol(s.delay)) << from;
    EXPECT_LT(waited, std::stol(s.delay) + 17) << from;
    at = turned;
  }
  // Page 4 was shown at about 7,650 ms and waits 2,000 ms.
  EXPECT_EQ(r.dump(0), R"({"page":4,"scene":"views.page04Scene"})");
}

TEST(CommonLayer, AutoPlayStopsAtTheLastPageAndForgetsAPageLeft) {
  struct Case {
    bool backwards;
    std::string next;  // what follows page 57
  };
  for (const auto& c : std::vector<Case>{{false, "enter views.page058Scene fromRight 0"},
                                         {true, "enter views.page056Scene fromLeft 0"}}) {
    Book book(57);
    book.switchOn("0", 2, c.backwards);
    // Page 1 is left long before its 3,500 ms are up.
    auto r = book.run("wait 200\ntapon go\nwait 2100\ndump page\nwait 8000\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.has("timer cancel timer_AP")) << c.next;
    EXPECT_FALSE(r.has("views.page02Scene")) << c.next;
    const int shown = r.find("scene views.page057Scene show-did");
    ASSERT_GE(shown, 0);
    EXPECT_EQ(r.find(c.next, shown), r.find("enter ", shown)) << c.next;
    EXPECT_EQ(r.dump(0), c.backwards ? R"({"page":56,"scene":"views.page056Scene"})"
                                     : R"({"page":58,"scene":"views.page058Scene"})");
  }
  // On the last page the timer runs out and nothing is entered.
  Book book(57);
  book.switchOn("0", 2);
  auto r = book.run("wait 200\ntapon go\nwait 10000\ndump page\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const int last = r.find("scene views.page058Scene show-did");
  ASSERT_GE(last, 0);
  EXPECT_GE(r.find("timer fire timer_AP", last), 0);
  EXPECT_EQ(r.find("enter ", last), -1);
  EXPECT_EQ(r.dump(0), R"({"page":58,"scene":"views.page058Scene"})");
}
