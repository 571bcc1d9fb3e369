// Delimited words, the range error on an empty text, and the fatal stops of broken preconditions.
#include "engine/words.h"

#include <gtest/gtest.h>

#include "engine/errors.h"
#include "engine/fatal_stop.h"
#include "tests/support/expect_throw_msg.h"

namespace korvane {
namespace {

struct CountCase {
  const char* text;
  const char* delimiters;
  int count;
};

void PrintTo(const CountCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" by \"" << c.delimiters << '"';
}

const CountCase kCountCases[] = {
    {"a__b", "_", 2},  {"__", "_", 0},    {"_a_", "_", 1},
    {"a b", "_", 1},   {"a", "_", 1},     {"UPDATE_BEGIN_12", "_", 3},
    {"a b,,c", " ,", 3}, {"lang=EN", "=", 2}, {"=", "=", 0},
};

class WordCountTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(WordCountTable, Counts) {
  EXPECT_EQ(WordCount(GetParam().text, GetParam().delimiters), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordCountTable, ::testing::ValuesIn(kCountCases));

struct ExtractCase {
  const char* text;
  const char* delimiters;
  int n;
  const char* word;
};

void PrintTo(const ExtractCase& c, std::ostream* out) {
  *out << "word " << c.n << " of \"" << c.text << "\" by \"" << c.delimiters << '"';
}

const ExtractCase kExtractCases[] = {
    {"UPDATE_BEGIN_12", "_", 0, "UPDATE"},  // 0 means the first word
    {"UPDATE_BEGIN_12", "_", 1, "UPDATE"},
    {"UPDATE_BEGIN_12", "_", 2, "BEGIN"},
    {"UPDATE_BEGIN_12", "_", 3, "12"},
    {"UPDATE_BEGIN_12", "_", 999, "12"},  // 999 means the last word, whatever the count
    {"UPDATE_BEGIN_7_", "_", 999, "7"},
    {"// UPDATE_BEGIN_5 ", "_", 999, "5 "},  // blanks belong to the word
    {"UPDATE_BEGIN", "_", 999, "BEGIN"},
    {"lang=EN", "=", 0, "lang"},
    {"lang=EN", "=", 999, "EN"},
    {"lang==EN=", "=", 2, "EN"},
    {"==", "=", 999, ""},  // delimiters only: no word
    {"==", "=", 0, ""},
    {"a=b", "=", -1, ""},  // a negative number names no word
    {"a,b;c", ",;", 2, "b"},
};

class ExtractWordTable : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractWordTable, Extracts) {
  EXPECT_EQ(ExtractWord(GetParam().text, GetParam().delimiters, GetParam().n), GetParam().word);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractWordTable, ::testing::ValuesIn(kExtractCases));

// An empty text fails the range check of the first byte read, before any word number is judged.
TEST(WordsOfEmptyText, RaiseTheRangeError) {
  EXPECT_THROW_MSG(WordCount("", "_"), RangeError, "Range check error");
  EXPECT_THROW_MSG(ExtractWord("", "=", kFirstWord), RangeError, "Range check error");
  EXPECT_THROW_MSG(ExtractWord("", "=", kLastWord), RangeError, "Range check error");
  EXPECT_THROW_MSG(ExtractWord("", "_", 4), RangeError, "Range check error");
}

using WordsDeathTest = ::testing::Test;

TEST_F(WordsDeathTest, EmptyDelimiterSetStops) {
  EXPECT_EXIT(WordCount("a_b", ""), ::testing::ExitedWithCode(1), "^Delim list is empty\n$");
  EXPECT_EXIT(ExtractWord("a_b", "", kLastWord), ::testing::ExitedWithCode(1),
              "^Delim list is empty\n$");
}

// The delimiter set is judged before the text is read, so the stop wins over the range error.
TEST_F(WordsDeathTest, EmptyDelimiterSetStopsEvenOnEmptyText) {
  EXPECT_EXIT(WordCount("", ""), ::testing::ExitedWithCode(1), "^Delim list is empty\n$");
}

TEST_F(WordsDeathTest, WordNumberPastTheCountStops) {
  EXPECT_EXIT(ExtractWord("UPDATE_BEGIN_12", "_", 4), ::testing::ExitedWithCode(1),
              "^Extraction error from string\n$");
  EXPECT_EXIT(ExtractWord("__", "_", 1), ::testing::ExitedWithCode(1),
              "^Extraction error from string\n$");
}

TEST(FatalStopDeathTest, HandsTheMessageToTheInstalledPresenter) {
  EXPECT_EXIT(
      {
        SetFatalPresenter([](const std::string& message) {
          std::fprintf(stderr, "presented: %s", message.c_str());
        });
        FatalStop("Delim list is empty");
      },
      ::testing::ExitedWithCode(1), "^presented: Delim list is empty$");
}

}  // namespace
}  // namespace korvane
