// The real program where it must hold up: an exit alert that leaves the frames running,
// SIGTERM in every state, no display, no documents folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "engine/base/system.h"
#include "engine/pictures/picture.h"
#include "engine/sdl/sdl_alert.h"
#include "jpeg_bytes.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tunevale-robust-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

const char* kExitAlert = "alert EXIT|ARE YOU SURE?|NO,YES";
const char* kFullscreenRefused = "full screen did not take";

// The desktop's own libraries (D-Bus, the video drivers) leave allocations at exit that are not
// the book's: the sanitized build would otherwise end with status 1 after a clean exit.
const std::map<std::string, std::string> kNoDesktopLeaks = {{"SDL_AUDIODRIVER", "dummy"},
                                                            {"LSAN_OPTIONS", "detect_leaks=0"}};

// One X server for the suite, without a window manager.
class OnXvfb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startX(); }
  // The server picks a free display and writes its number once it takes connections: suites
  // that run at once (on one machine) never share a server, nor each other's windows.
  static void startX() {
    ChildCommand x;
    x.argv = {"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    x.output = (fs::temp_directory_path() / ("tunevale-xvfb-" + std::to_string(getpid()))).string();
    xvfb_ = new ChildProcess(x);
    for (int i = 0; i < 1200 && display_.empty() && xvfb_->running(); ++i) {
      // The number is a line of its own among the server's messages.
      const std::string out = xvfb_->output();
      for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = out.substr(at, end - at);
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
          display_ = ":" + line;
      }
      if (display_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fs::remove(x.output);
  }
  static void TearDownTestSuite() {
    delete xvfb_;
    xvfb_ = nullptr;
    display_.clear();
  }
  void SetUp() override {
    ASSERT_TRUE(xvfb_ && xvfb_->running() && !display_.empty())
        << "Xvfb did not start (scripts/packages.txt)";
  }

  // The book in a 1024 x 768 window on the X server, tracing.
  ChildProcess* book(const std::vector<std::string>& extra, const std::string& resources = "",
                     const std::map<std::string, std::string>& env = {}) {
    std::vector<std::string> argv = {TUNEVALE_PROGRAM, "--fixed-step", "--trace",
                                     "--silent",       "--documents",  scratch.file("docs")};
    if (!resources.empty()) argv.insert(argv.end(), {"--resources", resources});
    argv.insert(argv.end(), extra.begin(), extra.end());
    ChildCommand command;
    command.argv = argv;
    // The desktop's own libraries (D-Bus, the X drivers) leave allocations at exit that are not
    // the book's: the sanitized build would otherwise end with status 1 after a clean exit.
    command.env = {
        {"DISPLAY", display_}, {"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", "detect_leaks=0"}};
    command.env.insert(env.begin(), env.end());
    command.output = scratch.file("book.log");
    child_ = std::make_unique<ChildProcess>(command);
    return child_.get();
  }
  int xdo(const std::string& args) {
    return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
  }
  // A click at window point (x, y) of the book's window.
  void click(int x, int y) {
    ASSERT_EQ(xdo("search --sync --onlyvisible --name 'Tunevale App' windowfocus --sync "
                  "mousemove --window %1 " +
                  std::to_string(x) + " " + std::to_string(y) + " click 1"),
              0);
  }
  // The book's window's size on the X server, "WxH"; empty when there is no such window.
  std::string windowGeometry() {
    const std::string command = "DISPLAY=" + display_ +
                                " timeout 30 xdotool search --onlyvisible --name 'Tunevale App' "
                                "getwindowgeometry 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    const auto at = out.find("Geometry: ");
    return at == std::string::npos ? "" : out.substr(at + 10, out.find('\n', at) - at - 10);
  }
  // A key to the book's window once it is mapped and has the focus. Focusing a window that is
  // being mapped or turning full screen can fail on a busy machine: then no key is sent, and
  // it is tried again.
  void key(const std::string& name) {
    int rc = -1;
    for (int i = 0; i < 5 && rc != 0; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
      rc =
          xdo("search --sync --onlyvisible --name 'Tunevale App' windowfocus --sync key "
              "--clearmodifiers " +
              name);
    }
    ASSERT_EQ(rc, 0) << name << " could not be sent";
  }

  // Escape, once, and the exit alert the book opens on its release. The window's queue holds
  // the key until the book reads it, however busy the machine: a second Escape would close the
  // alert again.
  bool backUntilAlert(ChildProcess& b) {
    key("Escape");
    return !HasFatalFailure() && b.waitOutput(kExitAlert, 60);
  }

  void fullScreenDrawsOverTheRealWindow(bool windowManager);

  static std::string display_;
  static ChildProcess* xvfb_;
  Scratch scratch;
  std::unique_ptr<ChildProcess> child_;
};

std::string OnXvfb::display_;
ChildProcess* OnXvfb::xvfb_ = nullptr;

SDL_Point centre(const SDL_Rect& r) {
  return {r.x + r.w / 2, r.y + r.h / 2};
}

}  // namespace

