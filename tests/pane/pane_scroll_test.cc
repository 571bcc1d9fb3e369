// The pane's scroll ranges and the position that keeps the caret in view, with a margin of 4 and
// lines 13 pixels high: a text area 100 pixels high shows 7 whole lines.
#include "pane/pane_scroll.h"

#include <gtest/gtest.h>

namespace korvane {

void PrintTo(const ScrollPosition& position, std::ostream* out) {
  *out << "line " << position.FirstLine << ", left " << position.Left;
}

namespace {

PaneScroll Scroll(double widest = 0) {
  PaneScroll scroll;
  scroll.SetMetrics(4, 13);
  scroll.NoteWidth(widest);
  return scroll;
}

TEST(PaneScroll, RangesCountTheEmptyLastLineAndRoomForTheCaret) {
  const PaneScroll scroll = Scroll(100.2);
  EXPECT_EQ(scroll.PageLines(100), 7);
  EXPECT_EQ(scroll.PageLines(10), 1);           // never less than one line, however low the area
  EXPECT_EQ(scroll.LastFirstLine(10, 100), 4);  // 11 lines with the empty one, 7 in view
  EXPECT_EQ(scroll.LastFirstLine(6, 100), 0);
  EXPECT_EQ(scroll.LastFirstLine(3, 100), 0);
  EXPECT_EQ(scroll.ContentWidth(), 101 + 2 * 4 + 1);
  EXPECT_EQ(scroll.LastLeft(50), 60);
  EXPECT_EQ(scroll.LastLeft(200), 0);
}

TEST(PaneScroll, TheWidestLineOnlyGrowsUntilForgotten) {
  PaneScroll scroll = Scroll();
  EXPECT_TRUE(scroll.NoteWidth(50));
  EXPECT_FALSE(scroll.NoteWidth(50));
  EXPECT_FALSE(scroll.NoteWidth(20));
  EXPECT_EQ(scroll.Widest(), 50);
  scroll.ForgetWidths();
  EXPECT_TRUE(scroll.NoteWidth(20));
  EXPECT_EQ(scroll.Widest(), 20);
}

// Drawing and hit-testing agree on where rows are: the row a point falls in is the one drawn there.
TEST(PaneScroll, RowsDrawnAndHitAlike) {
  const PaneScroll scroll = Scroll();
  EXPECT_EQ(scroll.TopOf(5, 5), 4);
  EXPECT_EQ(scroll.TopOf(7, 5), 4 + 2 * 13);
  EXPECT_EQ(scroll.LastDrawnLine(5, 100, 100), 5 + 7);  // 7 whole lines and a part of the 8th
  EXPECT_EQ(scroll.LastDrawnLine(5, 8, 100), 8);        // no further than the empty last line
  for (const std::ptrdiff_t line : {5, 6, 11}) {
    EXPECT_EQ(scroll.LineAt(scroll.TopOf(line, 5), 5, 100), line);
    EXPECT_EQ(scroll.LineAt(scroll.TopOf(line, 5) + 12.5, 5, 100), line);
  }
  EXPECT_EQ(scroll.LineAt(0, 5, 100), 4);       // the top margin belongs to the line above
  EXPECT_EQ(scroll.LineAt(-50, 0, 100), 0);     // above the text: the first line
  EXPECT_EQ(scroll.LineAt(5000, 0, 100), 100);  // below it: the empty last line
}

struct CaretCase {
  const char* Name;
  ScrollPosition From;
  std::ptrdiff_t Line;
  double X;
  ScrollPosition Expected;
};

class ShowingCaretTest : public testing::TestWithParam<CaretCase> {};

TEST_P(ShowingCaretTest, MovesNoFurtherThanNeeded) {
  const CaretCase& c = GetParam();
  EXPECT_EQ(Scroll(500).ShowingCaret(c.From, c.Line, c.X, 100, 100), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowingCaretTest,
    testing::Values(
        CaretCase{"InViewStays", {3, 20}, 5, 50, {3, 20}},
        CaretCase{"BelowTheLastWholeLine", {0, 0}, 7, 0, {1, 0}},
        CaretCase{"FarBelow", {0, 0}, 30, 0, {24, 0}},
        CaretCase{"AboveTheFirstLine", {10, 0}, 2, 0, {2, 0}},
        // The caret is a pixel wide and keeps a margin's room on its right: 4 + 91 + 1 + 4.
        CaretCase{"JustFitsAtTheRightEdge", {0, 0}, 0, 91, {0, 0}},
        CaretCase{"OnePixelPastTheRightEdge", {0, 0}, 0, 92, {0, 1}},
        CaretCase{"LeftOfTheView", {0, 150}, 0, 10, {0, 10}},
        CaretCase{"FractionsRoundOutwards", {0, 150}, 0, 10.5, {0, 10}},
        CaretCase{"FractionsRoundOutwardsOnTheRight", {0, 0}, 0, 200.5, {0, 110}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PaneScroll, TheCaretAfterTheWidestLineIsTheLastScrollPosition) {
  const PaneScroll scroll = Scroll(300);
  EXPECT_EQ(scroll.ShowingCaret({}, 0, 300, 100, 100).Left, scroll.LastLeft(100));
}

// Ten lines in a text area of 7: the caret's line is in view from the top at 4 (lines 4 to 10).
TEST(PaneScroll, AppendedLinesTakeTheViewAlongOnlyFromTheEndInView) {
  struct Case {
    const char* what;
    TextPosition anchor;
    TextPosition caret;
    std::ptrdiff_t firstLine;
    bool follows;
  };
  const Case cases[] = {
      {"caret at the end, in view", {10, 0}, {10, 0}, 4, true},
      {"caret at the end, scrolled up", {10, 0}, {10, 0}, 0, false},
      {"caret on an earlier line, in view", {9, 0}, {9, 0}, 4, false},
      {"a selection up to the end", {9, 0}, {10, 0}, 4, false},
  };
  PaneModel model;
  for (int line = 0; line < 10; ++line) model.AddLine("line");
  const PaneScroll scroll = Scroll();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model.Select(c.anchor, c.caret);
    EXPECT_EQ(scroll.FollowsAppendedLines(model, c.firstLine, 100), c.follows);
  }
}

}  // namespace
}  // namespace korvane
