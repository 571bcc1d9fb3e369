// The literal model's matching: marking blocks in a loaded file, building the output file from
// the marks, and collecting and counting a block's entries as the literal walk does.
#include "tests/engine/reference/literal_matching.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane::reference {
namespace {

using test::ReadBytes;
using test::TempFolder;

// The expected markers also carry the expected return value, so there is no separate field for it.
struct MatchCase {
  const char* name;
  LineList file;
  LineList block;
  MarkerList markers;  // after the attempt, with the block's id "7"
};

// GoogleTest finds this overload through the argument's namespace and prints the case name when a
// test fails, instead of the raw bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.name; }

const MatchCase kMatchCases[] = {
    {"FirstOccurrenceOnly", {"a", "b", "x", "a", "b"}, {"a", "b"}, {"7", "7", "0", "0", "0"}},
    {"AtTheLastLine", {"x", "a", "b"}, {"a", "b"}, {"0", "7", "7"}},
    {"WholeFile", {"a", "b"}, {"a", "b"}, {"7", "7"}},
    {"RetriesAfterAPartialMatch", {"a", "a", "b"}, {"a", "b"}, {"0", "7", "7"}},
    {"BlockLongerThanFile", {"a"}, {"a", "b"}, {"0"}},
    {"EmptyFile", {}, {"a"}, {}},
    {"BlockCutOffAtTheEnd", {"x", "a"}, {"a", "b"}, {"0", "0"}},
    {"TrailingBlankDiffers", {"a "}, {"a"}, {"0"}},
    {"LetterCaseDiffers", {"A"}, {"a"}, {"0"}},
};

class MatchBlockTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchBlockTable, MarksTheFirstOccurrence) {
  MarkerList markers = MakeMarkerList(GetParam().file);
  const bool found = MatchBlock(GetParam().file, markers, GetParam().block, "7");
  // A found block always changes a mark, because the id "7" differs from the unmarked text and no
  // block in the table is empty. Markers equal to a new list therefore mean that false is
  // expected.
  EXPECT_EQ(found, GetParam().markers != MakeMarkerList(GetParam().file));
  EXPECT_EQ(markers, GetParam().markers);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchBlockTable, ::testing::ValuesIn(kMatchCases),
                         test::CaseName());

// Blocks are looked for in the lines as loaded; marks left by an earlier block do not hide them.
TEST(MatchBlock, FindsLinesAnEarlierBlockMarked) {
  const LineList file = {"a", "b", "c"};
  MarkerList markers = {"1", "1", "0"};
  EXPECT_TRUE(MatchBlock(file, markers, {"b", "c"}, "2"));
  EXPECT_EQ(markers, (MarkerList{"1", "2", "2"}));
}

// `markers` and `occurrences` both have one entry per line of `file`. Line numbers in
// `occurrences` count from 0.
struct MatchEveryCase {
  const char* name;
  LineList file;
  LineList block;
  MarkerList markers;  // after the attempt, with the block's id "7"
  OccurrenceList occurrences;
};

void PrintTo(const MatchEveryCase& c, std::ostream* out) { *out << c.name; }

// Before the attempt every occurrence entry is -1, which shows the lines it leaves alone.
const MatchEveryCase kMatchEveryCases[] = {
    {"EveryOccurrence", {"a", "x", "a"}, {"a"}, {"7", "0", "7"}, {0, -1, 2}},
    {"AdjacentOccurrencesAreTold", {"a", "b", "a", "b"}, {"a", "b"}, {"7", "7", "7", "7"},
     {0, 0, 2, 2}},
    {"OverlapsAreSkippedFromTheTop", {"a", "a", "a"}, {"a", "a"}, {"7", "7", "0"}, {0, 0, -1}},
    {"NoOccurrence", {"x"}, {"a"}, {"0"}, {-1}},
};

class MatchEveryBlockTable : public ::testing::TestWithParam<MatchEveryCase> {};

TEST_P(MatchEveryBlockTable, MarksEveryOccurrenceWithItsFirstLine) {
  const MatchEveryCase& c = GetParam();
  MarkerList markers = MakeMarkerList(c.file);
  OccurrenceList occurrences(c.file.size(), -1);
  const int found = MatchEveryBlock(c.file, markers, occurrences, c.block, "7");
  // Places never overlap, so the marked lines divided by the block's length give the number of
  // places: four "7" marks and a block of 2 lines make 2. This needs a block that is not empty.
  EXPECT_EQ(found, std::count(c.markers.begin(), c.markers.end(), "7") /
                       static_cast<std::ptrdiff_t>(c.block.size()));
  EXPECT_EQ(markers, c.markers);
  EXPECT_EQ(occurrences, c.occurrences);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchEveryBlockTable, ::testing::ValuesIn(kMatchEveryCases),
                         test::CaseName());

