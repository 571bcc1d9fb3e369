// Scanning block list files line by line, and reading them into BlockLists.
#include "engine/block_list.h"

#include "engine/block_list_scanner.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/expect_throw_msg.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using test::Crlf;
using test::TempFolder;

// What the scanner says of every line: its number, kind, the id of its block for the lines of a
// block, and "marker" for a marker line a block takes as its own.
std::string ScanTranscript(std::string_view bytes) {
  using Kind = BlockListScanner::LineKind;
  // The result holds one text line for each scanned line, so a single string comparison checks
  // numbers, kinds, ids and contents together, and a mismatch shows the whole scan.
  std::string transcript;
  BlockListScanner scanner(bytes);
  // Next refills the same line object on each pass and ends the loop by returning false; for empty
  // input that happens at once, which leaves the transcript empty.
  for (BlockListScanner::Line line; scanner.Next(line);) {
    transcript += std::to_string(line.Number) + " ";
    // Id() is read only for the three kinds that belong to a block; outside and stray-end lines
    // have no open block whose id could be printed.
    switch (line.Kind) {
      case Kind::Outside: transcript += "outside"; break;
      case Kind::StrayEnd: transcript += "stray-end"; break;
      case Kind::Begin: transcript += "begin " + scanner.Id(); break;
      case Kind::Content: transcript += "line " + scanner.Id(); break;
      // The id must still be readable on the line that closes the block, so the scanner may not
      // drop it before the next call.
      case Kind::End: transcript += "end " + scanner.Id(); break;
    }
    if (line.MarkerInBlock) transcript += " marker";
    // The brackets make blank lines and trailing spaces visible: an empty line prints as [].
    transcript += " [" + std::string(line.Text) + "]\n";
  }
  return transcript;
}

