#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/assets/asset_file.h"
#include "engine/base/system.h"
#include "test_files.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
};

TEST_F(FilesTest, WrittenTextReadsBack) {
  const std::string path = dir.file("book.txt");
  ASSERT_TRUE(engine::writeFile(path, "25\n1"));
  EXPECT_TRUE(engine::fileExists(path));
  EXPECT_EQ(engine::readTextFile(path), "25\n1");
  ASSERT_TRUE(engine::writeFile(path, "3"));  // replaces what it held
  EXPECT_EQ(engine::readTextFile(path), "3");
}

TEST_F(FilesTest, ReadsAreBounded) {
  const std::string path = dir.file("ten.txt");
  ASSERT_TRUE(engine::writeFile(path, "0123456789"));
  EXPECT_EQ(engine::readTextFile(path, 10), "0123456789");
  EXPECT_EQ(engine::readTextFile(path, 9), std::nullopt);
  ASSERT_TRUE(engine::writeFile(dir.file("empty.txt"), ""));
  EXPECT_EQ(engine::readTextFile(dir.file("empty.txt"), 0), "");
}

TEST_F(FilesTest, MissingFileOrFolderReadsAsAbsent) {
  EXPECT_EQ(engine::readTextFile(dir.file("none.txt")), std::nullopt);
  EXPECT_FALSE(engine::fileExists(dir.file("none.txt")));
  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_EQ(engine::readTextFile(dir.file("folder")), std::nullopt);
}

// A pipe held open by a writer that never writes: a read of it would wait for ever, so it is
// refused at the open, as a folder is.
TEST_F(FilesTest, APipeWithASilentWriterIsRefusedAtOnce) {
  const std::string pipe = dir.file("pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  std::string why;
  const int fd = engine::openAssetFile(pipe, nullptr, &why);
  if (fd >= 0) {
    ::close(fd);
    ::close(writer);
    FAIL() << "a pipe was opened";  // the reads below would wait for ever
  }
  EXPECT_EQ(why, "not a regular file");
  EXPECT_EQ(engine::readFile(pipe, 100), std::nullopt);
  EXPECT_EQ(engine::readFileStart(pipe, 100), std::nullopt);
  EXPECT_EQ(engine::readTextFile(pipe, 100, /*followLinks=*/false), std::nullopt);
  ::close(writer);
}

// Assets may be links (a folder of links to the artist's files); the documents folder's files
// may not (one could point anywhere).
TEST_F(FilesTest, LinksAreFollowedUnlessRefused) {
  const std::string file = dir.file("file.txt"), link = dir.file("link.txt");
  ASSERT_TRUE(engine::writeFile(file, "25\n1"));
  std::filesystem::create_symlink(file, link);
  EXPECT_EQ(engine::readFile(link, 100), "25\n1");
  EXPECT_EQ(engine::readFileStart(link, 2), "25");
  EXPECT_EQ(engine::readTextFile(link, 100, /*followLinks=*/false), std::nullopt);
  EXPECT_EQ(engine::readFileStart(link, 100, /*followLinks=*/false), std::nullopt);
  EXPECT_EQ(engine::readTextFile(file, 100, /*followLinks=*/false), "25\n1");
}

TEST_F(FilesTest, AWriteThatCannotBeMadeSaysWhy) {
  std::filesystem::create_directory(dir.file("folder"));
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("no/such/folder.txt"), "No such file or directory"},
      {dir.file("folder"), "Is a directory"},
      {"", "no file name"},
  };
  for (const auto& [path, why] : cases) {
    EXPECT_EQ(engine::writeFile(path, "x").failure, why) << path;
    EXPECT_EQ(engine::writeFile(path, "x", engine::WriteTo::ownFile).failure, why) << path;
  }
}

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A regular file is replaced whole: nothing of a longer old content is kept, nothing is left
// beside it.
TEST_F(FilesTest, ARegularFileIsReplacedWhole) {
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(engine::writeFile(path, std::string(100000, 'x')));
  for (engine::WriteTo to : {engine::WriteTo::namedFile, engine::WriteTo::ownFile}) {
    ASSERT_TRUE(engine::writeFile(path, "new", to));
    EXPECT_EQ(engine::readFile(path, 1 << 20), "new");
    EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"shot.png"});
  }
}

