/*
 * Plays a book without a window from a text script and writes a trace, its lines led by the book's
 * clock in ms. runDriver() prepares the folders, builds a DriverSession and feeds it one line at a
 * time. The session's Impl owns the engine and the book's runtime, acts on the line and hands back
 * an empty string or the reason it failed; the first such reason ends the run with status 2. The
 * engine's trace and the dumps share one stream, flushed after each command. Quit signals are
 * polled between steps, so a long wait can stop early.
 */
#include "app/driver.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/driver_folders.h"
#include "app/quit_signals.h"
#include "app/script_input.h"
#include "common/command_line.h"
#include "common/exit_status.h"
#include "engine/base/format.h"
#include "engine/headless/headless.h"
#include "engine/headless/raster.h"
#include "engine/pictures/picture.h"
#include "folio/book_setup.h"
#include "folio/page_scene.h"
#include "folio/runtime.h"
#include "folio/startup.h"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Numbers in their shortest exact form: whole numbers print without a fraction.
Json number(double v) {
  // 3.0 becomes the integer 3 while 2.5 stays a double. The bound of 1e15 keeps the cast well
  // inside what both types hold exactly, and the finite test comes first because infinity would
  // otherwise reach the later comparisons.
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
    return static_cast<std::int64_t>(v);
  return v;
}

// Dumps never stop at text that is not UTF-8 (a file's bytes, a name from the script): such
// bytes print as U+FFFD.
std::string dumpText(const Json& j) {
  // An indent of -1 puts the whole value on one line, which keeps a dump to a single line of the
  // trace.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Taps and touches this far off the content area are surely mistakes.
constexpr double kFarthest = 1'000'000;
constexpr std::int64_t kMostButtons = 1000;
constexpr int kLargestShot = 8192;
// A wait runs in steps of this much of the book's time, so that a quit signal ends it at once.
constexpr engine::Micros kWaitStep = 100'000;
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

}  // namespace

// Holds the engine and the runtime built on it. The trace callback captures this object's address,
// so it has to stay where it was made; DriverSession keeps it behind a unique_ptr.
class DriverSession::Impl {
 public:
  // The order matters: the trace is hooked up before the runtime exists, so that lines from
  // defining and loading the book are printed too, and options.setup runs between defineBook() and
  // loadMain(), where it can still change what the book starts with.
  Impl(const std::vector<folio::PageData>& pages, const DriverOptions& options,
       const engine::Folders& folders, std::ostream& out)
      : out_(out) {
    engine::SystemInfo info;
    info.platform = options.platform;
    h_ = engine::headless::makeHeadlessEngine(info, folders);
    // On tvOS the dump of files looks in the caches folder, on other platforms in the documents
    // folder.
    documents_ = options.platform == "tvOS" ? folders.caches : folders.documents;
    // As the real program: pictures of pages left may go once over the budget (decoded again
    // when needed), so a long script does not hold every picture of the book; pictures are
    // kept at the size of the screenshots' default 1024 x 768, and decoded ahead on workers.
    // None of it shows in the trace.
    h_.engine->setMemoryBudget(engine::kDecodedBudget);
    h_.engine->pictures().setOutputScale(0.5);
    h_.engine->startDecoding(2);
    // now() counts microseconds, so the division gives whole milliseconds, rounded down: 1,234,567
    // prints as 1234.
    h_.engine->trace = [this](const std::string& line) {
      out_ << h_.engine->now() / 1000 << ' ' << line << '\n';
    };
    rt_ = std::make_unique<folio::Runtime>(*h_.engine);
    folio::defineBook(*rt_, pages);
    if (options.setup) options.setup(*rt_);
    if (const auto& first = rt_->pages[1]) {
      folio::decodeFirstPictures(*h_.engine, *first);
      folio::decodeFirstSounds(*h_.engine, *first);
    }
    folio::loadMain(*rt_);
  }

  // The trace is cut first, so that taking the runtime down prints nothing. The runtime goes next,
  // while the engine it refers to is still alive.
  ~Impl() {
    h_.engine->trace = nullptr;
    rt_.reset();
  }

