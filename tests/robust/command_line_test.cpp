// Every program's command line from outside: --help tells each option in a line of its own,
// --version the project's version, an unknown option or a value out of its bounds is named and
// ends it with status 2 before it does anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/base/format.h"
#include "robust_support.h"

using namespace robust;

namespace {

// Every test here starts built programs as child processes through run() and judges them by exit
// status, printed output and, in the first test, the files left behind. programs() ties each name
// to its path and options. The tables of cases give only the name and look the path up, and the
// same name is expected in the messages, so it has to read alike in all these places. Status 2
// stands for a refused command line, 1 for a run that failed later on, 0 for one that went
// through, with or without a warning. Each program or case gets a Scratch folder of its own, so no
// run sees another case's files.
struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> options;  // each must have a line of its own in the help
};

// The table is built anew at each call. A new option belongs in its program's list here, since a
// test can only miss help for options it is told of. The name is also what the help must print
// after "usage: " and what --version must print before the version.
std::vector<Program> programs() {
  std::vector<Program> all = {
      {"tunevale",
       TUNEVALE_PROGRAM,
       {"--resources", "--documents", "--size", "--fullscreen", "--silent", "--console", "--trace",
        "--screenshot", "--quit-at", "--fixed-step", "--offscreen", "-h", "--help", "--version"}},
      {"book-driver",
       TUNEVALE_DRIVER,
       {"--resources", "--placeholders", "--documents", "--caches", "--platform", "-h", "--help",
        "--version"}},
      {"book-monkey",
       TUNEVALE_MONKEY,
       {"--seed", "--steps", "--resources", "--documents", "--script", "--picture-budget", "-h",
        "--help", "--version"}},
      {"make-assets",
       TUNEVALE_MAKE_ASSETS,
       {"--real-kind", "--manifest", "--list", "-h", "--help", "--version"}},
  };
#ifdef TUNEVALE_BOOK_BENCH
  // The bench joins only in a build that defines its path. The bench cases further down stand
  // under the same #ifdef, so looking up its path by name finds an entry whenever such a case
  // exists.
  all.push_back({"book-bench",
                 TUNEVALE_BOOK_BENCH,
                 {"--assets", "--gap-ms", "--tours", "--startup-runs", "--only", "--xvfb",
                  "--cores", "--renderer", "--window-size", "--idle-seconds", "--sound-taps",
                  "--still-page", "--matrix", "-h", "--help", "--version"}});
#endif
  return all;
}

// The program with `args`, where a command line taken by mistake does not open a window: no
// display, no sound device.
ChildRun run(const std::string& path, const std::vector<std::string>& args, const Scratch& scratch,
             const std::map<std::string, std::string>& env = {}) {
  ChildCommand command;
  command.argv = {path};
  command.argv.insert(command.argv.end(), args.begin(), args.end());
  // The case's own variables go in first and the two fixed ones after them, so a case cannot
  // choose another audio driver or leak setting.
  command.env = env;
  command.env["SDL_AUDIODRIVER"] = "dummy";
  // In a build with LeakSanitizer, a leak report at exit would change the status and the output
  // that the tests compare.
  command.env["LSAN_OPTIONS"] = "detect_leaks=0";
  // These would otherwise come down from the shell that runs the tests: a real display could open
  // a window, and a TUNEVALE_MONKEY_STEPS set there could change the monkey's runs. A name the
  // case sets itself is kept, which the "12x" case and the start-up test with its DISPLAY depend
  // on.
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TUNEVALE_MONKEY_STEPS"})
    if (!env.count(name)) command.unset.push_back(name);
  // Files written under a relative name land in the scratch folder, where the first test looks for
  // leftovers.
  command.cwd = scratch.path.string();
  return runChild(command, scratch, "", 120);
}

