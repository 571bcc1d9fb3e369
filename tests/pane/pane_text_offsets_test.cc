// The pane's text as a screen reader reads it: offsets over the lines and their breaks, and the
// characters, words, lines, runs of one weight and whole text it moves by.
#include "pane/pane_text_offsets.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {

void PrintTo(const OffsetSpan& span, std::ostream* out) {
  *out << "[" << span.Begin << ", " << span.End << ")";
}

namespace {

// "alpha beta\n" [0, 11), bold "Файл 1\n" [11, 18), bold "\n" [18, 19), "x 😀\n" [19, 24) with
// the emoji's surrogate pair at [21, 23).
constexpr char16_t kWhole[] = u"alpha beta\nФайл 1\n\nx \U0001F600\n";

class PaneTextOffsetsTest : public testing::Test {
 protected:
  void SetUp() override {
    model_.AddLine("alpha beta");
    model_.SetStyle(TextStyle::Bold);
    model_.AddLine("\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb 1");
    model_.AddLine("");
    model_.SetStyle(TextStyle::Plain);
    model_.AddLine("x \xf0\x9f\x98\x80");
  }

  PaneModel model_;
  PaneTextOffsets text_{model_};
};

TEST_F(PaneTextOffsetsTest, ReadsTheLinesWithTheirBreaks) {
  EXPECT_EQ(text_.Length(), 24);
  EXPECT_EQ(text_.Text({0, text_.Length()}), kWhole);
  EXPECT_EQ(text_.Text({-5, 100}), kWhole);
  EXPECT_EQ(text_.Text({12, 20}), u"айл 1\n\nx");
  EXPECT_EQ(text_.Text({20, 12}), u"");

  struct Case {
    std::ptrdiff_t offset;
    TextPosition position;
  };
  const Case cases[] = {
      {0, {0, 0}},  {10, {0, 10}}, {11, {1, 0}}, {18, {2, 0}},
      {19, {3, 0}}, {24, {4, 0}},  {-1, {0, 0}}, {99, {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(text_.PositionOf(c.offset), c.position);
    EXPECT_EQ(text_.OffsetOf(c.position), text_.Clamped(c.offset));
  }
  // Past the last line, as a view's last drawn line can be: the end of the text.
  EXPECT_EQ(text_.LineStart(5), 24);
  // The caret after a run stands at the very end of the text.
  EXPECT_EQ(text_.OffsetOf(model_.Caret()), 24);
}

TEST_F(PaneTextOffsetsTest, FindsTheUnitThatHoldsAnOffset) {
  struct Case {
    std::ptrdiff_t offset;
    TextUnit unit;
    OffsetSpan unitSpan;
  };
  const Case cases[] = {
      {0, TextUnit::Character, {0, 1}},
      {10, TextUnit::Character, {10, 11}},  // a line break is a character
      {21, TextUnit::Character, {21, 23}},  // never half a surrogate pair
      {22, TextUnit::Character, {21, 23}},
      {24, TextUnit::Character, {24, 24}},  // the end, where no character is
      {3, TextUnit::Word, {0, 6}},          // a word with the blanks after it
      {10, TextUnit::Word, {6, 11}},        // the last word takes the line break
      {12, TextUnit::Word, {11, 16}},
      {16, TextUnit::Word, {16, 18}},
      {18, TextUnit::Word, {18, 19}},  // an empty line is its break alone
      {22, TextUnit::Word, {21, 24}},
      {14, TextUnit::Line, {11, 18}},
      {17, TextUnit::Line, {11, 18}},
      {24, TextUnit::Line, {24, 24}},
      {0, TextUnit::Format, {0, 11}},
      {12, TextUnit::Format, {11, 19}},  // both bold lines
      {20, TextUnit::Format, {19, 24}},
      {5, TextUnit::Document, {0, 24}},
      {24, TextUnit::Document, {0, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " unit " << static_cast<int>(c.unit));
    EXPECT_EQ(text_.Enclosing(c.offset, c.unit), c.unitSpan);
  }
}

TEST_F(PaneTextOffsetsTest, MovesRangesByUnits) {
  struct Case {
    const char* what;
    OffsetSpan from;
    TextUnit unit;
    std::ptrdiff_t count;
    OffsetSpan to;
    std::ptrdiff_t moved;
  };
  const Case cases[] = {
      {"the whole text to a line by number", {0, 24}, TextUnit::Line, 2, {18, 19}, 2},
      {"to the last line", {0, 24}, TextUnit::Line, 3, {19, 24}, 3},
      {"never onto the empty end", {0, 24}, TextUnit::Line, 10, {19, 24}, 3},
      {"back from inside a word", {12, 14}, TextUnit::Word, -1, {6, 11}, -1},
      {"words across a break", {6, 8}, TextUnit::Word, 2, {16, 18}, 2},
      {"an empty range stays empty", {24, 24}, TextUnit::Line, -1, {19, 19}, -1},
      {"over a surrogate pair at once", {20, 20}, TextUnit::Character, 2, {23, 23}, 2},
      {"not before the start", {0, 0}, TextUnit::Character, -1, {0, 0}, 0},
      {"no count, no move", {12, 14}, TextUnit::Line, 0, {12, 14}, 0},
      {"a cleared pane's old range clamps", {30, 40}, TextUnit::Character, 1, {24, 24}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OffsetSpan span = c.from;
    EXPECT_EQ(text_.MoveRange(span, c.unit, c.count), c.moved);
    EXPECT_EQ(span, c.to);
  }
}

TEST_F(PaneTextOffsetsTest, TellsTheWeightOfARange) {
  struct Case {
    OffsetSpan span;
    std::optional<bool> bold;
  };
  const Case cases[] = {
      {{11, 18}, true}, {{0, 11}, false},  {{5, 12}, std::nullopt}, {{17, 19}, true},
      {{18, 18}, true}, {{24, 24}, false}, {{0, 24}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.span.Begin << ".." << c.span.End);
    EXPECT_EQ(text_.BoldOf(c.span), c.bold);
  }
}

TEST_F(PaneTextOffsetsTest, FollowsTheModelAcrossAClear) {
  model_.Clear();
  model_.AddLine("a much longer first line");
  model_.AddLine("b");
  EXPECT_EQ(text_.Text({0, 100}), u"a much longer first line\nb\n");
  EXPECT_EQ(text_.PositionOf(26), (TextPosition{1, 1}));
  EXPECT_EQ(text_.Enclosing(25, TextUnit::Line), (OffsetSpan{25, 27}));
}

}  // namespace
}  // namespace korvane
