// Lines walked in place: forwards with a cursor, backwards from their ends, and counted; all three
// must split a text the same way, since a diff trims the lines both files end with backwards and
// prints the rest forwards.
#include "patch/patch_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(PatchLines, ForwardsBackwardsAndCountedAlike) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"\n", {"\n"}},
      {"a\r\nb\nc\rd", {"a\r\n", "b\n", "c\rd"}},
      {"\n\r\r\n\n", {"\n", "\r\r\n", "\n"}},
      {"a\n\r", {"a\n", "\r"}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b\r\n", 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(CountLines(c.bytes), c.lines.size());

    std::vector<std::string> forwards;
    LineCursor cursor(c.bytes);
    while (forwards.size() < c.lines.size()) forwards.emplace_back(cursor.Take());
    EXPECT_EQ(forwards, c.lines);

    std::vector<std::string> backwards;
    for (std::size_t end = c.bytes.size(); end > 0;) {
      const std::size_t start = LineStartBefore(c.bytes, end);
      backwards.insert(backwards.begin(), c.bytes.substr(start, end - start));
      end = start;
    }
    EXPECT_EQ(backwards, c.lines);
  }
}

TEST(PatchLines, CursorSkipsToALine) {
  LineCursor cursor("zero\none\r\ntwo\nthree");
  cursor.SkipTo(2);
  EXPECT_EQ(cursor.Line(), 2u);
  EXPECT_EQ(cursor.Take(), "two\n");
  cursor.SkipTo(3);  // already there
  EXPECT_EQ(cursor.Take(), "three");
}

}  // namespace
}  // namespace korvane