// Each occurrence gets its replacement at the first line it still marks: "1" at lines 1-2 and
// 3-4, "2" (b a) takes lines 2-3 over, and each "1" keeps one line.
TEST(WriteOutputFile, ReplacesEachOccurrenceOnceWhenTold) {
  const LineList file = {"a", "b", "a", "b"};
  MarkerList markers = MakeMarkerList(file);
  OccurrenceList occurrences(file.size(), 0);
  // The order of these two calls sets the outcome. The first leaves markers 1 1 1 1 with
  // occurrences 0 0 2 2; the second turns them into 1 2 2 1 with 0 1 1 2.
  ASSERT_EQ(MatchEveryBlock(file, markers, occurrences, {"a", "b"}, "1"), 2);
  ASSERT_EQ(MatchEveryBlock(file, markers, occurrences, {"b", "a"}, "2"), 1);
  const BlockList replacements{{"R1", "R2a", "R2b"}, {"1", "2", "2"}};
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  EXPECT_TRUE(WriteOutputFile(path, file, markers, replacements, &occurrences));
  EXPECT_EQ(ReadBytes(path), "R1\r\nR2a\r\nR2b\r\nR1\r\n");
  EXPECT_TRUE(WriteOutputFile(path, file, markers, replacements));
  EXPECT_EQ(ReadBytes(path), "R1\r\nR2a\r\nR2b\r\n");
}

// An empty list has no marked entry and gives false. "00" counts as a mark because entries are
// compared as text, not as numbers.
TEST(AnyMarkerSet, IsTrueWhenSomeEntryIsNotExactlyTheUnmarkedText) {
  EXPECT_FALSE(AnyMarkerSet({}));
  EXPECT_FALSE(AnyMarkerSet({"0", "0"}));
  EXPECT_TRUE(AnyMarkerSet({"0", "x"}));
  EXPECT_TRUE(AnyMarkerSet({"00"}));
}