// A link to a file the user names is followed: what it leads to is written, the link stays.
TEST_F(FilesTest, ANamedFilesLinkIsFollowedAndStaysALink) {
  struct Case {
    const char* what;
    std::string link, to;  // the link's own text
    std::string written;   // where the content lands
  };
  fs::create_directories(dir.file("art/deep"));
  ASSERT_TRUE(engine::writeFile(dir.file("art/list.csv"), std::string(5000, 'o')));
  const Case cases[] = {
      {"absolute", dir.file("abs.csv"), dir.file("art/list.csv"), dir.file("art/list.csv")},
      {"relative", dir.file("rel.csv"), "art/list.csv", dir.file("art/list.csv")},
      {"dangling", dir.file("dangling.csv"), "art/new.csv", dir.file("art/new.csv")},
      {"to a link", dir.file("chain.csv"), "rel.csv", dir.file("art/list.csv")},
      {"relative to its own folder", dir.file("art/deep/up.csv"), "../list.csv",
       dir.file("art/list.csv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_symlink(c.to, c.link);
    const engine::WriteResult written = engine::writeFile(c.link, std::string("file,") + c.what);
    EXPECT_EQ(written.failure, "");
    EXPECT_EQ(engine::readFile(c.written, 1 << 20), std::string("file,") + c.what);
    ASSERT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link).string(), c.to);
  }
  EXPECT_EQ(namesIn(dir.file("art")), (std::vector<std::string>{"deep", "list.csv", "new.csv"}));
}

// A file the book keeps is never written through a link, nor into a pipe or a device: each is
// left as it was, and so is what a link leads to.
TEST_F(FilesTest, AnOwnFileIsNeverWrittenThroughALinkNorIntoAPipe) {
  ASSERT_TRUE(engine::writeFile(dir.file("theirs.txt"), "24\n0"));
  fs::create_symlink(dir.file("theirs.txt"), dir.file("link.txt"));
  fs::create_symlink(dir.file("made-here.txt"), dir.file("dangling.txt"));
  ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
  const int reader = ::open(dir.file("pipe.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::pair<const char*, const char*> cases[] = {
      {"link.txt", "a link, left as it is"},
      {"dangling.txt", "a link, left as it is"},
      {"pipe.txt", "not a regular file, left as it is"},
  };
  for (const auto& [name, why] : cases) {
    EXPECT_EQ(engine::writeFile(dir.file(name), "1\n1", engine::WriteTo::ownFile).failure, why)
        << name;
  }
  char buf[8];
  EXPECT_EQ(::read(reader, buf, sizeof buf), 0);  // nothing was written into it
  ::close(reader);
  EXPECT_EQ(engine::readFile(dir.file("theirs.txt"), 100), "24\n0");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.txt")));
  EXPECT_TRUE(fs::is_fifo(dir.file("pipe.txt")));
  EXPECT_EQ(namesIn(dir.file("")),
            (std::vector<std::string>{"dangling.txt", "link.txt", "pipe.txt", "theirs.txt"}));
}

// A pipe or a device a user names is written as it is, and stays what it is.
TEST_F(FilesTest, ANamedPipeOrDeviceIsWrittenStraight) {
  const std::string pipe = dir.file("pipe"), link = dir.file("link");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(pipe, link);
  // Nothing reads it: the write fails at once rather than wait.
  EXPECT_EQ(engine::writeFile(pipe, "x").failure, "nothing reads the pipe");
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const std::string& name : {pipe, link}) {
    ASSERT_TRUE(engine::writeFile(name, "through " + name));
    char buf[256];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
              "through " + name);
  }
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(link));

  // The numbers of the system's null and full devices, made here (as root).
  const std::string null = dir.file("null"), full = dir.file("full");
  if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
    GTEST_SKIP() << "devices cannot be made here";
  EXPECT_EQ(engine::writeFile(null, "x").failure, "");
  EXPECT_EQ(engine::writeFile(full, "x").failure, "No space left on device");
  EXPECT_EQ(engine::writeFile(null, "x", engine::WriteTo::ownFile).failure,
            "not a regular file, left as it is");
  for (const std::string& device : {null, full}) EXPECT_TRUE(fs::is_character_file(device));
}

// Held for the program's end, the replacement under way stands whole under its name and none
// starts after it: the end leaves no temporary file. In a child, as the hold is for good.
TEST_F(FilesTest, HeldReplacementsLeaveNoTemporaryFile) {
  const std::string path = dir.file("shot.png");
  const std::string content(std::size_t{32} << 20, 'x');
  auto temporaries = [&] {
    std::error_code ec;
    int n = 0;
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path(), ec))
      if (e.path().filename().string().rfind(".shot.png.tmp-", 0) == 0) ++n;
    return n;
  };
  EXPECT_EXIT(
      {
        std::thread([&] {
          for (;;) engine::writeFile(path, content);
        }).detach();
        while (temporaries() == 0) {
        }
        engine::holdFileReplacements();
        const bool whole = engine::readFile(path, content.size()) == content;
        std::_Exit(temporaries() == 0 && whole ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A descriptor's name under /proc/self/fd, whose link no path spells (a pipe's reads
// "pipe:[N]"), is written as what the descriptor is: a pipe straight (and one whose reader has
// gone fails), a file replaced whole under its own name; a file removed since has no name to be
// replaced under.
TEST_F(FilesTest, ADescriptorsNameIsWrittenAsWhatItIs) {
  auto named = [](int fd) { return "/proc/self/fd/" + std::to_string(fd); };
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);  // an empty pipe is not waited on
  EXPECT_EQ(engine::writeFile(named(ends[1]), "into the pipe").failure, "");
  char buf[64];
  const ssize_t n = ::read(ends[0], buf, sizeof buf);
  EXPECT_EQ(std::string(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "into the pipe");
  // Its reader gone, the write fails and says why; the program goes on.
  ::close(ends[0]);
  EXPECT_EQ(engine::writeFile(named(ends[1]), "x").failure, "Broken pipe");
  ::close(ends[1]);

  const std::string file = dir.file("held.txt");
  ASSERT_TRUE(engine::writeFile(file, std::string(5000, 'o')));
  const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  EXPECT_EQ(engine::writeFile(named(held), "new").failure, "");
  EXPECT_EQ(engine::readFile(file, 1 << 20), "new");
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"held.txt"});
  ::close(held);

  const int gone = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(gone, 0);
  ASSERT_EQ(::unlink(file.c_str()), 0);
  EXPECT_EQ(engine::writeFile(named(gone), "new").failure,
            "the file it leads to has no name to be replaced under");
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{});
  // The name its link reads is another file's: that file is not the one the kernel reached.
  const std::string spelled = file + " (deleted)";
  ASSERT_TRUE(engine::writeFile(spelled, "theirs"));
  EXPECT_EQ(engine::writeFile(named(gone), "new").failure,
            "the file it leads to has no name to be replaced under");
  EXPECT_EQ(engine::readFile(spelled, 100), "theirs");
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"held.txt (deleted)"});
  ::close(gone);
}

