// Reading block list files into BlockLists, and walking a BlockList block by block.
#include "engine/block_list.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "tests/engine/case_name.h"
#include "tests/engine/expect_throw_msg.h"
#include "tests/engine/workspace_fixture.h"

namespace korvane {
namespace {

using test::Crlf;
using test::TempFolder;

struct ReadCase {
  const char* name;
  std::string file;
  LineList lines;
  LineList ids;
  int blockCount;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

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
  BlockList blocks{{"stale"}, {"9"}};
  EXPECT_EQ(LoadBlockList(folder.Path("blocks.txt"), blocks), GetParam().blockCount);
  EXPECT_EQ(blocks.Lines, GetParam().lines);
  EXPECT_EQ(blocks.Ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadBlockListTable, ::testing::ValuesIn(kReadCases),
                         test::CaseName());

TEST(LoadBlockList, MissingFileFailsWithBothListsCleared) {
  TempFolder folder;
  const std::string path = folder.Path("Replacement.txt");
  BlockList blocks{{"stale"}, {"9"}};
  EXPECT_THROW_MSG(LoadBlockList(path, blocks), FileError,
                   "Cannot open file \"" + path + "\". No such file or directory");
  EXPECT_TRUE(blocks.Lines.empty());
  EXPECT_TRUE(blocks.Ids.empty());
}

}  // namespace
}  // namespace korvane
