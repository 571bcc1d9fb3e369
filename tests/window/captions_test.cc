// The title a run shows while it goes on, in each language, with the counts grouped and the
// Russian noun in the form its count asks for.
#include "window/captions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvane {
namespace {

struct TitleCase {
  const char* Language;
  std::int64_t Done;
  std::int64_t Total;
  const char* Title;
};

class RunProgressTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(RunProgressTitleTest, NamesTheFilesDoneOfTheTotal) {
  EXPECT_EQ(RunProgressTitle(GetParam().Language, GetParam().Done, GetParam().Total),
            GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, RunProgressTitleTest,
    testing::Values(TitleCase{"EN", 1234, 5000, "Korvane by Quenlow — 1,234 of 5,000 files"},
                    TitleCase{"EN", 0, 1, "Korvane by Quenlow — 0 of 1 file"},
                    TitleCase{"RU", 1234, 5000,
                              "Korvane by Quenlow — 1\u00a0234 из 5\u00a0000 файлов"},
                    TitleCase{"RU", 0, 1, "Korvane by Quenlow — 0 из 1 файла"},
                    TitleCase{"RU", 3, 21, "Korvane by Quenlow — 3 из 21 файла"},
                    TitleCase{"RU", 3, 11, "Korvane by Quenlow — 3 из 11 файлов"},
                    TitleCase{"RU", 3, 4, "Korvane by Quenlow — 3 из 4 файлов"},
                    TitleCase{"de", 3, 4, ""}));

}  // namespace
}  // namespace korvane