struct ScanCase {
  const char* name;
  // A std::string rather than a C string, because the input may hold a NUL byte in its middle.
  std::string bytes;
  std::string transcript;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of a dump of its bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// A block closes at the first line that contains UPDATE_END_ plus its id, so UPDATE_END_12 ends
// block 1 and the UPDATE_END_1 after it is stray. The NUL case passes its length, 15 bytes for the
// marker line and 3 for the next, since the string would otherwise stop at the NUL.
const ScanCase kScanCases[] = {
    {"Empty", "", ""},
    {"OneBlock", "x\r\nUPDATE_BEGIN_1\r\na\r\nUPDATE_END_1\r\n",
     "1 outside [x]\n2 begin 1 [UPDATE_BEGIN_1]\n3 line 1 [a]\n4 end 1 [UPDATE_END_1]\n"},
    {"StrayEndOutsideEveryBlock", "UPDATE_END_1\nUPDATE_BEGIN_2\nUPDATE_END_2\nUPDATE_END_2 x\n",
     "1 stray-end [UPDATE_END_1]\n2 begin 2 [UPDATE_BEGIN_2]\n3 end 2 [UPDATE_END_2]\n"
     "4 stray-end [UPDATE_END_2 x]\n"},
    {"MarkersThatDoNotCloseAreTheBlocksLines",
     "UPDATE_BEGIN_1\nUPDATE_BEGIN_2\nUPDATE_END_2\nUPDATE_END_12\nUPDATE_END_1\n",
     "1 begin 1 [UPDATE_BEGIN_1]\n2 line 1 marker [UPDATE_BEGIN_2]\n"
     "3 line 1 marker [UPDATE_END_2]\n"
     "4 end 1 [UPDATE_END_12]\n5 stray-end [UPDATE_END_1]\n"},
    {"NoEndMarker", "UPDATE_BEGIN_a_b\rx\r\r",
     "1 begin b [UPDATE_BEGIN_a_b]\n2 line b [x]\n3 line b []\n"},
    {"NulIsAnOrdinaryByte", std::string("UPDATE_BEGIN_1\n\0a\n", 18),
     "1 begin 1 [UPDATE_BEGIN_1]\n2 line 1 [" + std::string(1, '\0') + "a]\n"},
};

class BlockListScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BlockListScannerTable, SaysWhatEveryLineIs) {
  EXPECT_EQ(ScanTranscript(GetParam().bytes), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockListScannerTable, ::testing::ValuesIn(kScanCases),
                         test::CaseName());

// The lists lines and ids run in parallel, with one id for each content line. blockCount is
// separate because an empty block adds to neither list: blocks 3 (empty) and 4 (one line) give a
// count of 2 but a single entry.
struct ReadCase {
  const char* name;
  std::string file;
  LineList lines;
  LineList ids;
  int blockCount;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// The id is the last non-empty piece between underscores, so UPDATE_BEGIN_7_ gives 7 and a bare
// UPDATE_BEGIN gives BEGIN. For UPDATE_BEGIN_a_b it is b, and UPDATE_END_a_b stays content because
// it does not contain UPDATE_END_b.
const ReadCase kReadCases[] = {
    {"NoBeginMarker", Crlf({"a", "UPDATE_END_1", ""}), {}, {}, 0},
    {"BlankLineIsContent",
     Crlf({"UPDATE_BEGIN_1", "a", "", "b", "UPDATE_END_1"}),
     {"a", "", "b"},
     {"1", "1", "1"},
     1},
    {"OutsideLinesIgnored",
     Crlf({"before", "UPDATE_BEGIN_1", "a", "UPDATE_END_1", "", "between", "UPDATE_BEGIN_2", "b",
           "UPDATE_END_2", "after", "UPDATE_END_2"}),
     {"a", "b"},
     {"1", "2"},
     2},
    {"MarkersAnywhereInTheLine",
     Crlf({"-- UPDATE_BEGIN_4", "a", "x UPDATE_END_4 y", "b"}),
     {"a"},
     {"4"},
     1},
    {"MarkersAreCaseSensitive", Crlf({"update_begin_4", "a", "update_end_4"}), {}, {}, 0},
    {"IdIsLastUnderscoreWord",
     Crlf({"// UPDATE_BEGIN_17", "a", "UPDATE_END_17", "UPDATE_BEGIN_7_", "b", "UPDATE_END_7",
           "UPDATE_BEGIN", "c", "UPDATE_END_BEGIN"}),
     {"a", "b", "c"},
     {"17", "7", "BEGIN"},
     3},
    {"EndTestIsASubstringTest",
     Crlf({"UPDATE_BEGIN_1", "a", "UPDATE_END_12", "b"}),
     {"a"},
     {"1"},
     1},
    {"UnderscoreInsideTheId",
     Crlf({"UPDATE_BEGIN_a_b", "x", "UPDATE_END_a_b", "y", "UPDATE_END_b", "z"}),
     {"x", "UPDATE_END_a_b", "y"},
     {"b", "b", "b"},
     1},
    {"TrailingBlankBelongsToTheId",
     Crlf({"UPDATE_BEGIN_5 ", "a", "UPDATE_END_5", "b", "UPDATE_END_5 "}),
     {"a", "UPDATE_END_5", "b"},
     {"5 ", "5 ", "5 "},
     1},
    {"MarkersInsideAnOpenBlockAreContent",
     Crlf({"UPDATE_BEGIN_1", "UPDATE_BEGIN_2", "UPDATE_END_2", "a", "UPDATE_END_1"}),
     {"UPDATE_BEGIN_2", "UPDATE_END_2", "a"},
     {"1", "1", "1"},
     1},
    {"EmptyBlockIsCountedButLeavesNoEntry",
     Crlf({"UPDATE_BEGIN_3", "UPDATE_END_3", "UPDATE_BEGIN_4", "a", "UPDATE_END_4"}),
     {"a"},
     {"4"},
     2},
    {"MissingEndMarkerTakesTheRest",
     Crlf({"UPDATE_BEGIN_1", "a", "", "UPDATE_BEGIN_2", "b"}),
     {"a", "", "UPDATE_BEGIN_2", "b"},
     {"1", "1", "1", "1"},
     1},
    {"SameIdTwiceLeavesTwoRuns",
     Crlf({"UPDATE_BEGIN_1", "a", "UPDATE_END_1", "UPDATE_BEGIN_2", "b", "UPDATE_END_2",
           "UPDATE_BEGIN_1", "c", "UPDATE_END_1"}),
     {"a", "b", "c"},
     {"1", "2", "1"},
     3},
    {"LoneCrBreaks", "UPDATE_BEGIN_1\ra\rUPDATE_END_1\r", {"a"}, {"1"}, 1},
};

class LoadBlockListTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LoadBlockListTable, Reads) {
  TempFolder folder({{"blocks.txt", GetParam().file}});
  // Starting with an entry in each list shows that loading replaces old contents instead of
  // appending to them, even when the file yields no lines.
  BlockList blocks{{"stale"}, {"9"}};
  EXPECT_EQ(LoadBlockList(folder.Path("blocks.txt"), blocks), GetParam().blockCount);
  EXPECT_EQ(blocks.Lines, GetParam().lines);
  EXPECT_EQ(blocks.Ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadBlockListTable, ::testing::ValuesIn(kReadCases),
                         test::CaseName());

TEST(LoadBlockList, MissingFileFailsWithBothListsCleared) {
  TempFolder folder;
  // The folder is created without files, so opening this path must fail.
  const std::string path = folder.Path("Replacement.txt");
  BlockList blocks{{"stale"}, {"9"}};
  EXPECT_THROW_MSG(LoadBlockList(path, blocks), FileError,
                   "Cannot open file \"" + path + "\". No such file or directory");
  // The lists are checked after the throw: a caller that catches FileError must not find the stale
  // entries still there.
  EXPECT_TRUE(blocks.Lines.empty());
  EXPECT_TRUE(blocks.Ids.empty());
}

}  // namespace
}  // namespace korvane
