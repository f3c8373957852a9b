// Broken assets: a sixth of the pictures and sounds missing, cut in half, empty, of the wrong
// kind, oversized (a picture's header claiming 65535 x 65535, a sound twenty times its
// length), named pipes, or sounds whose info frame claims a minute though they play six. The
// monkey goes through the book on them: no crash, no hang, no uncaught error, many pages
// reached, and the resource folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <sys/stat.h>

#include "long_mp3.h"
#include "robust_support.h"

using namespace robust;

namespace {

struct Damage {
  const char* what;
  std::function<std::string(const std::string& bytes, bool picture)> apply;  // new bytes
  bool remove = false;
  // Puts something other than bytes under the name, in place of `apply`.
  std::function<void(const fs::path& file, bool picture)> make = nullptr;
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

std::string bomb() {
  // A valid PNG signature and header, then nothing: all the decoder would see is the claim.
  const unsigned char ihdr[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                13,   'I',  'H', 'D', 'R',  0,    0,    0xff, 0xff, 0, 0,
                                0xff, 0xff, 8,   6,   0,    0,    0,    0,    0,    0, 0};
  return std::string(reinterpret_cast<const char*>(ihdr), sizeof ihdr);
}

const std::vector<Damage> kDamage = {
    {"missing", nullptr, true},
    {"truncated", [](const std::string& b, bool) { return b.substr(0, b.size() / 2); }},
    {"zero_byte", [](const std::string&, bool) { return std::string(); }},
    {"wrong_format",
     [](const std::string&, bool picture) {
       return picture ? std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + std::string(4000, 'x')
                      : bomb().substr(0, 16) + std::string(4000, 'x');
     }},
    {"oversized",
     [](const std::string& b, bool picture) {
       if (picture) return bomb();
       std::string longer;
       for (int i = 0; i < 20; ++i) longer += b;
       return longer;
     }},
    {"named_pipe", nullptr, false,
     [](const fs::path& file, bool) {
       fs::remove(file);
       ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
     }},
    // Longer than a sound is kept whole; pictures are left as they are.
    {"lying_length", nullptr, false,
     [](const fs::path& file, bool picture) {
       if (!picture) writeLyingMp3(file, 6 * 60, 60);
     }},
};

}  // namespace

class BrokenAssets : public ::testing::TestWithParam<Damage> {};

TEST_P(BrokenAssets, TheMonkeyGoesThroughTheBookAndNothingIsChanged) {
  const Damage& d = GetParam();
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(resources))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  // Each kind of damage takes other files.
  std::size_t offset = 0;
  while (std::string(kDamage[offset].what) != d.what) ++offset;
  int damaged = 0;
  for (std::size_t i = offset; i < files.size(); i += 6, ++damaged) {
    const bool picture = files[i].extension() != ".mp3";
    if (d.remove) {
      fs::remove(files[i]);
    } else if (d.make) {
      ASSERT_NO_FATAL_FAILURE(d.make(files[i], picture));
    } else {
      const auto bytes = engine::readFile(files[i].string(), std::size_t{64} << 20);
      ASSERT_TRUE(bytes);
      ASSERT_TRUE(engine::writeFile(files[i].string(), d.apply(*bytes, picture)));
    }
  }
  ASSERT_GT(damaged, 50);
  const auto before = snapshot(resources);

  ChildCommand command;
  command.argv = {TUNEVALE_MONKEY, "--seed",          "2", "--steps", "400",
                  "--resources",   resources.string()};
  const ChildRun r = runChild(command, scratch);
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.signal, 0) << r.output;
  // Only a page whose ways out are all broken may keep the monkey at the end.
  std::string findings;
  std::istringstream lines(r.output);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("finding:", 0) == 0 && l.find("cannot leave") == std::string::npos)
      findings += l + "\n";
  EXPECT_EQ(findings, "") << r.output.substr(0, 4000);
  EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.output.substr(0, 4000);
  const auto at = r.output.find("pages=");
  ASSERT_NE(at, std::string::npos) << r.output.substr(0, 4000);
  EXPECT_GE(std::stoi(r.output.substr(at + 6)), 10) << r.output;
  EXPECT_TRUE(snapshot(resources) == before) << "the resources were changed";
}

INSTANTIATE_TEST_SUITE_P(Robust, BrokenAssets, ::testing::ValuesIn(kDamage),
                         [](const auto& p) { return std::string(p.param.what); });
