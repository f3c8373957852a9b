// Names from outside as a line shows them: one name, one line, read back as it was.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/format.h"

TEST(ShownName, KeepsUtf8AndEscapesWhatCouldSplitOrForgeALine) {
  struct Case {
    std::string name, shown;
  };
  const Case cases[] = {
      {"assets/images/p1/fondo_agua.png", "assets/images/p1/fondo_agua.png"},
      {"", ""},
      {"fondo\nagua.png", "fondo\\nagua.png"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"back\\slash", "back\\\\slash"},
      // Written out, an escape is not taken for the byte it names.
      {"\\n", "\\\\n"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x1b[2Jbell\x07\x7f", "\\x1b[2Jbell\\x07\\x7f"},
      // Accents, CJK and a character outside the first plane stay as they are.
      {"canción_日本_\xf0\x9f\x8e\xb5.png", "canción_日本_\xf0\x9f\x8e\xb5.png"},
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},
      // C1 control characters, though valid UTF-8, are controls.
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},
      // Not UTF-8: a Latin-1 byte, a lone continuation, a character cut short, overlong forms,
      // a surrogate, beyond U+10FFFF.
      {"caf\xe9.png", "caf\\xe9.png"},
      {"\x80x", "\\x80x"},
      {"\xe6\x97", "\\xe6\\x97"},
      {"\xe6\x97.", "\\xe6\\x97."},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
      {"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
      {"\xf7\xbf\xbf\xbf", "\\xf7\\xbf\\xbf\\xbf"},
      // Format characters that show nothing: a byte-order mark, zero-width ones, changes of
      // writing direction. Their neighbours show something and stay.
      {"\xef\xbb\xbfwait", "\\xef\\xbb\\xbfwait"},
      {"a\xe2\x80\x8b\xe2\x80\x8f", "a\\xe2\\x80\\x8b\\xe2\\x80\\x8f"},
      {"\xe2\x80\xaagnp.exe\xe2\x80\xae", "\\xe2\\x80\\xaagnp.exe\\xe2\\x80\\xae"},
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
      {"\xe2\x80\x8a\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xef\xbb\xbe\xef"
       "\xbc\x81",
       "\xe2\x80\x8a\xe2\x80\x90\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xef\xbb\xbe\xef"
       "\xbc\x81"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::shownName(c.name), c.shown) << c.shown;
}

// A name is shown up to PATH_MAX bytes, no file's name being longer; a shorter bound where given.
// The cut falls before a character, never inside it, and "..." tells it.
TEST(ShownName, ShowsTheFirstBytesOnlyCutBeforeACharacter) {
  const auto times = [](const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  struct Case {
    std::string name;
    std::size_t most;
    std::string shown;
  };
  const Case cases[] = {
      {std::string(4096, 'n'), 4096, std::string(4096, 'n')},
      {std::string(4097, 'n'), 4096, std::string(4096, 'n') + "..."},
      {std::string(120'000, 'n'), 4096, std::string(4096, 'n') + "..."},
      {std::string(4095, 'n') + "\xc3\xa9", 4096, std::string(4095, 'n') + "..."},
      {std::string(60, 'y'), 60, std::string(60, 'y')},
      {std::string(61, 'y'), 60, std::string(60, 'y') + "..."},
      {std::string(58, 'e') + "\xe6\x97\xa5", 60, std::string(58, 'e') + "..."},
      // The bound counts the bytes given, not the escapes shown for them.
      {std::string(61, '\n'), 60, times("\\n", 60) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(c.most == 4096 ? engine::shownName(c.name) : engine::shownName(c.name, c.most),
              c.shown);
  }
}
