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
  };
  for (const Case& c : cases) EXPECT_EQ(engine::shownName(c.name), c.shown) << c.shown;
}