// The help's line for `option`: it starts with the option, or with the names it goes by
// ("-h, --help"), and says more than its value's name.
bool toldInALine(const std::string& help, const std::string& option) {
  // For a line such as "  -h, --help  show this text", the inner loop reads "-h,", drops the comma
  // and makes room for another name, then reads "--help" and stops, as no comma follows. That
  // leaves two names, and the stream stands at "show", so the three words still to come are
  // counted as the explanation.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> names(1);
    while (words >> names.back() && names.back().ends_with(',')) {
      names.back().pop_back();
      names.emplace_back();
    }
    // Calling rfind from position 0 tests the start of the line alone: it must be indented by at
    // least two spaces, which keeps the usage line out. An option mentioned inside another one's
    // explanation does not count either, because only the names at the head are compared.
    if (std::find(names.begin(), names.end(), option) == names.end() || line.rfind("  ", 0) != 0)
      continue;
    int more = 0;
    for (std::string w; words >> w;) ++more;
    // The name of a value is counted too: "--size WxH" alone has one word after the option and
    // fails, while "--size WxH window size" has three and passes. A line that is too short does
    // not end the search; a later one may still tell the option.
    if (more >= 3) return true;
  }
  return false;
}

}  // namespace

TEST(CommandLine, EveryProgramTellsItsHelpAndVersionAndNamesAnUnknownOption) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    // One folder serves all four runs of a program, so the listing at the end catches what any of
    // them left.
    Scratch scratch;
    const ChildRun help = run(p.path, {"--help"}, scratch);
    EXPECT_EQ(help.exitCode, 0) << help.output;
    // The blank after the name keeps a longer name that merely begins with this one from passing.
    EXPECT_TRUE(help.output.starts_with("usage: " + p.name + " ")) << help.output;
    for (const std::string& option : p.options)
      EXPECT_TRUE(toldInALine(help.output, option)) << option << " untold in\n" << help.output;
    EXPECT_EQ(run(p.path, {"-h"}, scratch).output, help.output);

    const ChildRun version = run(p.path, {"--version"}, scratch);
    EXPECT_EQ(version.exitCode, 0) << version.output;
    // Full equality, not a prefix: a warning or an extra line beside the version fails the test.
    EXPECT_EQ(version.output, p.name + " " + TUNEVALE_VERSION + "\n");

    const ChildRun unknown = run(p.path, {"--no-such-option"}, scratch);
    EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
    EXPECT_TRUE(unknown.output.starts_with(p.name + ": unknown option '--no-such-option'\n"))
        << unknown.output;
    // Nothing made where it ran but its own output.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch.path))
      left.push_back(entry.path().filename().string());
    // The comparison is with the whole listing, so a missing run.log fails as much as an extra
    // file does.
    EXPECT_EQ(left, std::vector<std::string>{"run.log"});
  }
}

// Both phrases are looked for word for word, anywhere in the help, so rewording the help means
// changing them here too.
TEST(CommandLine, TheWindowProgramNamesTheKeysItListensTo) {
  Scratch scratch;
  const std::string help = run(TUNEVALE_PROGRAM, {"--help"}, scratch).output;
  EXPECT_NE(help.find("F11 switches full screen"), std::string::npos) << help;
  EXPECT_NE(help.find("Escape is the back key"), std::string::npos) << help;
}

