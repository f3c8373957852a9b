// A picture whose header claims more pixels than the book shows is refused before decoding: the
// page shows without it, as without a missing file, and one console line names it.
#include <gtest/gtest.h>

#include "robust_support.h"

using namespace robust;

namespace {

// A PNG signature and a header claiming w x h, with no picture data after it.
std::string pngHeaderClaiming(unsigned w, unsigned h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  return b + std::string("\x08\x06\x00\x00\x00\x00\x00\x00\x00", 9);
}

}  // namespace

TEST(OversizedPicture, IsRefusedWithOneConsoleLineAndThePageGoesOn) {
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const std::string background = (resources / "assets/images/p1/fondo_agua.png").string();
  ASSERT_TRUE(engine::writeFile(background, pngHeaderClaiming(12000, 12000)));

  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
  // Page 1 twice: the second visit tells nothing new.
  const ChildRun r = runChild(command, scratch,
                              "wait 500\ndump object fondo_agua\ntapon id_es\nwait 500\n"
                              "dump page\ntapon plkb_close\nwait 500\ndump object fondo_agua\n");
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string line = "console picture " + background +
                           " refused: 12000 x 12000 pixels is more than the book shows";
  const auto first = r.output.find(line);
  EXPECT_NE(first, std::string::npos) << r.output.substr(0, 3000);
  EXPECT_EQ(r.output.find(line, first + 1), std::string::npos) << "told twice";
  EXPECT_NE(r.output.find("dump {\"name\":\"fondo_agua\",\"absent\":true}"), std::string::npos);
  EXPECT_NE(r.output.find("dump {\"page\":24,"), std::string::npos);
}
