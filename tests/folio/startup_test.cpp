/*
 * Runs short driver scripts on a book without page data and checks what a launch leaves behind:
 * log lines, JSON dumps, saved files and exit codes. In a script "wait" moves the clock, and the
 * results of "dump" are read back by index, from 0, in the order they ran. DriverOptions carries
 * what a test varies: the folders, the platform name and a setup hook that receives the Runtime to
 * add a listener or a timer. Temporary folders have to outlive the run, because their files are
 * compared after it. The last test starts the driver program itself through a shell instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver_support.h"
#include "engine/base/system.h"
#include "engine/headless/headless.h"
#include "fixture.h"
#include "folio/runtime.h"
#include "folio/startup.h"

namespace fs = std::filesystem;

namespace {

std::vector<folio::PageData> emptyBook() {
  return {};
}

using fixture::TempFolder;

// The marker keeps a file that could not be read apart from an empty one, and shows up in the
// failure message.
std::string bytes(const std::string& path) {
  return engine::readTextFile(path).value_or("<missing>");
}

}  // namespace

TEST(Startup, FirstLaunchWritesBothFilesAndOpensPageOne) {
  TempFolder docs;
  app::DriverOptions o;
  o.documents = docs.path.string();
  auto r = runScript(emptyBook(), "wait 200\ndump page\ndump files\n", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(bytes(docs.file("book.txt")), std::string("1\n0"));
  EXPECT_EQ(bytes(docs.file("plkVars.json")), std::string("{{}}"));
  EXPECT_TRUE(r.has("console Application::name:\tviews.page01Scene\t, currentViewName:\tnil"));
  EXPECT_FALSE(r.has("same scene"));
  EXPECT_EQ(r.dump(0), R"({"page":1,"scene":"views.page01Scene"})");
  EXPECT_EQ(r.dump(1), R"({"book.txt":"1\n0","plkVars.json":"{{}}"})");
  // Page 1 entered without an effect, at the start routine 100 ms after load.
  EXPECT_TRUE(r.has("100 enter views.page01Scene - 0"));
}

TEST(Startup, LaterLaunchLeavesFilesAlone) {
  // Files found are kept whatever they hold, also when they are too big to be read.
  const std::string bigBook = "24\n1" + std::string(2 << 20, ' ');
  // 2 << 20 is 2,097,152, so the padding alone makes each big file 2 MiB.
  const std::string bigVars = R"([{"name":"a","value":1}])" + std::string(2 << 20, ' ');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"24\n1", R"([{"name":"a","value":1}])"},
      {bigBook, bigVars},
  };
  for (const auto& [book, vars] : cases) {
    TempFolder docs;
    ASSERT_TRUE(engine::writeFile(docs.file("book.txt"), book));
    ASSERT_TRUE(engine::writeFile(docs.file("plkVars.json"), vars));
    app::DriverOptions o;
    o.documents = docs.path.string();
    auto r = runScript(emptyBook(), "wait 200\ndump page\n", o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The limit of 4 << 20 bytes, 4 MiB, is needed to read the padded files back whole. Comparing
    // inside EXPECT_TRUE and streaming the size keeps 2 MiB of text out of a failure message.
    EXPECT_TRUE(engine::readTextFile(docs.file("book.txt"), 4 << 20) == book) << book.size();
    EXPECT_TRUE(engine::readTextFile(docs.file("plkVars.json"), 4 << 20) == vars) << vars.size();
    // The book opens on page 1 although book.txt starts with 24.
    EXPECT_EQ(r.dump(0), R"({"page":1,"scene":"views.page01Scene"})");
  }
}

TEST(Startup, TvosKeepsFilesInCachesAndTheScreenAwake) {
  struct Case {
    std::string platform;
    bool inCaches;
    std::string settings;  // as the view announces itself, before the first page
  };
  const std::vector<Case> cases = {
      {"tvOS", true, "console statusBarHidden=1 multitouch=1 idleTimer=0"},
      {"Android", false, "console statusBarHidden=1 multitouch=1 idleTimer=1"},
  };
  for (const auto& c : cases) {
    TempFolder docs, caches;
    app::DriverOptions o;
    o.documents = docs.path.string();
    o.caches = caches.path.string();
    o.platform = c.platform;
    // The listener prints the settings at the moment the view is announced, which puts them into
    // the log where their place relative to the first page can be checked. The cast to a reference
    // throws if the system is not the headless one.
    o.setup = [](folio::Runtime& rt) {
      rt.engine.bus().addEventListener("onWireworkViewCreated", &rt.W, [&rt](engine::Event&) {
        auto& sys = dynamic_cast<engine::headless::HeadlessSystem&>(rt.engine.system());
        rt.engine.print("statusBarHidden=" + std::to_string(sys.statusBarHidden) +
                        " multitouch=" + std::to_string(sys.multitouch) +
                        " idleTimer=" + std::to_string(sys.idleTimer));
        return false;
      });
    };
    auto r = runScript(emptyBook(), "wait 200\n", o);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const TempFolder& kept = c.inCaches ? caches : docs;
    const TempFolder& other = c.inCaches ? docs : caches;
    EXPECT_EQ(bytes(kept.file("book.txt")), std::string("1\n0")) << c.platform;
    EXPECT_EQ(bytes(kept.file("plkVars.json")), std::string("{{}}")) << c.platform;
    // Checking that the other folder is empty catches a file written to both places.
    EXPECT_TRUE(fs::is_empty(other.path)) << c.platform;
    // find gives a negative number for a missing line, which would pass the "less than" check
    // below, so presence is checked first.
    EXPECT_GE(r.find(c.settings), 0) << c.platform;
    EXPECT_LT(r.find(c.settings), r.find("enter views.page01Scene")) << c.platform;
  }
}

TEST(Startup, StartupEventsInOrder) {
  auto r = runScript(emptyBook(), "wait 200\n");
  const std::vector<std::string> order = {
      "bus startup",          "bus app.variables",        "bus app.loadLib",    "bus app.statusBar",
      "bus app.versionCheck", "bus app.expDir",           "bus app.droidHWKey", "bus app.plkVar",
      "bus app.bookmark",     "bus onWireworkViewCreated"};
  // Each search begins one line after the previous hit. Other lines may stand between two events,
  // but an event logged too early is not found.
  int at = 0;
  for (const auto& e : order) {
    int i = r.find(e, at);
    ASSERT_GE(i, 0) << e << " missing or out of order";
    at = i + 1;
  }
}

TEST(Startup, BackKeyDialog) {
  // Pressing and releasing back are separate steps, and the release opens the dialog. "alert 1"
  // picks NO and the page stays; the second release and "alert 2" pick YES, which gives the single
  // exit line.
  auto r = runScript(emptyBook(),
                     "wait 200\nkey back down\ndump page\nkey back up\nalert 1\ndump page\nkey "
                     "back up\nalert 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.grep("alert EXIT|ARE YOU SURE?|NO,YES").size(), 2u);
  EXPECT_EQ(r.grep(" exit").size(), 1u);
  EXPECT_EQ(r.dump(1), R"({"page":1,"scene":"views.page01Scene"})");
  // The press alone showed nothing: the first alert comes after the first dump.
  EXPECT_GT(r.find("alert EXIT"), r.find(" dump "));
}

TEST(Startup, ContextHoldsEveryPageMediator) {
  auto r = runScript(emptyBook(), "wait 200\ndump context\n");
  // 58 page scenes and the application view; seven start-up commands; page 1's and the app's
  // mediators.
  EXPECT_EQ(r.dump(0), R"({"commands":7,"mediators":59,"mediatorInstances":2})");
}

TEST(ApplicationView, SameSceneAndRoutes) {
  app::DriverOptions o;
  o.setup = [](folio::Runtime& rt) {
    // All the steps run inside one timer callback, so their log lines carry the same time, 300,
    // and their order is the order of the calls.
    rt.engine.startTimer(300, [&rt] {
      folio::BusEvent trigger;
      trigger.name = "onTrigger";
      trigger.url = "nowhere";
      rt.engine.send(trigger);
      rt.view->showView("views.page01Scene");  // the unrouted address left no current name
      rt.view->context->Router["home"] = "views.page02Scene";
      trigger.url = "home";
      rt.engine.send(trigger);
      rt.view->showView("views.page02Scene");
    });
  };
  auto r = runScript(emptyBook(), "wait 400\ndump page\n", o);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The unrouted address prints an error and enters nothing. Showing page 1 then counts as a new
  // scene, as the current name is nil. After "home" has led to page 2, showing page 2 again prints
  // "same scene" and still enters it once more.
  const std::vector<std::string> expected = {
      "300 console ### error nowhere not routed ###",
      "300 console Application::name:\tviews.page01Scene\t, currentViewName:\tnil",
      "300 enter views.page01Scene - 0",
      "300 enter views.page02Scene - 0",
      "300 console Application::name:\tviews.page02Scene\t, currentViewName:\tviews.page02Scene",
      "300 console same scene",
      "300 enter views.page02Scene - 0",
  };
  std::vector<std::string> got;
  for (const auto& l : r.lines)
    if (l.rfind("300 console", 0) == 0 || l.rfind("300 enter", 0) == 0) got.push_back(l);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(r.grep("same scene").size(), 1u);
  EXPECT_EQ(r.dump(0), R"({"page":2,"scene":"views.page02Scene"})");
}

TEST(Driver, BadLinesExitTwo) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"wait\n", "error: line 1: "},
      {"# comment\n\nfly 1 2\n", "error: line 3: "},
      {"tap 10\n", "error: line 1: "},
      {"dump nothing\n", "error: line 1: "},
      {"alert 1\n", "error: line 1: no alert on screen"},
      {"wait 200\ntapon nobody\n", "error: line 2: "},
  };
  for (const auto& c : cases) {
    auto r = runScript(emptyBook(), c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    // rfind with position 0 tests for a prefix, so the wording after the line number stays free
    // where a case gives none.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << c.script << " gave " << r.err;
  }
}

TEST(Driver, TheProgramReadsStandardInputOrAFile) {
  TempFolder dir;
  const std::string script = dir.file("s.txt");
  ASSERT_TRUE(engine::writeFile(script, "wait 200\ndump page\n"));
  const std::string driver = TUNEVALE_DRIVER;
  // Collects standard output until end of file; error output is not captured, so the last call
  // redirects it to a file. status is the raw value from pclose: 0 means a normal exit with code
  // 0, other codes need WEXITSTATUS.
  auto run = [](const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
    return out;
  };
  int status = 0;
  const std::string fromFile = run(driver + " " + script, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(fromFile.find("200 dump {\"page\":1,\"scene\":\"views.page01Scene\"}"),
            std::string::npos);
  const std::string fromStdin = run(driver + " < " + script, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fromStdin, fromFile);
  // A shell pipeline reports the status of its last command, here the driver and not echo.
  run("echo 'jump' | " + driver + " 2>" + dir.file("err.txt"), status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(engine::readTextFile(dir.file("err.txt")).value_or(""),
            "error: line 1: unknown command 'jump'\n");
}
