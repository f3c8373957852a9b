#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

TEST_F(FilesTest, WriteIntoAMissingFolderFails) {
  EXPECT_FALSE(engine::writeFile(dir.file("no/such/folder.txt"), "x"));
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