TEST(CommandLine, ValuesThatAreNotPlainNumbersInTheirBoundsAreRefusedNamingTheOption) {
  // `says` leaves out the program's name, which the check puts in front. `env` is for values that
  // reach a program through a variable instead of an option.
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string says;  // the first line, after "PROGRAM: "
    std::map<std::string, std::string> env = {};
  };
  // The bounds appear here as part of the expected text. When a program's limits change, these
  // endings and the values just past them in the table have to change along.
  const std::string ms = " is not a time in ms from 0 to 86400000";
  const std::string wxh = " is not WxH, each side from 1 to 8192";
  const std::string steps = " is not a number of steps from 1 to 1000000";
  // Many of these would get through a lenient parser: strtod takes "0x10", "nan", "inf", "1e3" and
  // " 5", and stops quietly at the "abc" of "1500abc". Others lie past a bound, as 86400001 does
  // by one, or past the type: 18446744073709551615 fits an unsigned 64-bit number but not the
  // seed's range. "-5" and "-1" must be taken as the value, not as an option. The screenshot's
  // time is compared with --quit-at in both orders of the options, so the check cannot depend on
  // which is read first.
  const std::vector<Case> cases = {
      {"tunevale", {"--size", "640x480junk"}, "--size: \"640x480junk\"" + wxh},
      {"tunevale", {"--size", "640.9x480.9"}, "--size: \"640.9x480.9\"" + wxh},
      {"tunevale", {"--size", "800"}, "--size: \"800\"" + wxh},
      {"tunevale", {"--size", "0x480"}, "--size: \"0x480\"" + wxh},
      {"tunevale", {"--size", "640x9000"}, "--size: \"640x9000\"" + wxh},
      {"tunevale", {"--size", "+640x480"}, "--size: \"+640x480\"" + wxh},
      {"tunevale", {"--size"}, "--size needs a value"},
      {"tunevale", {"--quit-at", "1500abc"}, "--quit-at: \"1500abc\"" + ms},
      {"tunevale", {"--quit-at", "0x10"}, "--quit-at: \"0x10\"" + ms},
      {"tunevale", {"--quit-at", "nan"}, "--quit-at: \"nan\"" + ms},
      {"tunevale", {"--quit-at", "inf"}, "--quit-at: \"inf\"" + ms},
      {"tunevale", {"--quit-at", "1e3"}, "--quit-at: \"1e3\"" + ms},
      {"tunevale", {"--quit-at", "-1"}, "--quit-at: \"-1\"" + ms},
      {"tunevale", {"--quit-at", "86400001"}, "--quit-at: \"86400001\"" + ms},
      {"tunevale", {"--quit-at", ".5"}, "--quit-at: \".5\"" + ms},
      {"tunevale", {"--quit-at", " 5"}, "--quit-at: \" 5\"" + ms},
      {"tunevale", {"--quit-at", ""}, "--quit-at: \"\"" + ms},
      {"tunevale", {"--quit-at", "1\n2"}, "--quit-at: \"1\\n2\"" + ms},
      {"tunevale", {"--screenshot", "-5", "F"}, "--screenshot: \"-5\"" + ms},
      {"tunevale", {"--screenshot", "nan", "F"}, "--screenshot: \"nan\"" + ms},
      {"tunevale", {"--screenshot", "500"}, "--screenshot needs two values"},
      {"tunevale", {"--screenshot", "500", ""}, "--screenshot needs a FILE"},
      {"tunevale",
       {"--screenshot", "2000", "F", "--quit-at", "1500"},
       "--screenshot at 2000 ms comes after --quit-at 1500 ms"},
      {"tunevale",
       {"--quit-at", "1500.5", "--screenshot", "600000", "F"},
       "--screenshot at 600000 ms comes after --quit-at 1500.5 ms"},
      {"book-driver", {"--resources"}, "--resources needs a value"},
      {"book-driver", {"-x"}, "unknown option '-x'"},
      {"book-driver", {"one", "two"}, "one SCRIPT only, not 'two' as well"},
      {"book-monkey", {"--steps", "abc"}, "--steps: \"abc\"" + steps},
      {"book-monkey", {"--steps", "-1"}, "--steps: \"-1\"" + steps},
      {"book-monkey", {"--steps", "1e99"}, "--steps: \"1e99\"" + steps},
      {"book-monkey", {"--steps", "0"}, "--steps: \"0\"" + steps},
      {"book-monkey",
       {"--steps", "99999999999999999999"},
       "--steps: \"99999999999999999999\"" + steps},
      {"book-monkey",
       {},
       "TUNEVALE_MONKEY_STEPS: \"12x\"" + steps,
       {{"TUNEVALE_MONKEY_STEPS", "12x"}}},
      {"book-monkey",
       {"--seed", "-1"},
       "--seed: \"-1\" is not a seed from 0 to 9223372036854775807"},
      {"book-monkey",
       {"--seed", "18446744073709551615"},
       "--seed: \"18446744073709551615\" is not a seed from 0 to 9223372036854775807"},
      {"book-monkey",
       {"--picture-budget", "1.5"},
       "--picture-budget: \"1.5\" is not a number of MB from 0 to 65536"},
      {"book-monkey", {"--steps"}, "--steps needs a value"},
      {"book-monkey",
       {"--script", "/no-such-folder/script.txt"},
       "--script: cannot write /no-such-folder/script.txt"},
#ifdef TUNEVALE_BOOK_BENCH
      {"book-bench",
       {"--window-size", "640x480junk"},
       "--window-size: \"640x480junk\" is not WxH, from 64x48 to 8192x8192"},
      {"book-bench", {"--gap-ms", "nan"}, "--gap-ms: \"nan\" is not a time in ms from 0 to 600000"},
      {"book-bench", {"--tours", "1.5"}, "--tours: \"1.5\" is not a number from 1 to 1000"},
      {"book-bench", {"--still-page", "59"}, "--still-page: \"59\" is not a page from 1 to 58"},
      {"book-bench", {"--cores", "0"}, "--cores: \"0\" is not a number of cores from 1 to 1024"},
      {"book-bench", {"--only", "all"}, "--only: \"all\" is not headless|window|startup"},
#endif
  };
  std::map<std::string, std::string> paths;
  for (const Program& p : programs()) paths[p.name] = p.path;
  for (const Case& c : cases) {
    std::string line = c.program;
    for (const auto& a : c.args) line += " [" + a + "]";
    // The brackets make an empty value or a leading blank visible: the case with " 5" reads
    // "tunevale [--quit-at] [ 5]".
    SCOPED_TRACE(line);
    Scratch scratch;
    // at() throws for a name that programs() does not know, so a misspelt program in the table
    // fails the test instead of starting an empty path.
    const ChildRun r = run(paths.at(c.program), c.args, scratch, c.env);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // With the newline and "usage: " in the expected text, the message has to be the entire first
    // line, with nothing printed before it.
    EXPECT_TRUE(r.output.starts_with(c.program + ": " + c.says + "\nusage: ")) << r.output;
  }
}

