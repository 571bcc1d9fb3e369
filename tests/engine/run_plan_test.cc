// The walk over a block list: where it lands, and which blocks it skips or tries twice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/run_plan.h"
#include "tests/support/case_name.h"

namespace korvane {
namespace {

struct WalkCase {
  const char* name;
  std::vector<IdRun> runs;
  std::vector<std::size_t> landings;
};

const WalkCase kWalkCases[] = {
    {"NoBlocks", {}, {}},
    {"DistinctIds", {{"1", 1}, {"2", 3}, {"3", 1}}, {0, 1, 2}},
    // Id 1 has two lines in all: from its first block the walk steps two lines on, over block 2,
    // onto the second block of id 1, which is tried again.
    {"IdUsedTwiceSkipsWhatLiesBetween", {{"1", 1}, {"2", 1}, {"1", 1}}, {0, 2}},
    {"IdUsedTwiceTriesItTwice", {{"2", 1}, {"1", 1}, {"2", 1}, {"1", 1}}, {0, 2}},
    {"EmptyBlocksAreNeverLandedOn", {{"1", 2}, {"2", 0}, {"3", 1}}, {0, 2}},
    {"NextBlockOfTheSameIdIsPartOfTheSameAttempt", {{"1", 1}, {"1", 2}, {"2", 1}}, {0, 2}},
};

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, LandsWhereTheIdsLineCountsLeadIt) {
  EXPECT_EQ(WalkAttempts(GetParam().runs), GetParam().landings);
}

INSTANTIATE_TEST_SUITE_P(Cases, Walk, ::testing::ValuesIn(kWalkCases), test::CaseName());

}  // namespace
}  // namespace korvane