  // Runs one script line; an empty result is success, else the reason it failed.
  std::string run(const std::string& line, bool& quit) {
    // The words of the line are taken from this one stream in order, so each helper below moves on
    // the position the next one reads from.
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    // Skips the blanks before the text and takes all that follows, so object names may hold
    // spaces: "tapon Big Bird" looks for "Big Bird". Blanks at the end of the line stay part of
    // the name.
    auto rest = [&] {
      std::string r;
      std::getline(in >> std::ws, r);
      return r;
    };
    // The next word as a number within [min, max]; nullopt when there is none or it is not.
    auto number = [&](double min, double max) -> std::optional<double> {
      std::string word;
      if (!(in >> word)) return std::nullopt;
      return command_line::parseNumber(word, min, max);
    };
    if (cmd == "wait") {
      const auto ms = number(0, command_line::kLongestMs);
      if (!ms || !extra(in)) return "wait needs a number of milliseconds from 0 to 86400000";
      // Milliseconds become microseconds, so fractions count: "wait 0.5" is 500. With "wait 250"
      // the loop below advances by 100,000, 100,000 and then 50,000, as min() stops it exactly at
      // the end.
      const engine::Micros until =
          h_.engine->now() + static_cast<engine::Micros>(std::llround(*ms * 1000));
      // The body runs before the test, so "wait 0" still calls advanceTo() once, with the time it
      // already is.
      do {
        h_.engine->advanceTo(std::min(until, h_.engine->now() + kWaitStep));
      } while (h_.engine->now() < until && app::quitSignal() == 0);
      // An interrupted wait is no failure: the line returns empty, and the flag stops the caller's
      // loop.
      if (app::quitSignal() != 0) quit = true;
    } else if (cmd == "tap") {
      // Declarators in one declaration are initialised from left to right, so X is surely read
      // before Y. As arguments of a single call the two reads would have no fixed order.
      const auto x = number(-kFarthest, kFarthest), y = number(-kFarthest, kFarthest);
      if (!x || !y || !extra(in)) return "tap needs X Y";
      h_.engine->tap(*x, *y);
    } else if (cmd == "tapon") {
      std::string name = rest();
      if (name.empty()) return "tapon needs an object name";
      folio::PageUI* ui = folio::shownPage(*rt_);
      // No shown page and no such object on it end in the same message.
      auto obj = ui ? ui->object(name) : nullptr;
      if (!obj) return "no object " + command_line::shown(name) + " on the shown page";
      // Only the middle of the object's bounds goes to the engine, as with a plain tap: from left
      // 100 and right 300 the tap lands at x 200.
      const engine::Box b = obj->contentBounds();
      h_.engine->tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    } else if (cmd == "touch") {
      const auto x = number(-kFarthest, kFarthest), y = number(-kFarthest, kFarthest);
      std::string phase;
      // The tests run in this order because each takes words from the line; extra() has to be
      // last, or it would swallow the phase.
      if (!x || !y || !(in >> phase) || (phase != "down" && phase != "up" && phase != "move") ||
          !extra(in))
        return "touch needs X Y down|move|up";
      if (phase == "move")
        h_.engine->touchMove(*x, *y);
      else
        h_.engine->touch(*x, *y, phase == "down");
    } else if (cmd == "key") {
      std::string name, phase;
      if (!(in >> name >> phase) || (phase != "down" && phase != "up") || !extra(in))
        return "key needs NAME down|up";
      h_.engine->key(name, phase == "down");
    } else if (cmd == "alert") {
      std::string word;
      const auto n = (in >> word) ? command_line::parseWhole(word, 0, kMostButtons) : std::nullopt;
      if (!n || !extra(in)) return "alert needs a button number";
      // The cast cannot overflow, as parseWhole() was given kMostButtons as its upper limit.
      const int button = static_cast<int>(*n);
      if (h_.system->alerts().empty()) return "no alert on screen";
      if (!h_.system->pressAlert(button))
        return "the alert has no button " + std::to_string(button);
    } else if (cmd == "dump") {
      std::string what;
      in >> what;
      Json j;
      // The rest of the line is read here whatever the kind of dump, but only "object" uses it.
      // Nothing is printed when a reason comes back, so j may then be half filled.
      std::string why = dump(what, rest(), j);
      if (!why.empty()) return why;
      out_ << h_.engine->now() / 1000 << " dump " << dumpText(j) << '\n';
    } else if (cmd == "screenshot") {
      std::string file, w, h;
      // The file name is a single word, since the size may follow it; a name with spaces would be
      // split.
      if (!(in >> file)) return "screenshot needs a file";
      command_line::Size size{1024, 768};
      // With no further word the default size stands. A width without a height is refused, because
      // a missing H leaves height empty.
      if (in >> w) {
        const auto width = command_line::parseWhole(w, 1, kLargestShot);
        const auto height = (in >> h) ? command_line::parseWhole(h, 1, kLargestShot) : std::nullopt;
        if (!width || !height)
          return "screenshot size needs W H, each a whole number of pixels from 1 to 8192";
        if (!extra(in)) return "screenshot takes FILE [W H], nothing more";
        size = {static_cast<int>(*width), static_cast<int>(*height)};
      }
      // Draws the stage as it stands now. The clock does not move, so what is due later needs a
      // wait before the screenshot.
      const engine::WriteResult written = engine::savePngFile(
          engine::headless::rasterize(h_.engine->stage(), size.width, size.height), file);
      if (!written) return "could not write " + engine::shownName(file) + ": " + written.failure;
    } else if (cmd == "quit") {
      if (!extra(in)) return "quit takes nothing";
      quit = true;
    } else {
      return "unknown command '" + command_line::shown(cmd) + "'";
    }
    return {};
  }

