/*
 * Checks that a number is written with its digits in groups of three, in an English and a Russian
 * form at once.
 */
#include "report/grouped_number.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(GroupedNumber, GroupsDigitsByThreesFromTheRight) {
  // 999 and 1000 lie on either side of the first separator; 1234567 needs two.
  const struct {
    std::int64_t number;
    const char* english;
    const char* russian;  // groups set apart by U+00A0
  } cases[] = {
      {0, "0", "0"},
      {5, "5", "5"},
      {999, "999", "999"},
      {1000, "1,000", "1\u00a0000"},
      {5000, "5,000", "5\u00a0000"},
      {1234567, "1,234,567", "1\u00a0234\u00a0567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const BilingualText grouped = GroupedNumber(c.number);
    EXPECT_EQ(grouped.English, c.english);
    EXPECT_EQ(grouped.Russian, c.russian);
  }
}

}  // namespace
}  // namespace korvane
