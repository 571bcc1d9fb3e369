// The pieces a pane line is drawn in: the name always a piece of its own, the selection cutting
// pieces of any kind.
#include "pane/drawn_runs.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {

// GoogleTest finds this by argument-dependent lookup, so it stays outside the unnamed namespace. A
// run prints as a half-open range, such as "[4,12) name".
void PrintTo(const DrawnRun& run, std::ostream* out) {
  *out << "[" << run.Begin << "," << run.End << ")" << (run.Selected ? " selected" : "")
       << (run.Name ? " name" : "");
}

namespace {

// Offsets count UTF-16 code units, so the U+202E before a name takes one: "12. " plus that mark
// plus "abc.txt" ends at 12. Name becomes the test's suffix and must be unique, made of letters
// and digits.
struct Case {
  const char* Name;
  std::u16string Line;
  // Equal begin and end mean that nothing is selected.
  std::ptrdiff_t SelectedBegin;
  // May lie past the line: 99 on a line of 14 units gives a last run that ends at 14.
  std::ptrdiff_t SelectedEnd;
  // Runs in line order, each starting where the one before ends. With 5 to 7 selected, the name at
  // 4 to 10 becomes [4,5), [5,7) and [7,10).
  std::vector<DrawnRun> Expected;
};

class DrawnRunsTest : public testing::TestWithParam<Case> {};

TEST_P(DrawnRunsTest, CutsAtTheNameAndTheSelection) {
  const Case& c = GetParam();
  EXPECT_EQ(DrawnRuns(c.Line, c.SelectedBegin, c.SelectedEnd), c.Expected);
}

// "12. " is 4 columns; in "    id - not" the id is columns 4 to 6.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrawnRunsTest,
    testing::Values(
        Case{"PlainLine", u"Updated files:", 0, 0, {{0, 14, false, false}}},
        Case{"EmptyLine", u"", 0, 0, {}},
        Case{"FileNameOfItsOwn", u"12. \u202Eabc.txt", 0, 0,
             {{0, 4, false, false}, {4, 12, false, true}}},
        Case{"HebrewFileName", u"1. \u05E9\u05DC\u05D5\u05DD.txt", 0, 0,
             {{0, 3, false, false}, {3, 11, false, true}}},
        Case{"BlockIdBetweenIndentAndOutcome", u"    \u202Eid - not", 0, 0,
             {{0, 4, false, false}, {4, 7, false, true}, {7, 13, false, false}}},
        Case{"SelectionAcrossTheId", u"    \u202Eid - not", 2, 9,
             {{0, 2, false, false},
              {2, 4, true, false},
              {4, 7, true, true},
              {7, 9, true, false},
              {9, 13, false, false}}},
        Case{"SelectionInsideTheId", u"    abcdef - not", 5, 7,
             {{0, 4, false, false},
              {4, 5, false, true},
              {5, 7, true, true},
              {7, 10, false, true},
              {10, 16, false, false}}},
        Case{"SelectionPastTheEndIsClamped", u"Updated files:", 8, 99,
             {{0, 8, false, false}, {8, 14, true, false}}},
        Case{"WholeLineSelected", u"12. a", 0, 5, {{0, 4, true, false}, {4, 5, true, true}}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

}  // namespace
}  // namespace korvane