// An `output` of "" and one of nullopt are different results: the first is a file written with no
// lines in it, the second means that no file was written.
struct OutputCase {
  const char* name;
  LineList file;
  std::vector<std::pair<std::string, LineList>> found;  // id and lines, matched in this order
  BlockList replacements;
  std::optional<std::string> output;  // the file written; nullopt when none may be
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

// Id "1" has one replacement line and id "2" has two, so the cases can tell a block that shrinks
// from one that grows.
const BlockList kReplacements{{"R1", "R2a", "R2b"}, {"1", "2", "2"}};
const LineList kSevenLines = {"L1", "L2", "L3", "L4", "L5", "L6", "L7"};

// Expected texts end each line in CR LF, whatever the input had, since the loaded lines carry no
// breaks. In BlockInsideALaterBlockVanishes, "1" marks L3 and L4, then "2" marks L2 to L5; no "1"
// is left, so R1 is not written. In IdZeroBesideAnotherBlock the mark of "1" causes the file to be
// written, while "a" still counts as unmarked and is kept instead of becoming Z.
const OutputCase kOutputCases[] = {
    {"ReplacesTheFoundLines",
     {"x", "a", "b", "y"},
     {{"1", {"a", "b"}}},
     kReplacements,
     "x\r\nR1\r\ny\r\n"},
    {"SecondOccurrenceStays", {"a", "x", "a"}, {{"1", {"a"}}}, kReplacements, "R1\r\nx\r\na\r\n"},
    {"ReplacementMayBeLonger", {"a"}, {{"2", {"a"}}}, kReplacements, "R2a\r\nR2b\r\n"},
    {"ReplacementMayBeShorter", {"a", "b", "c"}, {{"1", {"a", "b", "c"}}}, kReplacements, "R1\r\n"},
    // Lines 3-5 go to "1", then "2" takes lines 5-6 over: "1" keeps lines 3-4.
    {"LaterBlockOverwritesTheOverlap",
     kSevenLines,
     {{"1", {"L3", "L4", "L5"}}, {"2", {"L5", "L6"}}},
     kReplacements,
     "L1\r\nL2\r\nR1\r\nR2a\r\nR2b\r\nL7\r\n"},
    {"BlockInsideALaterBlockVanishes",
     kSevenLines,
     {{"1", {"L3", "L4"}}, {"2", {"L2", "L3", "L4", "L5"}}},
     kReplacements,
     "L1\r\nR2a\r\nR2b\r\nL6\r\nL7\r\n"},
    {"IdWithoutReplacementRemovesTheLines",
     {"x", "a", "b", "y"},
     {{"9", {"a", "b"}}},
     kReplacements,
     "x\r\ny\r\n"},
    {"IdUsedTwiceInReplacementsGivesBothBlocks",
     {"a"},
     {{"1", {"a"}}},
     {{"A", "B", "C"}, {"1", "2", "1"}},
     "A\r\nC\r\n"},
    {"EveryLineRemoved", {"a"}, {{"9", {"a"}}}, kReplacements, ""},
    // "0" is also the unmarked text, so a block of that id leaves no mark.
    {"IdZeroKeepsItsLinesAndWritesNothing",
     {"a", "b"},
     {{"0", {"a"}}},
     {{"Z"}, {"0"}},
     std::nullopt},
    {"IdZeroBesideAnotherBlock",
     {"a", "b"},
     {{"0", {"a"}}, {"1", {"b"}}},
     {{"Z", "R1"}, {"0", "1"}},
     "a\r\nR1\r\n"},
    {"NothingFoundWritesNothing", {"a"}, {}, kReplacements, std::nullopt},
    {"EmptyFileWritesNothing", {}, {}, kReplacements, std::nullopt},
};

class WriteOutputFileTable : public ::testing::TestWithParam<OutputCase> {};

TEST_P(WriteOutputFileTable, BuildsTheOutput) {
  const OutputCase& c = GetParam();
  MarkerList markers = MakeMarkerList(c.file);
  for (const auto& [id, lines] : c.found) {
    // Each listed block has to be found, or the marks would not be the ones the expected output
    // was worked out from. Id "0" passes too, since MatchBlock returns true even when the mark it
    // writes equals the unmarked text.
    ASSERT_TRUE(MatchBlock(c.file, markers, lines, id)) << "block " << id;
  }
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  // The return value and the file are checked separately. EveryLineRemoved wants true with an
  // empty file, while NothingFoundWritesNothing wants false with no file.
  EXPECT_EQ(WriteOutputFile(path, c.file, markers, c.replacements), c.output.has_value());
  EXPECT_EQ(ReadBytes(path), c.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteOutputFileTable, ::testing::ValuesIn(kOutputCases),
                         test::CaseName());

// Blocks "1", "2" and again "1", one line each, as LoadBlockList leaves them.
const BlockList kRepeatedId{{"a", "b", "c"}, {"1", "2", "1"}};

// `position` is the input; `id` and `lines` are what the call must leave in its two output
// arguments.
struct CollectCase {
  std::size_t position;
  std::string id;
  LineList lines;
};

// These cases have no name, so the position identifies a failing one.
void PrintTo(const CollectCase& c, std::ostream* out) { *out << "position " << c.position; }

// The position only selects the id; collecting starts from the top of the list again. Positions 0
// and 2 both hold "1" and so give the same two lines in the same order.
const CollectCase kCollectCases[] = {
    {0, "1", {"a", "c"}},  // both blocks of id "1", first block first
    {1, "2", {"b"}},
    {2, "1", {"a", "c"}},
};

class CollectBlockLinesTable : public ::testing::TestWithParam<CollectCase> {};

TEST_P(CollectBlockLinesTable, TakesEveryEntryOfTheId) {
  // Both arguments start with old content to show that the call replaces it. If `lines` were not
  // cleared first, position 0 would give "stale", "a", "c".
  std::string id = "stale";
  LineList lines = {"stale"};
  CollectBlockLines(kRepeatedId, GetParam().position, id, lines);
  EXPECT_EQ(id, GetParam().id);
  EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectBlockLinesTable, ::testing::ValuesIn(kCollectCases));

TEST(CountEqual, CountsExactMatches) {
  EXPECT_EQ(CountEqual(kRepeatedId.Ids, "1"), 2);
  EXPECT_EQ(CountEqual(kRepeatedId.Ids, "2"), 1);
  EXPECT_EQ(CountEqual(kRepeatedId.Ids, "3"), 0);
  // A trailing blank or a leading zero makes a different id, so only the last of the three entries
  // counts.
  EXPECT_EQ(CountEqual({"1 ", "01", "1"}, "1"), 1);
  EXPECT_EQ(CountEqual({}, "1"), 0);
}

// EXPECT_EXIT runs the call in a child process and checks its exit code and its error output, so
// the stop does not end the test program. The DeathTest suffix makes GoogleTest run this suite
// before the ordinary ones.
TEST(CollectBlockLinesDeathTest, ListsOfDifferentLengthStop) {
  // Two lines but one id. Position 0 is valid for the ids, so the difference in length is the only
  // reason to stop.
  const BlockList broken{{"a", "b"}, {"1"}};
  std::string id;
  LineList lines;
  EXPECT_EXIT(CollectBlockLines(broken, 0, id, lines), ::testing::ExitedWithCode(1),
              "^Input to be replaced value and class arrayes have different length\n$");
}

}  // namespace
}  // namespace korvane::reference
