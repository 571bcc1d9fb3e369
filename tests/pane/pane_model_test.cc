// The pane's model: what it holds, what Copy takes, and how the caret keys move the caret over
// lines laid out one unit per UTF-16 code unit.
#include "pane/pane_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {

void PrintTo(const TextPosition& position, std::ostream* out) {
  *out << position.Line << ":" << position.Column;
}

namespace {

// Every code unit one unit wide; a page of three lines.
class MonospaceLayout : public PaneLayout {
 public:
  // Keeps a reference, so the model must outlive the layout, and lines added later are seen at
  // once.
  explicit MonospaceLayout(const PaneModel& model) : model_(model) {}
  double XOf(TextPosition position) const override { return static_cast<double>(position.Column); }
  std::ptrdiff_t ColumnAt(std::ptrdiff_t line, double x) const override {
    // Rounds to the nearest column, then clamps to the line: x = 9 on "gamma" gives 5. This is
    // what puts the caret at the end of a shorter line when it moves up or down.
    return std::min(static_cast<std::ptrdiff_t>(x + 0.5), model_.LineLength(line));
  }
  std::ptrdiff_t NextColumn(std::ptrdiff_t line, std::ptrdiff_t column, bool word) const override {
    return ColumnAfter(model_.Line(line), column, word);
  }
  std::ptrdiff_t PreviousColumn(std::ptrdiff_t line, std::ptrdiff_t column,
                                bool word) const override {
    return ColumnBefore(model_.Line(line), column, word);
  }
  std::ptrdiff_t PageLines() const override { return 3; }

 private:
  const PaneModel& model_;
};

class PaneModelTest : public testing::Test {
 protected:
  // Lines "alpha beta", bold "" , "Счет – 2", "gamma", "x", "long line here".
  void SetUp() override {
    // The third line is Windows-1251 bytes, which are not valid UTF-8; the model has to turn them
    // into the Cyrillic text that the tests expect.
    for (const char* line : {"alpha beta", "", "\xd1\xf7\xe5\xf2 \x96 2", "gamma", "x",
                             "long line here"}) {
      if (std::string(line).empty()) model_.SetStyle(TextStyle::Bold);
      model_.AddLine(line);
      model_.SetStyle(TextStyle::Plain);
    }
  }