// Any name the folder takes is written, the longest too: the temporary name beside it stays
// within the same bound.
TEST_F(FilesTest, TheLongestNamesAreWritten) {
  for (const std::size_t length : {std::size_t{250}, std::size_t{255}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n'), path = dir.file(name);
    EXPECT_EQ(engine::writeFile(path, "named").failure, "");
    EXPECT_EQ(engine::readFile(path, 100), "named");
    EXPECT_EQ(engine::writeFile(path, "own", engine::WriteTo::ownFile).failure, "");
    EXPECT_EQ(engine::readFile(path, 100), "own");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_EQ(engine::createFile(path, "made").failure, "");
    EXPECT_EQ(engine::readFile(path, 100), "made");
    EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{name});
    ASSERT_EQ(::unlink(path.c_str()), 0);
  }
}

// What a killed write of a long name left is found in the form writes give it now (the name cut
// to 228 bytes, so that the longest pid and count fit in 255) and in the older one (the name
// whole); a write still going on keeps its file.
TEST_F(FilesTest, ALongNamesLeftoversAreFoundInEitherForm) {
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), live = std::to_string(::getppid());
  const std::string name(235, 'n'), cut = name.substr(0, 228);
  for (const std::string& left :
       {"." + cut + ".tmp-" + dead + "-1", "." + name + ".tmp-" + dead + "-2",
        "." + cut + ".tmp-" + live + "-3"})
    ASSERT_TRUE(engine::writeFile(dir.file(left), "cut"));
  EXPECT_EQ(engine::removeWriteLeftovers(dir.file(name)), 2);
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"." + cut + ".tmp-" + live + "-3"});
}

struct JsonCase {
  const char* what;
  std::string text;
  bool valid;
  friend void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.what; }
};

class ParseJsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(ParseJsonTest, ParsesValidTextAndRejectsTheRestWithoutThrowing) {
  const JsonCase& c = GetParam();
  std::optional<nlohmann::json> value;
  EXPECT_NO_THROW(value = engine::parseJson(c.text)) << c.what;
  EXPECT_EQ(value.has_value(), c.valid) << c.what;
}

std::string nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseJsonTest,
    ::testing::Values(
        JsonCase{"object", R"({"page": 25, "lang": "es"})", true}, JsonCase{"number", "25", true},
        JsonCase{"empty object", "{}", true}, JsonCase{"empty text", "", false},
        JsonCase{"cut object", R"({"page": )", false}, JsonCase{"trailing comma", "[1, 2,]", false},
        JsonCase{"text after the value", "{} {}", false}, JsonCase{"bare word", "page", false},
        JsonCase{"number too large", "1e400", false},
        JsonCase{"bad UTF-8", "[\"\xff\xfe\"]", false},
        JsonCase{"NUL inside", std::string("[1,\0 2]", 7), false},
        JsonCase{"64 deep", nested(64), true}, JsonCase{"65 deep", nested(65), false},
        JsonCase{"deep enough to break a stack", nested(100000), false},
        JsonCase{"unbalanced deep", std::string(100000, '['), false},
        JsonCase{"brackets inside a string", "[\"" + std::string(500, '[') + "\"]", true},
        JsonCase{"escaped quote in a string", R"(["a\"[[", {"b": [1]}])", true}));

TEST(ParseJson, TextOverItsBoundIsRejected) {
  const std::string text = R"({"page": 25})";
  EXPECT_TRUE(engine::parseJson(text, text.size()).has_value());
  EXPECT_FALSE(engine::parseJson(text, text.size() - 1).has_value());
  EXPECT_FALSE(engine::parseJson(nested(3), 1 << 20, 2).has_value());
}

}  // namespace