  // Tells whether another word is left, and consumes it, so it may be asked only once the
  // command's own words are read. Blanks at the end do not count.
  static bool extra(std::istream& in) {
    std::string more;
    return !(in >> more);
  }

  // Fills j for one kind of dump and returns empty, or returns why it cannot. Something that is
  // merely not there, such as an object or the page strip, is an answer ("absent": true) and not a
  // failure, so the script goes on. Json here keeps keys in the order they are set, so the order
  // of the assignments is the order in the trace.
  std::string dump(const std::string& what, const std::string& arg, Json& j) {
    if (what == "page") {
      auto current = h_.engine->scenes().current();
      auto n = current ? folio::pageOfScene(*current) : std::nullopt;
      // A scene that is not a page prints a null page beside its own name; with no current scene
      // both are null.
      j["page"] = n ? Json(*n) : Json(nullptr);
      j["scene"] = current ? Json(*current) : Json(nullptr);
    } else if (what == "object") {
      if (arg.empty()) return "dump object needs a name";
      folio::PageUI* ui = folio::shownPage(*rt_);
      auto obj = ui ? ui->object(arg) : nullptr;
      j["name"] = arg;
      if (!obj) {
        j["absent"] = true;
        return {};
      }
      // This is the file's free function number(), not the word reader of the same name that is
      // local to run().
      j["x"] = number(obj->x);
      j["y"] = number(obj->y);
      j["width"] = number(obj->width());
      j["height"] = number(obj->height());
      j["alpha"] = number(obj->alpha);
      j["rotation"] = number(obj->rotation);
      j["xScale"] = number(obj->xScale);
      j["yScale"] = number(obj->yScale);
      // The kind is what makes the static_cast valid; a new branch for another type needs its own
      // test of kind().
      if (obj->kind() == engine::DisplayObject::Kind::Sprite) {
        auto& s = static_cast<engine::Sprite&>(*obj);
        j["sequence"] = s.sequence();
        j["frame"] = s.frame();
      }
    } else if (what == "channels") {
      // Made an array from the start, so that no sounds print as [] and not as null.
      Json list = Json::array();
      auto& audio = h_.engine->audio();
      // Channels count from 1 up to and including kChannels. Those not in use are passed over
      // before soundOn() is dereferenced.
      for (int ch = 1; ch <= engine::Audio::kChannels; ++ch) {
        if (!audio.inUse(ch)) continue;
        Json c;
        c["channel"] = ch;
        c["file"] = audio.soundOn(ch)->label;
        c["volume"] = number(audio.volume(ch));
        c["paused"] = audio.paused(ch);
        list.push_back(c);
      }
      j["channels"] = list;
    } else if (what == "registries") {
      // Runs before the names are gathered, so the lists show what is left after it. This dump
      // therefore acts on the registries and does not only read them.
      rt_->app.dropEnded();
      auto names = [](const auto& reg) {
        Json list = Json::array();
        for (const auto& [name, _] : reg.items()) list.push_back(name);
        return list;
      };
      j["gt"] = names(rt_->app.gt);
      j["trans"] = names(rt_->app.trans);
      j["timerStash"] = names(rt_->app.timerStash);
    } else if (what == "files") {
      j = Json::object();
      std::error_code ec;
      std::vector<std::string> files;
      // With the error code given, a folder that cannot be opened yields no entries instead of
      // throwing, and the dump is an empty object. Subfolders are left out.
      for (const auto& entry : fs::directory_iterator(documents_, ec))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
      // The order in which a folder lists its files is unspecified; sorting makes equal folders
      // give equal traces.
      std::sort(files.begin(), files.end());
      for (const auto& f : files) j[f] = engine::readTextFile(documents_ + "/" + f).value_or("");
    } else if (what == "navigation") {
      // The page strip: shown or hidden, its scroll area's place and size, where that is
      // scrolled, and the thumbnails in its content.
      const auto& group = rt_->app.kNavig;
      const auto& area = rt_->app.kNavigation;
      if (!group || !area) {
        j["absent"] = true;
        return {};
      }
      j["alpha"] = number(group->alpha);
      // Here left and top are the place of the strip's area, while x and y further down are how
      // far its content is scrolled.
      j["left"] = number(area->x);
      j["top"] = number(area->y);
      j["width"] = number(area->width());
      j["height"] = number(area->height());
      j["x"] = number(area->scrollX());
      j["y"] = number(area->scrollY());
      Json thumbs = Json::array();
      // Thumbnails sit two levels down: the content's children that are groups are opened, and
      // each of their children becomes one entry. Other children are skipped, as the cast below
      // needs a group.
      for (const auto& items : area->content().children()) {
        if (items->kind() != engine::DisplayObject::Kind::Group) continue;
        for (const auto& t : static_cast<const engine::Group&>(*items).children()) {
          Json one;
          one["page"] = number(t->field("page"));
          one["x"] = number(t->x);
          one["y"] = number(t->y);
          one["width"] = number(t->width());
          one["height"] = number(t->height());
          thumbs.push_back(one);
        }
      }
      j["thumbnails"] = thumbs;
    } else if (what == "context") {
      // Before there is a view, or when it has no context, the three counts are 0.
      folio::Context* ctx = rt_->view ? rt_->view->context.get() : nullptr;
      j["commands"] = ctx ? ctx->commands().size() : 0;
      j["mediators"] = ctx ? ctx->mediators().size() : 0;
      j["mediatorInstances"] = ctx ? ctx->mediatorInstances().size() : 0;
    } else {
      return "unknown dump '" + command_line::shown(what) + "'";
    }
    return {};
  }