// A name from outside, whichever program is given it and wherever it goes (an option, its value,
// a file, a folder, the environment), is told on one line: escaped, so that it neither moves the
// terminal's cursor nor splits its line nor hides a byte; a file's or folder's name cut at
// PATH_MAX (4096 bytes), other text at 60 bytes.
TEST(CommandLine, EveryProgramShowsANameFromOutsideOnOneLineEscapedAndCut) {
  // A hex escape in a C++ literal takes in every hex digit after it, so the character following
  // each one must not be such a digit; '[', '/' and the backslashes here are fine. The name has 18
  // bytes and its escaped form 41, so even with "--" in front it stays below the 60-byte cut and
  // is expected whole.
  const std::string odd = "no\x1b[7mX\nY\r\xef\xbb\xbf\xe2\x80\xae/s";
  const std::string oddShown = "no\\x1b[7mX\\nY\\r\\xef\\xbb\\xbf\\xe2\\x80\\xae/s";
  // Nothing may exist at this path, since the cases expect "does not exist" or "No such file or
  // directory" for names below it.
  const std::string none = "/no-such-folder/";
  // Under a file, so that nothing is made of it (the documents folder is made with its parents).
  const std::string longName = "/dev/null/" + std::string(120'000, 'n');
  // "/dev/null/" is 10 bytes, so 4086 more fill the limit of 4096; the three dots come on top of
  // it.
  const std::string longShown = "/dev/null/" + std::string(4086, 'n') + "...";  // 4096 bytes
  // Linux passes at most 128 KiB in a single argument, so 120,000 bytes still reach the program
  // while being far past both cuts.
  const std::string longOption = "--" + std::string(120'000, 'o');
  // The two dashes count towards the 60 bytes, which leaves 58 for the rest.
  const std::string longOptionShown = "--" + std::string(58, 'o') + "...";
  const std::string steps = "\" is not a number of steps from 1 to 1000000";
  // Unlike in the test before, `says` holds the whole start of the line, program name included
  // where there is one, and may match any line: a run that goes on after a warning can print other
  // lines around it.
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string says;  // the start of a line of the output
    int exitCode;
    std::map<std::string, std::string> env = {};
  };
  // For the cases in which the window program really runs: it shows no window and ends by itself
  // after 100 ms. A --screenshot added to these must not come later than 100, or the command line
  // is refused with status 2; the cases use 0.
  const std::vector<std::string> window = {"--offscreen", "--silent", "--quit-at", "100"};
  // `args` is a copy, so the common options can be put in front of it; the case's own options come
  // last.
  const auto windowWith = [&](std::vector<std::string> args) {
    args.insert(args.begin(), window.begin(), window.end());
    return args;
  };
  std::vector<Case> cases;
  // The bench is not in this list because it may not be built; its two cases of the same kind
  // stand under the #ifdef below.
  for (const char* program : {"tunevale", "book-driver", "book-monkey", "make-assets"}) {
    cases.push_back(
        {program, {"--" + odd}, std::string(program) + ": unknown option '--" + oddShown + "'", 2});
    cases.push_back({program,
                     {longOption},
                     std::string(program) + ": unknown option '" + longOptionShown + "'",
                     2});
  }
  // The expected status tells what a bad name does: 2 refuses the command line or the script, 0
  // lets the run go on after the warning, 1 means that it ran but failed, as with a screenshot
  // that could not be written. Texts that stop in mid-line leave the rest of the line open, while
  // those ending in a newline fix it to its end.
  const std::vector<Case> more = {
      {"tunevale", {"--size", odd}, "tunevale: --size: \"" + oddShown + "\" is not WxH", 2},
      {"tunevale", windowWith({"--resources", none + odd}),
       "the resource folder " + none + oddShown + " does not exist; placeholders stand in", 0},
      {"tunevale", windowWith({"--resources", longName}),
       "the resource folder " + longShown + " cannot be read: File name too long;", 0},
      {"tunevale", windowWith({"--documents", "/dev/null/" + odd}),
       "cannot keep files in /dev/null/" + oddShown + " (Not a directory): nothing will be kept",
       0},
      {"tunevale", windowWith({"--documents", longName}),
       "cannot keep files in " + longShown + " (Not a directory): nothing will be kept", 0},
      {"tunevale", windowWith({"--screenshot", "0", none + odd}),
       "error: could not write " + none + oddShown + ": No such file or directory", 1},
      {"tunevale", windowWith({"--screenshot", "0", longName}),
       "error: could not write " + longShown + ": File name too long", 1},
      {"book-driver",
       {"one", odd},
       "book-driver: one SCRIPT only, not '" + oddShown + "' as well",
       2},
      {"book-driver",
       {"one", longName},
       "book-driver: one SCRIPT only, not '" + longShown + "'",
       2},
      {"book-driver",
       {none + odd},
       "error: cannot read " + none + oddShown + ": No such file or directory",
       2},
      {"book-driver", {longName}, "error: cannot read " + longShown + ": File name too long", 2},
      {"book-driver",
       {"--resources", none + odd},
       "the resource folder " + none + oddShown + " does not exist; every file stays missing",
       0},
      {"book-driver",
       {"--resources", longName},
       "the resource folder " + longShown + " cannot be read: File name too long;",
       0},
      {"book-driver",
       {"--documents", "/dev/null/" + odd},
       "cannot keep files in /dev/null/" + oddShown + " (Not a directory): nothing will be kept",
       0},
      {"book-driver",
       {"--documents", longName},
       "cannot keep files in " + longShown + " (Not a directory): nothing will be kept",
       0},
      {"book-monkey",
       {"--steps", "1", "--resources", none + odd},
       "the resource folder " + none + oddShown + " does not exist; every file stays missing",
       1},
      {"book-monkey",
       {"--steps", "1", "--resources", longName},
       "the resource folder " + longShown + " cannot be read: File name too long;",
       1},
      {"book-monkey",
       {"--steps", "1", "--documents", "/dev/null/" + odd},
       "cannot keep files in /dev/null/" + oddShown + " (Not a directory): nothing will be kept",
       0},
      {"book-monkey",
       {"--steps", "1", "--documents", longName},
       "cannot keep files in " + longShown + " (Not a directory): nothing will be kept",
       0},
      {"book-monkey", {"--steps", odd}, "book-monkey: --steps: \"" + oddShown + steps, 2},
      {"book-monkey",
       {"--steps", longOption},
       "book-monkey: --steps: \"" + longOptionShown + steps,
       2},
      {"book-monkey",
       {},
       "book-monkey: TUNEVALE_MONKEY_STEPS: \"" + oddShown + steps,
       2,
       {{"TUNEVALE_MONKEY_STEPS", odd}}},
      {"book-monkey",
       {"--script", none + odd},
       "book-monkey: --script: cannot write " + none + oddShown + "\n",
       2},
      {"book-monkey",
       {"--script", longName},
       "book-monkey: --script: cannot write " + longShown + "\n",
       2},
      {"make-assets",
       {"out", odd},
       "make-assets: one OUTDIR only, not '" + oddShown + "' as well",
       2},
      {"make-assets",
       {"out", longName},
       "make-assets: one OUTDIR only, not '" + longShown + "' as well",
       2},
#ifdef TUNEVALE_BOOK_BENCH
      {"book-bench", {"--" + odd}, "book-bench: unknown option '--" + oddShown + "'", 2},
      {"book-bench", {longOption}, "book-bench: unknown option '" + longOptionShown + "'", 2},
      {"book-bench",
       {"--only", odd},
       "book-bench: --only: \"" + oddShown + "\" is not headless|window|startup",
       2},
      {"book-bench",
       {"--assets", none + odd},
       "book-bench: no assets in " + none + oddShown + " (cmake",
       1},
      {"book-bench",
       {"--assets", longName},
       "book-bench: no assets in " + longShown + " (cmake",
       1},
#endif
  };
  cases.insert(cases.end(), more.begin(), more.end());
  std::map<std::string, std::string> paths;
  for (const Program& p : programs()) paths[p.name] = p.path;
  for (const Case& c : cases) {
    std::string line = c.program;
    // Put in raw, these arguments would bring control bytes and up to 120,000 characters into
    // every failure message.
    for (const auto& a : c.args) line += " [" + engine::shownName(a, 30) + "]";
    SCOPED_TRACE(line);
    Scratch scratch;
    std::vector<std::string> args = c.args;
    // A window program that is expected to run gets a documents folder inside the scratch folder,
    // unless the case is about that very option. Refused command lines are left exactly as the
    // table has them.
    if (c.program == "tunevale" && c.exitCode != 2 &&
        std::find(args.begin(), args.end(), "--documents") == args.end())
      args.insert(args.end(), {"--documents", scratch.file("docs")});
    const ChildRun r = run(paths.at(c.program), args, scratch, c.env);
    const std::string head = r.output.substr(0, 3000);
    EXPECT_EQ(r.exitCode, c.exitCode) << head;
    bool told = false;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);) {
      // getline drops the newline, so it is put back for the expected texts that end in one. Once
      // a line has matched, `told` stays true while the remaining lines are still measured.
      told = told || (l + "\n").starts_with(c.says);
      // The longest name that may be shown takes 4096 bytes and three dots, which leaves 201 bytes
      // for the words around it. A name printed uncut would go far beyond this.
      EXPECT_LE(l.size(), 4300u) << l.substr(0, 300);
    }
    EXPECT_TRUE(told) << head;
    // The newline is missing from this list because the output has its own. One printed raw from
    // the name is caught by `says`, where it must appear as a backslash and an "n" within the
    // line.
    for (const std::string raw : {"\x1b", "\r", "\xef\xbb\xbf", "\xe2\x80\xae"})
      EXPECT_EQ(r.output.find(raw), std::string::npos) << head;
  }
}

