#include "cli/progress.h"

#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(FormatProgressLine, FitsTheTerminal) {
  struct Case {
    std::int64_t done;
    std::int64_t total;
    std::string name;
    int width;
    std::string line;
  };
  const Case cases[] = {
      {3, 10, "a.txt", 80, "[######..............] 3/10 a.txt"},
      {0, 0, "", 80, "[....................] 0/0 "},
      {7, 7, "z", 80, "[####################] 7/7 z"},
      // 40 columns leave 39 for the line, 12 of them for the name.
      {1, 2, "a-very-long-file-name.txt", 40, "[##########..........] 1/2 a-very-lo..."},
      {1, 2, "exactly-12ch", 40, "[##########..........] 1/2 exactly-12ch"},
      // Too narrow for the bar.
      {1, 2, "a-very-long-file-name.txt", 20, "1/2 a-very-long-..."},
      // Cut between characters, never inside one.
      {1, 2, "файл-с-длинным-именем.txt", 20, "1/2 файл-с-длинн..."},
      {1, 2, "a\nb\tc\x7f", 80, "[##########..........] 1/2 a?b?c?"},
      {1, 2, "name", 3, "1/"},
      // Files added to Input during the run: more done than listed fills the bar, no more.
      {12, 10, "late.txt", 80, "[####################] 12/10 late.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in " + std::to_string(c.width));
    EXPECT_EQ(FormatProgressLine(c.done, c.total, c.name, c.width), c.line);
  }
}

}  // namespace
}  // namespace korvane
