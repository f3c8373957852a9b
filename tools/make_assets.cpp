// make-assets OUTDIR: placeholder pictures and sounds for the whole book, in OUTDIR/assets/.
// Files already there are kept; only missing ones are made.
#include <cstdio>

#include "book/book.h"
#include "tools/assetgen/assetgen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-assets OUTDIR\n");
    return 2;
  }
  const assetgen::Report report = assetgen::generate(book::pages(), argv[1]);
  for (const auto& file : report.written)
    std::printf("wrote %s (%s)\n", file.path.c_str(), file.detail.c_str());
  for (const auto& note : report.notes) std::printf("note: %s\n", note.c_str());
  for (const auto& error : report.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
  std::printf("make-assets: %zu written, %zu found in %s, %zu errors\n", report.written.size(),
              report.found.size(), argv[1], report.errors.size());
  return report.errors.empty() ? 0 : 1;
}
