// make-assets [--real-kind] [--manifest FILE] OUTDIR: placeholder pictures and sounds for the
// whole book, in OUTDIR/assets/; with --real-kind, files that weigh what finished art weighs,
// for measuring. Files already there are kept; only missing ones are made.
// make-assets --list: the files the pages name, as CSV, and nothing written.
// make-assets --help | --version: what it does, its version.
#include <cstdio>
#include <string>
#include <vector>

#include "book/book.h"
#include "common/command_line.h"
#include "common/exit_status.h"
#include "common/plan.h"
#include "common/standard_descriptors.h"
#include "engine/base/format.h"
#include "engine/base/system.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/manifest.h"

namespace {

// Printed alone to stderr after a bad command line, and to stdout ahead of kHelp, which therefore
// opens with a blank line.
constexpr const char* kUsage =
    "usage: make-assets [--real-kind] [--manifest FILE] OUTDIR\n"
    "       make-assets --list\n"
    "       make-assets --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "Writes a placeholder picture or sound into OUTDIR/assets/ for every file the book's pages\n"
    "name that is not there yet; files already there are kept.\n"
    "\n"
    "  --real-kind      pictures and sounds that weigh what finished art weighs, for measuring\n"
    "  --manifest FILE  also write the list of the files, as --list prints it, to FILE\n"
    "  --list           print the list of the files as CSV (file, kind, width, height, frames,\n"
    "                   grid, cells, frame cells, seconds, channels, rate, page) and write\n"
    "                   nothing\n"
    "  -h, --help       print this help\n"
    "  --version        print the version\n";

// An empty manifest means that none was asked for. out is filled only for a run that makes files;
// help, version and list leave it empty.
struct Options {
  bool help = false, version = false, list = false, realKind = false;
  std::string manifest, out;
};

// Empty on success, else what is wrong with the command line.
std::string parse(const std::vector<std::string>& args, Options& o) {
  bool optionsEnd = false;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" count as positional, as does everything after "--". The
    // test for empty comes before a[0] is looked at.
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      positional.push_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--real-kind") {
      o.realKind = true;
    } else if (a == "--manifest") {
      if (i + 1 == args.size() || args[i + 1].empty()) return "--manifest needs a FILE";
      // The next argument is taken as it stands, even with a leading dash: "--manifest --list out"
      // writes the list to a file named "--list".
      o.manifest = args[++i];
    } else if (a.starts_with("--manifest=")) {
      // 11 is the length of "--manifest=", so "--manifest=a.csv" gives "a.csv".
      o.manifest = a.substr(11);
      if (o.manifest.empty()) return "--manifest needs a FILE";
    } else {
      return command_line::unknownOption(a);
    }
  }
  // Help and version need no OUTDIR and ignore a surplus one. An unknown option or a --manifest
  // without its FILE has already returned from the loop, so "--help --bogus" is still an error.
  if (o.help || o.version) return {};
  if (o.list) {
    if (o.realKind || !o.manifest.empty() || !positional.empty())
      return "--list takes no other arguments";
    return {};
  }
  if (positional.empty()) return "no OUTDIR given";
  if (positional.size() > 1)
    return "one OUTDIR only, not '" + engine::shownName(positional[1]) + "' as well";
  o.out = positional[0];
  return {};
}

// Returns 0 on success, 1 when the work met errors and 2 when the command line is wrong. Help is
// tested before version, so it wins when both are given.
int run(int argc, char** argv) {
  Options o;
  const std::string bad = parse({argv + 1, argv + argc}, o);
  if (!bad.empty()) {
    std::fprintf(stderr, "make-assets: %s\n%s", bad.c_str(), kUsage);
    return 2;
  }
  if (o.help) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (o.version) {
    std::printf("%s\n", command_line::versionLine("make-assets").c_str());
    return 0;
  }
  if (o.list) {
    const asset_plan::Plan plan = asset_plan::planAssets(book::pages());
    std::fputs(assetgen::manifestCsv(plan).c_str(), stdout);
    // Flushed so that the list stands ahead of the errors when both streams go to one place.
    command_line::flushStandardOutput();
    for (const auto& error : plan.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
    // The list is printed even when the plan has errors; only the status and stderr tell of them.
    return plan.errors.empty() ? 0 : 1;
  }

  // Kept for both uses below, so that the manifest is planned from the same pages as the files.
  const auto pages = book::pages();
  const assetgen::Report report = assetgen::generate(
      pages, o.out, o.realKind ? assetgen::Style::RealKind : assetgen::Style::Placeholder);
  for (const auto& file : report.written)
    std::printf("wrote %s (%s)\n", file.path.c_str(), file.detail.c_str());
  for (const auto& note : report.notes) std::printf("note: %s\n", note.c_str());
  // Whole lines before the errors and the list when they share a pipe.
  command_line::flushStandardOutput();
  // Counted apart from the report because a manifest that can't be written adds one more: two
  // failed files and a failed manifest give 3.
  std::size_t errors = report.errors.size();
  for (const auto& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
  // Written even after errors above, since it lists what the pages name rather than what was made.
  if (!o.manifest.empty()) {
    const engine::WriteResult written =
        engine::writeFile(o.manifest, assetgen::manifestCsv(asset_plan::planAssets(pages)));
    if (!written) {
      std::fprintf(stderr, "error: could not write %s: %s\n", engine::shownName(o.manifest).c_str(),
                   written.failure.c_str());
      ++errors;
    }
  }
  std::printf("make-assets: %zu written, %zu found in %s, %zu errors\n", report.written.size(),
              report.found.size(), engine::shownName(o.out).c_str(), errors);
  // Notes don't affect the status, and neither do files that were already there.
  return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first, before run prints or opens anything.
  command_line::keepStandardDescriptors();
  // A list or count never read is no success.
  return command_line::exitStatus(run(argc, argv));
}