  PaneModel model_;
  // Declared after model_, because members are built in this order and the layout binds to the
  // model.
  MonospaceLayout layout_{model_};
};

TEST_F(PaneModelTest, HoldsLinesWithTheirStylesAndPutsTheCaretAfterTheLast) {
  EXPECT_EQ(model_.LineCount(), 6);
  EXPECT_EQ(model_.Line(2), u"Счет – 2");
  EXPECT_TRUE(model_.IsBold(1));
  EXPECT_FALSE(model_.IsBold(0));
  EXPECT_EQ(model_.Line(6), u"");  // the empty line after the last break
  // The end of the text is column 0 of line LineCount(), not the last column of the last line.
  EXPECT_EQ(model_.Caret(), (TextPosition{6, 0}));
  EXPECT_FALSE(model_.HasSelection());
}

TEST_F(PaneModelTest, CharactersThatWouldBreakTheLineStayInIt) {
  // The literal is split before "d" because a hex escape takes in all hex digits that follow, and
  // d is one. The three-byte sequences are U+2028 and U+2029, each replaced by a single U+FFFD.
  model_.AddLine("a\rb\nc\xe2\x80\xa8" "d\xe2\x80\xa9");
  EXPECT_EQ(model_.Line(6), u"a\uFFFDb\uFFFDc\uFFFDd\uFFFD");
  EXPECT_EQ(model_.LineCount(), 7);
}

// Lines that keep coming while the user reads: the caret follows them only from the end.
TEST_F(PaneModelTest, CaretFollowsAddedLinesOnlyFromTheEnd) {
  model_.AddLine("more");
  EXPECT_EQ(model_.Caret(), (TextPosition{7, 0}));
  EXPECT_TRUE(model_.CaretAtEnd());

  model_.Select({2, 0}, {2, 4});
  model_.AddLine("and more");
  EXPECT_EQ(model_.Anchor(), (TextPosition{2, 0}));
  EXPECT_EQ(model_.Caret(), (TextPosition{2, 4}));
  EXPECT_EQ(model_.SelectedText(), u"Счет");

  // A caret without a selection, but not at the end, has to stay put too.
  model_.Select({3, 1}, {3, 1});
  model_.AddLine("still more");
  EXPECT_EQ(model_.Caret(), (TextPosition{3, 1}));

  // A selection that ends at the end is still a selection: it stays.
  model_.Select({8, 0}, {model_.LineCount(), 0});
  // Nine lines are held before this call, so the selection's caret {9, 0} is the end of the text.
  // Following the new line would move it to {10, 0} and add "last" to the selection.
  model_.AddLine("last");
  EXPECT_EQ(model_.Caret(), (TextPosition{9, 0}));
  EXPECT_EQ(model_.SelectedText(), u"still more\n");
}

TEST(PaneModelStorage, LinesKeepTheirTextPastMegabytesAndLinesLongerThanThat) {
  PaneModel model;
  // Lines of 1000 distinct characters past the first chunks' size, with one line of 3 million
  // characters and empty lines in between.
  const auto lineOf = [](int number) { return std::string(1000, static_cast<char>('a' + number % 26)); };
  const std::string huge(3'000'000, 'H');
  // Adds 2506 lines: 2500 numbered ones, the huge one after number 1100, and an empty one after
  // each of 0, 500, 1000, 1500 and 2000. The check below must step over the extras at the same
  // places.
  for (int number = 0; number < 2500; ++number) {
    model.AddLine(lineOf(number));
    if (number == 1100) model.AddLine(huge);
    if (number % 500 == 0) model.AddLine("");
  }
  // Runs ahead of `number` by the extra lines met so far, and so ends equal to LineCount().
  std::ptrdiff_t line = 0;
  for (int number = 0; number < 2500; ++number, ++line) {
    const std::u16string expected(1000, static_cast<char16_t>(u'a' + number % 26));
    ASSERT_EQ(model.Line(line), expected) << "line " << line;
    if (number == 1100) {
      ASSERT_EQ(model.Line(++line).size(), huge.size());
    }
    if (number % 500 == 0) {
      ASSERT_EQ(model.Line(++line), u"");
    }
  }
  EXPECT_EQ(line, model.LineCount());
  // Across the end of the first chunk (about 1048 lines of 1000): lines 1004 to 1103 hold the
  // numbers 1001 to 1100.
  const auto charOf = [](std::ptrdiff_t at) { return static_cast<char16_t>(u'a' + (at - 3) % 26); };
  std::u16string expected(2, charOf(1040));
  for (std::ptrdiff_t at = 1041; at < 1060; ++at) expected += u"\n" + std::u16string(1000, charOf(at));
  expected += u"\n" + std::u16string(2, charOf(1060));
  model.Select({1040, 998}, {1060, 2});
  EXPECT_EQ(model.SelectedText(), expected);
}

TEST_F(PaneModelTest, ClearEmptiesAndKeepsTheStyle) {
  model_.SetStyle(TextStyle::Bold);
  model_.Clear();
  EXPECT_EQ(model_.LineCount(), 0);
  EXPECT_EQ(model_.Caret(), (TextPosition{0, 0}));
  // No style is set after Clear, so a bold line here shows that the earlier SetStyle still holds.
  model_.AddLine("after");
  EXPECT_TRUE(model_.IsBold(0));
}

struct SelectionCase {
  const char* Name;
  TextPosition Anchor;
  TextPosition Caret;
  std::u16string Copied;
};

// Takes the six lines from the fixture and the case from the parameter interface, so SetUp runs
// afresh for each case.
class SelectedTextTest : public PaneModelTest,
                         public testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectedTextTest, CopiesPlainTextWithBreaks) {
  model_.Select(GetParam().Anchor, GetParam().Caret);
  EXPECT_EQ(model_.SelectedText(), GetParam().Copied);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, SelectedTextTest,
    testing::Values(SelectionCase{"Nothing", {0, 3}, {0, 3}, u""},
                    SelectionCase{"WithinALine", {0, 6}, {0, 10}, u"beta"},
                    SelectionCase{"Backwards", {2, 4}, {0, 6}, u"beta\n\nСчет"},
                    SelectionCase{"PastTheEndTakesTheBreak", {3, 0}, {4, 0}, u"gamma\n"},
                    SelectionCase{"Everything", {0, 0}, {6, 0},
                                  u"alpha beta\n\nСчет – 2\ngamma\nx\nlong line here\n"},
                    SelectionCase{"ClampedIntoTheText", {5, 5}, {9, 9}, u"line here\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaneModelTest, SelectAllLineAndWord) {
  model_.SelectAll();
  EXPECT_EQ(model_.SelectionStart(), (TextPosition{0, 0}));
  EXPECT_EQ(model_.SelectionEnd(), (TextPosition{6, 0}));
  model_.SelectLine(3);
  EXPECT_EQ(model_.SelectedText(), u"gamma\n");
  model_.SelectWordAt({2, 1});
  EXPECT_EQ(model_.SelectedText(), u"Счет");
  // Column 5 is the blank between the two words, which is selected by itself. Column 10 below is
  // past the last character, where there is nothing to take.
  model_.SelectWordAt({0, 5});
  EXPECT_EQ(model_.SelectedText(), u" ");
  model_.SelectWordAt({0, 10});
  EXPECT_FALSE(model_.HasSelection());
}

struct MotionCase {
  const char* Name;
  TextPosition Start;
  std::vector<CaretMotion> Motions;
  // When false, the anchor moves along with the caret; when true, it stays at Start.
  bool Extend;
  TextPosition Caret;
  TextPosition Anchor;
};

class MoveCaretTest : public PaneModelTest, public testing::WithParamInterface<MotionCase> {};

TEST_P(MoveCaretTest, MovesAsATextControlDoes) {
  model_.Select(GetParam().Start, GetParam().Start);
  // All motions of a case run on one model, so what one motion leaves behind, such as the column
  // wanted by line moves, reaches the next.
  for (const CaretMotion motion : GetParam().Motions) model_.MoveCaret(motion, GetParam().Extend, layout_);
  EXPECT_EQ(model_.Caret(), GetParam().Caret);
  EXPECT_EQ(model_.Anchor(), GetParam().Anchor);
}

using M = CaretMotion;
INSTANTIATE_TEST_SUITE_P(
    Motions, MoveCaretTest,
    testing::Values(
        MotionCase{"NextCharWrapsToTheNextLine", {0, 10}, {M::NextChar}, false, {1, 0}, {1, 0}},
        MotionCase{"PreviousCharWrapsBack", {2, 0}, {M::PreviousChar}, false, {1, 0}, {1, 0}},
        MotionCase{"NothingBeforeTheStart", {0, 0}, {M::PreviousChar, M::PreviousWord}, false,
                   {0, 0}, {0, 0}},
        MotionCase{"NothingAfterTheEnd", {6, 0}, {M::NextChar, M::NextLine}, false, {6, 0}, {6, 0}},
        MotionCase{"NextWordGoesToTheStartOfTheNext", {0, 1}, {M::NextWord}, false, {0, 6}, {0, 6}},
        MotionCase{"PreviousWordSkipsBlanks", {2, 7}, {M::PreviousWord, M::PreviousWord}, false,
                   {2, 0}, {2, 0}},
        MotionCase{"DownKeepsTheColumnAcrossAShortLine", {5, 9}, {M::PreviousLine, M::PreviousLine},
                   false, {3, 5}, {3, 5}},
        MotionCase{"DownThenUpComesBack", {0, 8}, {M::NextLine, M::PreviousLine}, false, {0, 8},
                   {0, 8}},
        MotionCase{"PageDownMovesAPage", {0, 2}, {M::NextPage}, false, {3, 2}, {3, 2}},
        MotionCase{"PageDownStopsAtTheEnd", {4, 0}, {M::NextPage}, false, {6, 0}, {6, 0}},
        MotionCase{"HomeAndEnd", {3, 2}, {M::EndOfLine}, false, {3, 5}, {3, 5}},
        MotionCase{"EndOfText", {1, 0}, {M::EndOfText}, false, {6, 0}, {6, 0}},
        MotionCase{"ShiftExtends", {0, 0}, {M::NextWord, M::NextLine}, true, {1, 0}, {0, 0}},
        MotionCase{"ShiftStartOfText", {3, 2}, {M::StartOfText}, true, {0, 0}, {3, 2}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaneModelTest, ArrowsWithoutShiftCollapseTheSelectionToItsEdge) {
  model_.Select({0, 2}, {0, 8});
  // The caret is at 8, yet the step goes to the selection's start at 2, not to 7 or 1.
  model_.MoveCaret(M::PreviousChar, false, layout_);
  EXPECT_EQ(model_.Caret(), (TextPosition{0, 2}));
  EXPECT_FALSE(model_.HasSelection());
  model_.Select({0, 8}, {0, 2});
  // This selection runs backwards, so the edge reached is the anchor's column 8; a step from the
  // caret would give 3.
  model_.MoveCaret(M::NextChar, false, layout_);
  EXPECT_EQ(model_.Caret(), (TextPosition{0, 8}));
}

TEST_F(PaneModelTest, PageKeysTellTheViewHowFarToScroll) {
  model_.Select({0, 0}, {0, 0});
  // The result is a signed count of lines, here the layout's page of 3. A move by one line gives
  // 0.
  EXPECT_EQ(model_.MoveCaret(M::NextPage, false, layout_), 3);
  EXPECT_EQ(model_.MoveCaret(M::PreviousPage, false, layout_), -3);
  EXPECT_EQ(model_.MoveCaret(M::NextLine, false, layout_), 0);
}

TEST(ColumnSteps, NeverSplitASurrogatePair) {
  // The emoji fills units 1 and 2, so "b" is at 3 and the line's length is 4; a step from the end
  // stays there.
  const std::u16string line = u"a🙂b";
  EXPECT_EQ(ColumnAfter(line, 1, false), 3);
  EXPECT_EQ(ColumnBefore(line, 3, false), 1);
  EXPECT_EQ(ColumnAfter(line, 4, false), 4);
}

TEST(ColumnSteps, WordsOfAnyScript) {
  // A word step passes one run of letters, digits and underscores, or of punctuation, plus the
  // blanks after it. No blank follows "«", so that step covers a single unit, from 8 to 9.
  const std::u16string line = u"Шаг 1 – «Input» x_y";
  EXPECT_EQ(ColumnAfter(line, 0, true), 4);    // past "Шаг "
  EXPECT_EQ(ColumnAfter(line, 4, true), 6);    // past "1 "
  EXPECT_EQ(ColumnAfter(line, 6, true), 8);    // past "– "
  EXPECT_EQ(ColumnAfter(line, 8, true), 9);    // past "«"
  EXPECT_EQ(ColumnBefore(line, 19, true), 16);  // back to "x_y"
  EXPECT_EQ(ColumnBefore(line, 4, true), 0);
}

// With the second argument true, Left and Right go by words, and Home and End go to the ends of
// the text; Up still moves by one line.
TEST(MotionOfKey, FollowsWindowsTextControls) {
  EXPECT_EQ(MotionOfKey(CaretKey::Left, false), CaretMotion::PreviousChar);
  EXPECT_EQ(MotionOfKey(CaretKey::Left, true), CaretMotion::PreviousWord);
  EXPECT_EQ(MotionOfKey(CaretKey::Right, true), CaretMotion::NextWord);
  EXPECT_EQ(MotionOfKey(CaretKey::Home, false), CaretMotion::StartOfLine);
  EXPECT_EQ(MotionOfKey(CaretKey::Home, true), CaretMotion::StartOfText);
  EXPECT_EQ(MotionOfKey(CaretKey::End, true), CaretMotion::EndOfText);
  EXPECT_EQ(MotionOfKey(CaretKey::PageDown, false), CaretMotion::NextPage);
  EXPECT_EQ(MotionOfKey(CaretKey::Up, true), CaretMotion::PreviousLine);
}

}  // namespace
}  // namespace korvane