  // Only a reference: the stream has to outlive the session, whose trace callback writes to it.
  std::ostream& out_;
  engine::headless::HeadlessEngine h_;
  std::unique_ptr<folio::Runtime> rt_;
  std::string documents_;
};

DriverSession::DriverSession(const std::vector<folio::PageData>& pages,
                             const DriverOptions& options, const engine::Folders& folders,
                             std::ostream& out)
    : impl_(std::make_unique<Impl>(pages, options, folders, out)) {}

// Defined here, where Impl is complete, because the unique_ptr's destructor has to delete it.
DriverSession::~DriverSession() = default;

std::string DriverSession::run(const std::string& line, bool& quit) {
  return impl_->run(line, quit);
}

// The reference is good only as long as the session lives; the same holds for headless().
folio::Runtime& DriverSession::runtime() {
  return *impl_->rt_;
}

engine::headless::HeadlessEngine& DriverSession::headless() {
  return impl_->h_;
}

// Reads from left to right and stops at the first --help, --version or mistake, so arguments after
// it are not looked at. An option given twice keeps its last value. The error text is set only
// along with Bad.
command_line::Parsed parseDriverArgs(const std::vector<std::string>& args, DriverOptions& options,
                                     std::string& scriptFile, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not meet it again as an option: for "--platform
    // tvOS" at index 0 it stores args[1]. The name a still refers to the option, which the message
    // needs.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      return command_line::Parsed::Help;
    } else if (a == "--version") {
      return command_line::Parsed::Version;
    } else if (a == "--resources") {
      if (!value(options.resources)) return command_line::Parsed::Bad;
    } else if (a == "--placeholders") {
      if (!value(options.placeholders)) return command_line::Parsed::Bad;
    } else if (a == "--documents") {
      if (!value(options.documents)) return command_line::Parsed::Bad;
    } else if (a == "--caches") {
      if (!value(options.caches)) return command_line::Parsed::Bad;
    } else if (a == "--platform") {
      // A lone "-" is too short for this test and falls through to the script's name.
      if (!value(options.platform)) return command_line::Parsed::Bad;
    } else if (a.size() > 1 && a[0] == '-') {
      error = command_line::unknownOption(a);
      return command_line::Parsed::Bad;
    } else if (scriptFile.empty()) {
      scriptFile = a;
    } else {
      error = "one SCRIPT only, not '" + engine::shownName(a) + "' as well";
      return command_line::Parsed::Bad;
    }
  }
  return command_line::Parsed::Run;
}