// Plain numbers in their bounds are taken: the program runs (here without a display, offscreen).
TEST(CommandLine, PlainNumbersInTheirBoundsAreTaken) {
  // The counterpart of the refusals: times may have decimals, 0 is within the bounds, and "-0" is
  // taken because it equals 0, though "-1" is refused. "1x8192" has a side at each end of its
  // range. The value of --quit-at must stay second in each row, as it names the row in the trace.
  const std::vector<std::vector<std::string>> lines = {
      {"--quit-at", "100.5", "--size", "640x480"},
      {"--quit-at", "0", "--size", "1x8192"},
      {"--quit-at", "-0"},
  };
  for (const auto& args : lines) {
    SCOPED_TRACE(args[1]);
    Scratch scratch;
    std::vector<std::string> all = {"--offscreen", "--silent", "--documents", scratch.file("docs")};
    all.insert(all.end(), args.begin(), args.end());
    const ChildRun r = run(TUNEVALE_PROGRAM, all, scratch);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Silence is part of the check: a warning about a folder or a value would fail the run even
    // with status 0.
    EXPECT_EQ(r.output, "");
  }
}

#ifdef TUNEVALE_BOOK_BENCH
// What the bench cannot do where it runs is refused before it measures anything, naming why.
TEST(CommandLine, TheBenchRefusesWhatItCannotDoHere) {
  // The first case works because run() takes DISPLAY out of the child's environment. In the
  // second, 1024 is within the option's own bounds, so the refusal comes from the CPUs the process
  // may use; the case needs a machine that allows it fewer than that.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--only", "window"}, "book-bench: the window rows run on an X server: set DISPLAY"},
      {{"--only", "headless", "--cores", "1024"},
       "book-bench: --cores 1024: the process may not use that many CPUs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    Scratch scratch;
    // An asset folder of its own, so the refusal does not hang on a build having made one.
    fs::create_directories(scratch.file("assets/images"));
    // The option gets the folder that holds "assets", not "assets" itself. Missing assets end the
    // bench with status 1 and another message, so without this folder the status 2 expected below
    // would not be reached.
    std::vector<std::string> args = {"--assets", scratch.path.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildRun r = run(TUNEVALE_BOOK_BENCH, args, scratch);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_TRUE(r.output.starts_with(c.says)) << r.output;
  }
}

// A run of minutes is not silent: each part is told as it starts, and its tour every tenth page
// reached, with how many of how many; a count of one takes its noun in the singular.
TEST(CommandLine, TheBenchTellsHowFarItIs) {
  Scratch scratch;
  const ChildRun r =
      run(TUNEVALE_BOOK_BENCH,
          {"--assets", TUNEVALE_ASSETS, "--only", "headless", "--gap-ms", "0", "--cores", "1"},
          scratch);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The 0 ms in this heading is the --gap-ms given above, so the two have to change together.
  const std::string part = "book-bench: headless tour (as a window of 1024x768, 0 ms between taps)";
  // The heading is looked for with its newline, so the progress lines, which go on with a colon,
  // cannot stand in for it. The count at 57 is expected although it is no multiple of ten: the end
  // of the tour is told as well.
  for (const std::string& line :
       {part + "\n", part + ": 10 of 57 pages reached\n", part + ": 50 of 57 pages reached\n",
        part + ": 57 of 57 pages reached\n"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << " untold in\n" << r.output;
  // The commas on both sides make sure of the singular: "1 cores" would not match.
  EXPECT_NE(r.output.find(", 1 core, load average "), std::string::npos) << r.output;
}

// A start-up run whose window does not open (no X server at DISPLAY) fails the bench: no
// figure of it is printed as if measured.
TEST(CommandLine, TheBenchFailsWhenAStartUpRunFails) {
  Scratch scratch;
  const ChildRun r = run(TUNEVALE_BOOK_BENCH,
                         {"--assets", TUNEVALE_ASSETS, "--only", "startup", "--startup-runs", "1"},
                         scratch, {{"DISPLAY", ":65000"}});
  // Status 1, not 2: the command line itself is accepted, as DISPLAY is set, and the failure comes
  // only when the window is tried.
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("book-bench: no window: "), std::string::npos) << r.output;
  // Here npos is the wanted result: the row's title must not appear at all, not even without a
  // figure.
  EXPECT_EQ(r.output.find("window start-up"), std::string::npos) << r.output;
}
#endif
