#include "runner/terminal_text.h"

#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(VisibleText, WritesOutWhatATerminalWouldActOnOrHide) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"файл 文件 שלום.txt", "файл 文件 שלום.txt"},
      // The name that moved the cursor up, cleared a line and forged an outcome.
      {"z\x1b[1A\x1b[2K\r    1 - found & replaced",
       "z\\x1b[1A\\x1b[2K\\x0d    1 - found & replaced"},
      {"a\tb\nc\x7f\x01", "a\\x09b\\x0ac\\x7f\\x01"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      // C1 controls written as UTF-8, and bytes that are not UTF-8 at all.
      {"\xc2\x9b" "2J", "\\u009b2J"},
      // Stray bytes: C1 controls to an 8-bit terminal are escaped, Windows-1251 letters are not.
      {"\x9b" "2J \xff\xc3", "\\x9b2J \xff\xc3"},
      {"\xcf\xf0\xe8\xec\xe5\xf0.txt", "\xcf\xf0\xe8\xec\xe5\xf0.txt"},
      {"\xed\xa0\x80", "\xed\xa0\\x80"},  // a surrogate is not well-formed
      // Bidi controls, zero-width characters and tags.
      {"\xe2\x80\xae" "txt.exe", "\\u202etxt.exe"},
      {"\xe2\x81\xa6" "a" "\xe2\x81\xa9", "\\u2066a\\u2069"},
      {"a\xe2\x80\x8b" "b\xef\xbb\xbf", "a\\u200bb\\ufeff"},
      {"\xf3\xa0\x81\x81", "\\U000e0041"},
      {"line\xe2\x80\xa8sep", "line\\u2028sep"},
      // A backslash is doubled only where it could be read as the start of an escape.
      {"C:\\Work\\Input\\a.txt", "C:\\Work\\Input\\a.txt"},
      {"C:\\Users\\x\\u\\Uber", "C:\\Users\\x\\u\\Uber"},
      {"a\\x1", "a\\x1"},
      {"a\\U0001f600", "a\\\\U0001f600"},
      {"a\\x1b", "a\\\\x1b"},
      {"a\\u202e", "a\\\\u202e"},
      {"a\\\\b", "a\\\\\\b"},
      {"a\\\x1b", "a\\\\\\x1b"},
      {"end\\", "end\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(VisibleText(c.bytes), c.shown);
  }
}

TEST(TerminalColumns, CountsWideAndCombiningCharacters) {
  struct Case {
    std::string text;
    int columns;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"файл", 4},
      {"文件名", 6},
      {"가나", 4},
      {"e\xcc\x81", 1},  // e and a combining acute accent
      {"\xef\xbc\xa1", 2},  // fullwidth A
      {"\xff" "a", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TerminalColumns(c.text), c.columns);
  }
}

TEST(FirstTerminalColumns, CutsBetweenCharacters) {
  EXPECT_EQ(FirstTerminalColumns("文件名.txt", 5), "文件");
  EXPECT_EQ(FirstTerminalColumns("文件名.txt", 6), "文件名");
  EXPECT_EQ(FirstTerminalColumns("e\xcc\x81" "f", 1), "e\xcc\x81");
  EXPECT_EQ(FirstTerminalColumns("abc", 0), "");
  EXPECT_EQ(FirstTerminalColumns("abc", 10), "abc");
}

}  // namespace
}  // namespace korvane