TEST_F(OnXvfb, EscapeShowsTheExitAlertOverTheRunningPageNoKeepsThePageYesExits) {
  const std::string shot = scratch.file("alert.png");
  ChildProcess* b = book({"--screenshot", "6000", shot});
  ASSERT_TRUE(b->waitOutput("scene views.page01Scene show-did", 60)) << b->output();
  ASSERT_TRUE(backUntilAlert(*b)) << b->output();
  // Frames go on while it is open: the screenshot comes, with the alert drawn over the page.
  ASSERT_TRUE(b->waitOutput("console screenshot", 30)) << b->output();
  const auto layout = engine::sdl::AlertBox::layout(1024, 768, 2);
  auto pic = engine::decodePicture(shot);
  ASSERT_TRUE(pic && pic->width == 1024 && pic->height == 768);
  auto at = [&](int x, int y) { return &pic->rgba[(std::size_t(y) * 1024 + std::size_t(x)) * 4]; };
  const std::uint8_t* inBox = at(layout.box.x + 8, layout.box.y + layout.box.h / 2);
  EXPECT_GT(inBox[0], 240);
  EXPECT_GT(inBox[1], 240);
  const std::uint8_t* inButton = at(layout.buttons[1].x + 6, layout.buttons[1].y + 6);
  EXPECT_LT(inButton[0], inButton[2]);  // the buttons' blue

  const SDL_Point no = centre(layout.buttons[0]), yes = centre(layout.buttons[1]);
  click(no.x, no.y);
  // The page stays and takes clicks again: the Spanish flag leads to page 24.
  click(635, 714);
  ASSERT_TRUE(b->waitOutput("enter views.page024Scene - 0", 20)) << b->output();
  EXPECT_EQ(b->output().find(" exit"), std::string::npos);

  // The page is fully shown before the back key, which a busy machine may take a while to show.
  ASSERT_TRUE(b->waitOutput("scene views.page024Scene show-did", 30)) << b->output();
  const auto second = b->output().rfind(kExitAlert);
  key("Escape");
  for (int i = 0; i < 1200 && b->output().rfind(kExitAlert) == second; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(b->output().rfind(kExitAlert), second) << "no second alert\n" << b->output();
  click(yes.x, yes.y);
  ASSERT_TRUE(b->waitEnd(30)) << b->output();
  EXPECT_EQ(b->exitCode(), 0) << b->output();
  EXPECT_NE(b->output().find(" exit"), std::string::npos);
}

TEST_F(OnXvfb, TheWindowTakesTheContentsShape) {
  auto shotSize = [&](const std::vector<std::string>& extra) {
    const std::string shot = scratch.file("shape.png");
    fs::remove(shot);
    std::vector<std::string> args = {"--screenshot", "3000", shot, "--quit-at", "3100"};
    args.insert(args.end(), extra.begin(), extra.end());
    ChildProcess* b = book(args);
    EXPECT_TRUE(b->waitEnd(60)) << b->output();
    auto pic = engine::decodePicture(shot);
    return pic ? std::to_string(pic->width) + "x" + std::to_string(pic->height) : "no shot";
  };
  // The X server's screen is 1280 x 1024.
  EXPECT_EQ(shotSize({}), "1024x768");
  EXPECT_EQ(shotSize({"--size", "600x500"}), "600x500");
}

// Full screen asked at the start or with F11: the book draws the whole content over the window
// the X server really shows, the whole screen when a window manager makes it full screen, else
// the window as it was.
void OnXvfb::fullScreenDrawsOverTheRealWindow(bool windowManager) {
  for (const bool pressF11 : {false, true}) {
    SCOPED_TRACE(pressF11 ? "F11" : "--fullscreen");
    const std::string shot = scratch.file("full.png");
    fs::remove(shot);
    // With a key to press, time for it to arrive on a slow (sanitized, busy) machine.
    const int at = pressF11 ? 10000 : 3000;
    std::vector<std::string> args = {"--screenshot", std::to_string(at), shot};
    if (!pressF11) args.push_back("--fullscreen");
    ChildProcess* b = book(args);
    ASSERT_TRUE(b->waitOutput("1116 timer fire", 60)) << b->output();
    if (pressF11) key("F11");
    const std::string expected = windowManager ? "1280x1024" : "1024x768";
    if (windowManager) {
      // The window manager resizes the window in its own time.
      for (int i = 0; i < 200 && windowGeometry() != expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else {
      // Told on the console in the frame that asked for it.
      ASSERT_TRUE(b->waitOutput(std::string("console ") + kFullscreenRefused, 60)) << b->output();
    }
    EXPECT_EQ(windowGeometry(), expected);
    ASSERT_TRUE(b->waitOutput("console screenshot", 60)) << b->output();
    b->signal(SIGTERM);
    ASSERT_TRUE(b->waitEnd(60)) << b->output();
    const std::string out = b->output();
    if (windowManager)
      EXPECT_EQ(out.find(kFullscreenRefused), std::string::npos) << out;
    else
      EXPECT_LT(out.find(kFullscreenRefused), out.find("console screenshot")) << out;
    auto pic = engine::decodePicture(shot);
    ASSERT_TRUE(pic) << out;
    EXPECT_EQ(std::to_string(pic->width) + "x" + std::to_string(pic->height), expected);
  }
}

TEST_F(OnXvfb, FullScreenWithoutAWindowManagerDrawsOverTheWindowAsItWas) {
  fullScreenDrawsOverTheRealWindow(false);
}

// The same X server with a small window manager that makes windows full screen.
class OnXvfbWithAWindowManager : public OnXvfb {
 protected:
  static void SetUpTestSuite() {
    startX();
    ChildCommand wm;
    wm.argv = {"matchbox-window-manager", "-use_titlebar", "no"};
    wm.env = {{"DISPLAY", display_}};
    wm_ = new ChildProcess(wm);
    // Up once it names itself on the root window.
    for (int i = 0; i < 100; ++i) {
      if (std::system(("DISPLAY=" + display_ +
                       " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'")
                          .c_str()) == 0)
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  static void TearDownTestSuite() {
    delete wm_;
    wm_ = nullptr;
    OnXvfb::TearDownTestSuite();
  }
  void SetUp() override {
    OnXvfb::SetUp();
    ASSERT_TRUE(wm_ && wm_->running())
        << "matchbox-window-manager did not start (scripts/packages.txt)";
  }
  static ChildProcess* wm_;
};

ChildProcess* OnXvfbWithAWindowManager::wm_ = nullptr;

TEST_F(OnXvfbWithAWindowManager, FullScreenFillsTheScreen) {
  fullScreenDrawsOverTheRealWindow(true);
}

TEST_F(OnXvfb, TermEndsTheProgramPromptlyInEveryState) {
  struct Case {
    std::string state;
    bool openAlert;
    bool pipeAsBook;   // "book.txt" a named pipe
    bool pipeAsMusic;  // the cover's first sound a named pipe: the main thread waits on it
  };
  const std::vector<Case> cases = {
      {"showing a page", false, false, false},
      {"with the exit alert open", true, false, false},
      {"with book.txt a named pipe", false, true, false},
      {"with its main thread waiting on a pipe", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    std::string resources;
    if (c.pipeAsMusic) {
      resources = scratch.file("resources");
      fs::copy(fs::path(TUNEVALE_PROGRAM).parent_path() / "assets", resources,
               fs::copy_options::recursive);
      const std::string music = resources + "/assets/audios/musicalogo.mp3";
      fs::remove(music);
      ASSERT_EQ(mkfifo(music.c_str(), 0600), 0);
    }
    fs::remove_all(scratch.file("docs"));
    if (c.pipeAsBook) {
      fs::create_directories(scratch.file("docs"));
      ASSERT_EQ(mkfifo(scratch.file("docs/book.txt").c_str(), 0600), 0);
    }
    ChildProcess* b = book({}, resources);
    const std::string ready = c.pipeAsMusic  ? "scene views.page01Scene create"
                              : c.pipeAsBook ? "console Application::name:"
                                             : "scene views.page01Scene show-did";
    ASSERT_TRUE(b->waitOutput(ready, 60)) << b->output();
    if (c.openAlert) {
      ASSERT_TRUE(backUntilAlert(*b)) << b->output();
    }
    b->signal(SIGTERM);
    // Generous: only a program that does not end at all fails.
    ASSERT_TRUE(b->waitEnd(30)) << b->output();
    EXPECT_EQ(b->termSignal(), SIGTERM);
    if (!resources.empty()) fs::remove_all(resources);
  }
}

// An artist's folder whose flags the book cannot use (one cut short, one of another kind): each
// is told once on standard error with the file and why, and its placeholder is drawn and takes
// the tap, as for a missing file.
TEST_F(OnXvfb, FlagsTheBookCannotUseAreToldOnceAndTheirPlaceholdersDrawnAndTapped) {
  const fs::path own = fs::path(TUNEVALE_PROGRAM).parent_path() / "assets";
  const fs::path art = scratch.path / "art";
  fs::create_directories(art / "assets/images");
  const std::string english = (art / "assets/images/id_en.png").string();
  const std::string spanish = (art / "assets/images/id_es.png").string();
  const auto whole = engine::readFile((own / "assets/images/id_en.png").string(), 1 << 20);
  ASSERT_TRUE(whole);
  ASSERT_TRUE(engine::writeFile(english, whole->substr(0, whole->size() / 2)));
  ASSERT_TRUE(engine::writeFile(spanish, jpegbytes::webp()));
  const std::string shot = scratch.file("flags.png");
  ChildProcess* b = book({"--screenshot", "3000", shot}, art.string());
  ASSERT_TRUE(b->waitOutput("console screenshot", 60)) << b->output();
  // Standard error's lines stand alone; the trace's start with the time.
  const std::string out = "\n" + b->output();
  for (const std::string& line :
       {"picture " + english + " cannot be decoded: cut short; the placeholder stands in",
        "picture " + spanish + " refused: not a PNG or JPEG picture; the placeholder stands in"}) {
    const auto first = out.find("\n" + line + "\n");
    EXPECT_NE(first, std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("\n" + line + "\n", first + 1), std::string::npos) << "told twice";
  }

  // Drawn: each placeholder's colour 50 units left of its flag's centre, at half the content's
  // size in the window.
  auto pic = engine::decodePicture(shot);
  ASSERT_TRUE(pic && pic->width == 1024);
  for (const auto& [name, x] : {std::pair{"id_en.png", 1100}, std::pair{"id_es.png", 1270}}) {
    SCOPED_TRACE(name);
    auto flag = engine::decodePicture((own / "assets/images" / name).string());
    ASSERT_TRUE(flag);
    const std::uint8_t* colour = &flag->rgba[(std::size_t(70) * flag->width + 20) * 4];
    const std::uint8_t* p = &pic->rgba[(std::size_t(714) * 1024 + std::size_t((x - 50) / 2)) * 4];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], colour[c], 12) << c;
  }
  // Tapped: the English start page.
  click(550, 714);
  EXPECT_TRUE(b->waitOutput("enter views.page028Scene", 30)) << b->output();
}

// Page 3's painting a frame hidden from the header check, thousands of scans, or scans that read
// too much: page 2, which decodes page 3 ahead, and page 3 show within seconds of their taps,
// within bounded memory, and standard error names the painting once.
TEST_F(OnXvfb, AHostilePaintingIsRefusedAheadAndItsPageShowsAtOnce) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"a hidden frame", jpegbytes::hiddenFrame(65500, 65500),
       "refused: 65500 x 65500 pixels is more than the book shows"},
      {"a scan bomb", jpegbytes::scanBomb(8192, 1536, 20000), "refused: more than 256 scans"},
      {"256 scans that each read every block", jpegbytes::dcRefinements(8192, 1536, 4, 255),
       "refused: 256 scans read 201326592 blocks, more than 12582912 at its size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path art = scratch.path / "art";
    fs::remove_all(art);
    fs::create_directories(art / "assets/images");
    const std::string painting = (art / "assets/images/plktodospercuss.jpg").string();
    ASSERT_TRUE(engine::writeFile(painting, c.bytes));
    fs::remove(scratch.file("book.log"));  // the run before's
    ChildProcess* b = book({}, art.string());
    ASSERT_TRUE(b->waitOutput("scene views.page01Scene show-did", 60)) << b->output();
    // A page takes taps some frames after it shows: a tap before then is tried again.
    auto turn = [&](int x, int y, const std::string& page) {
      for (int i = 0; i < 5 && !b->waitOutput("scene " + page + " show-did", i == 0 ? 0 : 6); ++i)
        click(x, y);
      return b->waitOutput("scene " + page + " show-did", 30);
    };
    ASSERT_TRUE(turn(635, 714, "views.page024Scene")) << b->output();  // the Spanish flag
    ASSERT_TRUE(turn(158, 140, "views.page02Scene")) << b->output();   // the old edition
    ASSERT_TRUE(turn(297, 117, "views.page03Scene")) << b->output();   // the surdo
    const std::string line =
        "\npicture " + painting + " " + c.why + "; the placeholder stands in\n";
    const std::string out = b->output();
    const auto first = out.find(line);
    EXPECT_NE(first, std::string::npos) << line << out;
    EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "told twice";
    b->signal(SIGTERM);
    ASSERT_TRUE(b->waitEnd(30));
    EXPECT_EQ(b->termSignal(), SIGTERM);
    EXPECT_LT(b->peakKb(), 600L * 1024 * kMemoryScale);
  }
}

TEST(WindowDisplay, WithoutADisplayItSaysSoAndExitsUnlessOffscreenIsAsked) {
  Scratch scratch;
  auto command = [&](std::vector<std::string> extra, const std::string& log) {
    ChildCommand s;
    s.argv = {TUNEVALE_PROGRAM, "--silent", "--documents", scratch.file("docs")};
    s.argv.insert(s.argv.end(), extra.begin(), extra.end());
    s.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    s.env = kNoDesktopLeaks;
    s.output = scratch.file(log);
    return s;
  };
  ChildProcess none(command({}, "none.log"));
  ASSERT_TRUE(none.waitEnd(60)) << "ran on without a display";
  EXPECT_NE(none.exitCode(), 0);
  EXPECT_NE(none.output().find("error: no display"), std::string::npos) << none.output();

  ChildProcess asked(command({"--offscreen", "--console", "--quit-at", "500"}, "asked.log"));
  ASSERT_TRUE(asked.waitEnd(60)) << asked.output();
  EXPECT_EQ(asked.exitCode(), 0) << asked.output();
  EXPECT_NE(asked.output().find("views.page01Scene"), std::string::npos) << asked.output();
}

TEST(WindowDocuments, WithoutADocumentsFolderNothingIsKeptAndNothingLandsInTheWorkingFolder) {
  Scratch scratch;
  const fs::path work = scratch.path / "work";
  fs::create_directories(work);
  // A home under which no folder can be made, for root as well: its parent is a file.
  ASSERT_TRUE(engine::writeFile(scratch.file("plain"), "x"));
  ChildCommand command;
  command.argv = {TUNEVALE_PROGRAM, "--silent", "--quit-at", "500"};
  command.env = kNoDesktopLeaks;
  command.env["HOME"] = scratch.file("plain") + "/home";
  command.env["SDL_VIDEODRIVER"] = "offscreen";
  command.unset = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME"};
  command.cwd = work.string();
  command.output = scratch.file("book.log");
  ChildProcess b(command);
  ASSERT_TRUE(b.waitEnd(60)) << b.output();
  EXPECT_EQ(b.exitCode(), 0) << b.output();
  EXPECT_NE(b.output().find("no documents folder: nothing will be kept between runs"),
            std::string::npos)
      << b.output();
  EXPECT_TRUE(fs::is_empty(work)) << fs::begin(fs::directory_iterator(work))->path();
}

namespace {

// Each folder of `made` under `base` (all of them the book made) and the caches folder in it
// are for the user alone.
void expectForTheUserAlone(const fs::path& base, const fs::path& made) {
  fs::path at = base;
  for (const fs::path& part : made / "caches") {
    at /= part;
    struct stat st {};
    ASSERT_EQ(::stat(at.c_str(), &st), 0) << at;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << at;
  }
}

}  // namespace

// The documents folder comes only from an absolute path of a folder that exists: an empty,
// missing or relative HOME keeps nothing (and makes no folder anywhere), a relative
// XDG_DATA_HOME is passed over for HOME, and a plain file where a folder of the path would be
// keeps nothing either (and stays as it was). The folders it makes are for the user alone.
TEST(WindowDocuments, OnlyFromAnAbsoluteExistingHome) {
  struct Case {
    const char* what;
    std::string home;            // relative to the scratch folder unless absolute; "" empty
    std::string dataHome;        // XDG_DATA_HOME, unset when empty
    std::string keptIn;          // where the book's folder is made, relative to the scratch folder;
                                 // empty when nothing may be kept
    std::string plainFile = {};  // a file made there first, relative to the scratch folder
  };
  const std::vector<Case> cases = {
      {"empty home", "", "", ""},
      {"missing home", "/missing/home", "", ""},
      {"relative home", "home", "", ""},
      {"relative data home", "/home", "data", "home/.local/share/Tunevale/Tunevale App"},
      {"absolute data home", "/home", "/data", "data/Tunevale/Tunevale App"},
      {"home", "/home", "", "home/.local/share/Tunevale/Tunevale App"},
      {"home whose data folder is a file", "/home", "", "", "home/.local/share"},
      {"home whose book's folder is a file", "/home", "", "",
       "home/.local/share/Tunevale/Tunevale App"},
      {"data home whose book's folder is a file", "/home", "/data", "",
       "data/Tunevale/Tunevale App"},
  };
  const bool rootHad = fs::exists("/.local/share/Tunevale");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path work = scratch.path / "work";
    for (const char* made : {"work", "home", "data", "work/home", "work/data"})
      fs::create_directories(scratch.path / made);
    const fs::path plain = scratch.path / c.plainFile;
    if (!c.plainFile.empty()) {
      fs::create_directories(plain.parent_path());
      ASSERT_TRUE(engine::writeFile(plain.string(), "x"));
    }
    const auto before = fs::recursive_directory_iterator(scratch.path);
    std::size_t entries = 0;
    for (auto it = before; it != fs::recursive_directory_iterator(); ++it) ++entries;
    // An absolute path here is taken under the scratch folder, so that nothing is made outside.
    auto place = [&](const std::string& p) {
      return p.empty() || p[0] != '/' ? p : scratch.path.string() + p;
    };
    ChildCommand command;
    command.argv = {TUNEVALE_PROGRAM, "--silent", "--quit-at", "500"};
    command.env = kNoDesktopLeaks;
    command.env["HOME"] = place(c.home);
    if (!c.dataHome.empty()) command.env["XDG_DATA_HOME"] = place(c.dataHome);
    command.env["SDL_VIDEODRIVER"] = "offscreen";
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    if (c.dataHome.empty()) command.unset.push_back("XDG_DATA_HOME");
    command.cwd = work.string();
    command.output = scratch.file("book.log");
    ChildProcess b(command);
    ASSERT_TRUE(b.waitEnd(60)) << b.output();
    EXPECT_EQ(b.exitCode(), 0) << b.output();
    const bool none = b.output().find("no documents folder: nothing will be kept between runs") !=
                      std::string::npos;
    if (c.keptIn.empty()) {
      EXPECT_TRUE(none) << b.output();
      EXPECT_EQ(fs::exists("/.local/share/Tunevale"), rootHad) << "made at the root";
      std::size_t after = 0;
      for (auto it = fs::recursive_directory_iterator(scratch.path);
           it != fs::recursive_directory_iterator(); ++it)
        ++after;
      EXPECT_EQ(after, entries + 1) << "only the log is new";
      if (!c.plainFile.empty()) {
        EXPECT_EQ(engine::readFile(plain.string(), 10), "x");
      }
    } else {
      EXPECT_FALSE(none) << b.output();
      EXPECT_TRUE(fs::is_regular_file(scratch.path / c.keptIn / "book.txt")) << b.output();
      EXPECT_TRUE(fs::is_empty(work / "home") && fs::is_empty(work / "data"));
      const fs::path kept(c.keptIn), made = *kept.begin();
      expectForTheUserAlone(scratch.path / made, kept.lexically_relative(made));
    }
  }
}

// A documents folder the book cannot write in is told in one line that names it and why (a file
// where a folder should be is not a folder, whatever mkdir says), and the book runs on keeping
// nothing; a fresh one is made with the caches folder in it.
TEST(WindowDocuments, AFolderItCannotWriteInIsToldAndNothingIsKept) {
  struct Case {
    const char* what;
    std::string folder;  // relative to the scratch folder
    std::string why;     // told; empty where the book can write
  };
  const std::vector<Case> cases = {
      {"a file", "plain", "Not a directory"},
      {"under a file", "plain/docs", "Not a directory"},
      {"read-only", "read-only", "Permission denied"},
      {"read-only, its caches made before", "read-only-caches", "Permission denied"},
      {"fresh", "new/docs", ""},
  };
  // Root writes anywhere: the read-only folder is another user's, the book runs as that user.
  const bool root = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    fs::permissions(scratch.path, fs::perms(0755));
    ASSERT_TRUE(engine::writeFile(scratch.file("plain"), "x"));
    // Read-only folders, one with a caches folder the book may write in.
    fs::create_directories(scratch.path / "read-only");
    fs::create_directories(scratch.path / "read-only-caches/caches");
    if (root) {
      for (const char* made : {"read-only", "read-only-caches", "read-only-caches/caches"})
        ASSERT_EQ(chown(scratch.file(made).c_str(), 65534, 65534), 0);
    }
    fs::permissions(scratch.path / "read-only", fs::perms(0555));
    fs::permissions(scratch.path / "read-only-caches", fs::perms(0555));
    const std::string folder = scratch.file(c.folder);
    ChildCommand command;
    command.argv = {TUNEVALE_PROGRAM, "--silent", "--quit-at", "500", "--documents", folder};
    command.env = kNoDesktopLeaks;
    command.env["SDL_VIDEODRIVER"] = "offscreen";
    command.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    command.output = scratch.file("book.log");
    command.asNobody = root && c.folder.starts_with("read-only");
    ChildProcess b(command);
    ASSERT_TRUE(b.waitEnd(60)) << b.output();
    EXPECT_EQ(b.exitCode(), 0) << b.output();
    const std::string told =
        "cannot keep files in " + folder + " (" + c.why + "): nothing will be kept between runs\n";
    const std::string out = b.output();
    if (c.why.empty()) {
      EXPECT_EQ(out.find("cannot keep"), std::string::npos) << out;
      EXPECT_TRUE(fs::is_directory(scratch.path / c.folder / "caches"));
      EXPECT_TRUE(fs::is_regular_file(scratch.path / c.folder / "book.txt"));
      expectForTheUserAlone(scratch.path, c.folder);
      continue;
    }
    const auto at = out.find(told);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(told, at + 1), std::string::npos) << "told twice\n" << out;
    EXPECT_EQ(out.find("cannot make"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(scratch.path / c.folder / "book.txt"));
  }
}

