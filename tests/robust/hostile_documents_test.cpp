// Hostile files in the documents folder: whatever stands under "book.txt" or "plkVars.json",
// the book starts, opens page 1, goes on to page 24, makes the other file as on a first launch,
// and leaves every file it found as it was (nothing read through a link, nothing written
// through one, nothing overwritten). Each run is a child process with a generous timeout.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "robust_support.h"

using namespace robust;

namespace {

struct Hostile {
  const char* what;
  // Puts the hostile thing under `name` in `docs`; `outside` is a folder beside it.
  std::function<void(const fs::path& docs, const std::string& name, const fs::path& outside)> make;
  bool unreadable = false;  // to be run by a user who cannot read it
  bool heldOpen = false;    // a pipe that a writer holds open for the run and never writes to
  friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }
};

std::string binary() {
  std::string b(4096, '\0');
  std::mt19937 gen(7);
  for (auto& c : b) c = static_cast<char>(gen() & 0xFF);
  return b;
}

void write(const fs::path& p, const std::string& content) {
  ASSERT_TRUE(engine::writeFile(p.string(), content));
}

const std::vector<Hostile> kHostile = {
    {"named pipe", [](auto& d, auto& n, auto&) { ASSERT_EQ(mkfifo((d / n).c_str(), 0644), 0); }},
    {"named pipe with a silent writer",
     [](auto& d, auto& n, auto&) { ASSERT_EQ(mkfifo((d / n).c_str(), 0644), 0); }, false, true},
    {"dangling link out of the folder",
     [](auto& d, auto& n, auto& out) { fs::create_symlink(out / "made-here", d / n); }},
    {"link to a file out of the folder",
     [](auto& d, auto& n, auto& out) {
       write(out / "theirs.txt", "25\n1");
       fs::create_symlink(out / "theirs.txt", d / n);
     }},
    {"file it may not read",
     [](auto& d, auto& n, auto&) {
       write(d / n, "25\n1");
       fs::permissions(d / n, fs::perms::owner_write);
     },
     true},
    {"binary bytes", [](auto& d, auto& n, auto&) { write(d / n, binary()); }},
    {"huge file", [](auto& d, auto& n, auto&) { write(d / n, std::string(8 << 20, '[')); }},
    // Its size says 4 GiB, though it holds nothing: sizes and reads are bounded, not trusted.
    {"sparse file of 4 GiB",
     [](auto& d, auto& n, auto&) {
       write(d / n, "");
       fs::resize_file(d / n, std::uintmax_t{4} << 30);
     }},
    {"deeply nested JSON",
     [](auto& d, auto& n, auto&) {
       write(d / n, std::string(200000, '[') + std::string(200000, ']'));
     }},
    {"invalid UTF-8", [](auto& d, auto& n, auto&) { write(d / n, "[\"\xff\xfe\xc0\"]"); }},
    {"folder", [](auto& d, auto& n, auto&) { fs::create_directory(d / n); }},
};

const std::map<std::string, std::string> kFirstLaunch = {{"book.txt", "1\n0"},
                                                         {"plkVars.json", "{{}}"}};

}  // namespace

class HostileDocuments : public ::testing::TestWithParam<std::tuple<std::string, Hostile>> {};

TEST_P(HostileDocuments, TheBookRunsOnAndEveryFileItFoundIsKept) {
  const auto& [name, hostile] = GetParam();
  Scratch scratch;
  const fs::path docs = scratch.path / "docs", outside = scratch.path / "outside";
  fs::create_directories(docs);
  fs::create_directories(outside);
  hostile.make(docs, name, outside);
  if (HasFatalFailure()) return;
  // Root reads anything: the unreadable case runs as an unprivileged user, who owns the folder
  // and the file (so that the book could overwrite it) but may not read the file.
  const bool asNobody = hostile.unreadable && geteuid() == 0;
  if (asNobody) {
    for (const fs::path& p : {docs, docs / name}) ASSERT_EQ(lchown(p.c_str(), 65534, 65534), 0);
  }
  const auto docsBefore = snapshot(docs), outsideBefore = snapshot(outside);

  ChildCommand command = driverWithDocuments(docs.string());
  command.asNobody = asNobody;
  const int writer =
      hostile.heldOpen ? ::open((docs / name).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
  ASSERT_EQ(writer >= 0, hostile.heldOpen);
  const ChildRun r = runChild(
      command, scratch, "wait 200\ndump page\ndump files\ntapon id_es\nwait 500\ndump page\n");
  if (writer >= 0) ::close(writer);
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("200 dump {\"page\":1,"), std::string::npos) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("700 dump {\"page\":24,"), std::string::npos);

  // The hostile name is as it was, and nothing appeared or changed outside the folder.
  auto docsAfter = snapshot(docs);
  EXPECT_EQ(docsAfter[name], docsBefore.at(name));
  EXPECT_EQ(snapshot(outside), outsideBefore);
  // The other file is made as on a first launch, and nothing else is left behind.
  const std::string other = name == "book.txt" ? "plkVars.json" : "book.txt";
  ASSERT_TRUE(docsAfter.count(other));
  EXPECT_EQ(engine::readFile((docs / other).string(), 64), kFirstLaunch.at(other));
  docsAfter.erase(other);
  EXPECT_EQ(docsAfter, docsBefore);
}

INSTANTIATE_TEST_SUITE_P(Robust, HostileDocuments,
                         ::testing::Combine(::testing::Values("book.txt", "plkVars.json"),
                                            ::testing::ValuesIn(kHostile)),
                         [](const auto& p) {
                           std::string n = std::get<0>(p.param) + "_" + std::get<1>(p.param).what;
                           for (auto& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });
