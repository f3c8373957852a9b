// make-assets [--real-kind] OUTDIR: placeholder pictures and sounds for the whole book, in
// OUTDIR/assets/; with --real-kind, files that weigh what finished art weighs, for measuring.
// Files already there are kept; only missing ones are made.
#include <cstdio>
#include <string>

#include "book/book.h"
#include "tools/assetgen/assetgen.h"

int main(int argc, char** argv) {
  const bool realKind = argc == 3 && std::string(argv[1]) == "--real-kind";
  if (argc != 2 && !realKind) {
    std::fprintf(stderr, "usage: make-assets [--real-kind] OUTDIR\n");
    return 2;
  }
  const char* out = argv[argc - 1];
  const assetgen::Report report = assetgen::generate(
      book::pages(), out, realKind ? assetgen::Style::RealKind : assetgen::Style::Placeholder);
  for (const auto& file : report.written)
    std::printf("wrote %s (%s)\n", file.path.c_str(), file.detail.c_str());
  for (const auto& note : report.notes) std::printf("note: %s\n", note.c_str());
  for (const auto& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
  std::printf("make-assets: %zu written, %zu found in %s, %zu errors\n", report.written.size(),
              report.found.size(), out, report.errors.size());
  return report.errors.empty() ? 0 : 1;
}