namespace {

// The trace flushed; why it could not be written (its reader gone: `book-driver | head`), or
// nothing.
std::string traceFault(std::ostream& out) {
  // Cleared first, so that a number left by some earlier call is not told as the reason. If it is
  // still 0 after a failed flush, the general wording is used.
  errno = 0;
  out.flush();
  if (out) return {};
  // Told with its line number, so not once more as the program ends.
  if (&out == &std::cout) command_line::standardOutputFailureTold();
  return std::string("could not write the trace to standard output: ") +
         (errno != 0 ? std::strerror(errno) : "the stream failed");
}

}  // namespace

int runDriver(const std::vector<folio::PageData>& pages, const DriverOptions& options,
              std::istream& script, std::ostream& out, std::ostream& err) {
  // Declared before the session, so on return the session is destroyed first and the temporary
  // folders are removed after it.
  DriverFolders folders(options);
  if (!folders.error().empty()) {
    err << "error: " << folders.error() << '\n';
    return 2;
  }
  for (const std::string& line : folders.notices()) err << line << '\n';
  DriverSession session(pages, options, folders.folders(), out);
  std::string line;
  int number = 0;
  bool quit = false;
  while (!quit && app::quitSignal() == 0) {
    LineRead got = LineRead::End;
    try {
      got = readLine(script, line);
    } catch (const ScriptInput::Unreadable& e) {
      if (app::quitSignal() != 0) break;  // a read the signal cut short is not told
      out.flush();
      err << "error: ";
      // number counts the lines already read, so the one that failed is the next. Before the first
      // line no number is told.
      if (number > 0) err << "line " << number + 1 << ": ";
      err << e.what() << '\n';
      return 2;
    }
    // A line cut short by a signal is not run.
    if (got == LineRead::End || app::quitSignal() != 0) break;
    // Counted before blanks and comments are skipped, so the number told matches the line in the
    // script.
    ++number;
    std::string why;
    if (got == LineRead::TooLong) {
      why = "longer than " + std::to_string(kLongestLine) + " bytes, far more than any command";
    } else {
      // The byte-order mark some editors write first is no part of the script.
      if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
      // Lines ending in CR LF keep the CR after the read; left on, it would become part of a name
      // taken to the end of the line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      auto first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#') continue;
      why = session.run(line.substr(first), quit);
      // Flushing after each command ties a failed write to the line that caused it. The command's
      // own failure is told first.
      if (why.empty()) why = traceFault(out);
      if (app::quitSignal() != 0) break;  // a write the signal cut short is not told
    }
    if (!why.empty()) {
      // The trace goes out before the message, so the two appear in order when both streams lead
      // to the same place.
      out.flush();
      err << "error: line " << number << ": " << why << '\n';
      return 2;
    }
  }
  // Flushed before the signal is looked at, so the trace so far is written even when the program
  // ends just below.
  const std::string why = traceFault(out);
  // Ended by a signal, the program goes here, its temporary folders first: taking the engine
  // down would wait for what its workers are decoding ahead, for nobody.
  if (app::quitSignal() != 0) {
    folders.removeTemporary();
    app::endByQuitSignal();
  }
  if (!why.empty()) {
    err << "error: line " << number << ": " << why << '\n';
    return 2;
  }
  return 0;
}

}  // namespace app
