#include "report/box_text.h"

#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(BoxText, KeepsAScreenful) {
  const std::string hundred = Repeat("0123456789", 10);
  const std::string twenty = Repeat("line\n", 19) + "line";
  struct Case {
    std::string name;
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"short", "Cannot open file \"a.txt\". No such file", ""},
      {"lines that fit", twenty, ""},
      {"a full line", hundred, ""},
      {"one line too many", twenty + "\nmore", twenty + "\xe2\x80\xa6"},
      {"a long word", hundred + "x", hundred + "\nx"},
      {"broken after a blank", Repeat("word ", 25),
       Repeat("word ", 20) + "\n" + Repeat("word ", 5)},
      {"characters, not bytes", Repeat("я", 101), Repeat("я", 100) + "\nя"},
      {"Windows-1251 bytes", Repeat("\xa8", 101), Repeat("\xa8", 100) + "\n\xa8"},
      {"megabytes of one value", "'" + Repeat("x", 3000000) + "' is not a valid boolean value",
       "'" + Repeat("x", 99) + Repeat("\n" + Repeat("x", 100), 19) + "\xe2\x80\xa6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoxText(c.message), c.shown.empty() ? c.message : c.shown);
  }
}

}  // namespace
}  // namespace korvane