// A book ended (by its exit alert) before the time of its screenshot has not written it: that is
// a failure, said in a line.
TEST_F(OnXvfb, ABookEndedBeforeItsScreenshotSaysTheFileIsNotWritten) {
  const std::string shot = scratch.file("late.png");
  ChildProcess* b = book({"--screenshot", "600000", shot});
  // The back key is listened to once the first page is shown.
  ASSERT_TRUE(b->waitOutput("scene views.page01Scene show-did", 60)) << b->output();
  ASSERT_TRUE(backUntilAlert(*b)) << b->output();
  const SDL_Point yes = centre(engine::sdl::AlertBox::layout(1024, 768, 2).buttons[1]);
  click(yes.x, yes.y);
  ASSERT_TRUE(b->waitEnd(30)) << b->output();
  EXPECT_EQ(b->exitCode(), 1) << b->output();
  EXPECT_NE(b->output().find("error: " + shot + " not written: the book ended at "),
            std::string::npos)
      << b->output();
  EXPECT_NE(b->output().find(" ms, before the screenshot at 600000 ms\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(shot));
}

// Xvfb's OpenGL is Mesa's, drawn on the processor: the window takes SDL's software renderer,
// which draws only what changed, unless the environment names the renderer it wants.
TEST_F(OnXvfb, AnOpenGlDrawnOnTheProcessorGivesWayToTheSoftwareRenderer) {
  const std::string line = "console OpenGL is drawn on the processor here";
  ChildProcess* b = book({"--quit-at", "1500"});
  ASSERT_TRUE(b->waitEnd(120)) << b->output();
  EXPECT_EQ(b->exitCode(), 0) << b->output();
  EXPECT_NE(b->output().find(line), std::string::npos) << b->output();
  b = book({"--quit-at", "1500"}, "", {{"SDL_RENDER_DRIVER", "opengl"}});
  ASSERT_TRUE(b->waitEnd(120)) << b->output();
  EXPECT_EQ(b->exitCode(), 0) << b->output();
  EXPECT_EQ(b->output().find(line), std::string::npos) << b->output();
}
