// A named pipe under an asset's name is no file of the book: it is never waited on, so the
// page it belongs to shows, the turn to it is made and the program exits, whether the pipe
// stands for a picture of the first page, the painting of the page turned to, or a sheet that
// is decoded ahead for the page after; and whether nobody has it open (a read would end at
// once) or a writer holds it open and never writes (a read would wait for ever).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "robust_support.h"

using namespace robust;

namespace {

// Nothing here takes more than a few seconds; a blocked open never ends.
constexpr double kHangSeconds = 60;
constexpr double kMostSeconds = 20;

struct PipeCase {
  const char* name;
  const char* file;  // under the resource folder's assets
  const char* script;
  const char* shows;  // a dump line the script must reach
  friend void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }
};

const PipeCase kCases[] = {
    {"page1_picture", "images/p1/mano_nueva.png", "wait 1000\ndump page\n", "dump {\"page\":1,"},
    {"page24_painting", "images/p24/fondo_nueva.png",
     "wait 500\ntapon id_es\nwait 1000\ndump page\n", "dump {\"page\":24,"},
    // Page 24 leads to the overview, whose sheets are decoded ahead; the turn to it and the
    // exit follow.
    {"sheet", "sprites/01_recorderf.png",
     "wait 500\ntapon id_es\nwait 3000\ntapon start_new_ed\nwait 2000\n"
     "dump page\nquit\n",
     "dump {\"page\":25,"},
};

}  // namespace

class PipeAsset : public ::testing::TestWithParam<std::tuple<PipeCase, bool>> {};

TEST_P(PipeAsset, IsNeverWaitedOn) {
  const auto& [c, silentWriter] = GetParam();
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const fs::path pipe = resources / "assets" / c.file;
  ASSERT_TRUE(fs::remove(pipe)) << pipe;
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int writer = silentWriter ? ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
  ASSERT_EQ(writer >= 0, silentWriter);

  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
  const ChildRun r = runChild(command, scratch, c.script, kHangSeconds);
  if (writer >= 0) ::close(writer);
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
  EXPECT_NE(r.output.find(c.shows), std::string::npos) << r.output.substr(0, 3000);
  EXPECT_LT(r.seconds, kMostSeconds);
}

INSTANTIATE_TEST_SUITE_P(Robust, PipeAsset,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "_silent_writer" : "");
                         });
