/*
 * Pins the wording and the order of the hints given for a block that a file does not hold. Two
 * tables call ExplainMiss on small line lists and compare its English or its Russian side. A third
 * test feeds random lines to a MissExplainer and compares each hint with PlainScanHint, a
 * brute-force model of the same rule, so a change of the English wording has to be made in the
 * table and in the model alike.
 */
#include "cli/explain.h"

#include <random>
#include <string>

#include <gtest/gtest.h>


namespace korvane {
namespace {

TEST(ExplainMiss, GivesTheFirstReasonThatApplies) {
  struct Case {
    std::string name;
    LineList file;
    LineList block;
    std::string english;
  };
  const Case cases[] = {
      {"TrailingBlanksInTheFile", {"a", "old \t", "b"}, {"old"},
       "would match at line 2 if trailing blanks were ignored"},
      {"TrailingBlanksInTheBlock", {"old", "b"}, {"old ", "b"},
       "would match at line 1 if trailing blanks were ignored"},
      {"LetterCase", {"x", "OLD One", "two"}, {"old one", "Two"},
       "would match at line 2 if letter case were ignored"},
      {"CyrillicLetterCase", {"ЁЛКА И ЯЩИК"}, {"ёлка и ящик"},
       "would match at line 1 if letter case were ignored"},
      {"TabsAgainstSpaces", {"{", "\tint  x;", "}"}, {"    int x;", "}"},
       "would match at line 2 if runs of tabs and spaces were treated alike"},
      // Each near miss alone; two at once are not looked for.
      {"TwoDifferencesAtOnce", {"OLD "}, {"old"},
       "the first line of the block occurs nowhere in the file"},
      {"LongestRunWins", {"a", "x", "a", "b", "y"}, {"a", "b", "c"},
       "lines 1-2 of the block match at line 3; block line 3 differs from line 5"},
      {"RepeatedLines", {"a", "a", "a", "b"}, {"a", "a", "b", "c"},
       "lines 1-3 of the block match at line 2; the file ends before block line 4"},
      {"OneLineMatches", {"a", "b"}, {"a", "c"},
       "line 1 of the block matches at line 1; block line 2 differs from line 2"},
      {"FileEndsFirst", {"a", "b"}, {"b", "c"},
       "line 1 of the block matches at line 2; the file ends before block line 2"},
      {"NothingMatches", {"x"}, {"y"}, "the first line of the block occurs nowhere in the file"},
      {"EmptyFile", {}, {"y"}, "the first line of the block occurs nowhere in the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExplainMiss(c.file, c.block).English, c.english);
  }
}

// One case for each kind of near miss, then a partial match in the plural and one in the singular,
// then no match at all.
TEST(ExplainMiss, SpeaksRussian) {
  struct Case {
    LineList file;
    LineList block;
    std::string russian;
  };
  const Case cases[] = {
      {{"old "}, {"old"},
       "нашелся бы в строке 1, если не учитывать пробелы и табуляции в конце строк"},
      {{"Old"}, {"old"}, "нашелся бы в строке 1, если не учитывать регистр букв"},
      {{"a\tb"}, {"a b"},
       "нашелся бы в строке 1, если не различать промежутки из табуляций и пробелов"},
      {{"a", "b", "c"}, {"a", "b", "x"},
       "строки 1-2 блока совпадают, начиная со строки 1; строка 3 блока отличается от строки 3"},
      {{"z", "a"}, {"a", "b"},
       "строка 1 блока совпадает со строкой 2; файл заканчивается раньше строки 2 блока"},
      {{"x"}, {"y"}, "первая строка блока не встречается в файле"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.russian);
    EXPECT_EQ(ExplainMiss(c.file, c.block).Russian, c.russian);
  }
}

// The longest run of the block's first lines in the file, the earliest of equal ones, found by
// trying every start: the rule the indexed search must keep.
std::string PlainScanHint(const LineList& file, const LineList& block) {
  // bestAt counts from 0. Both stay 0 when no start matches or the file is empty.
  std::size_t bestAt = 0, bestLength = 0;
  for (std::size_t at = 0; at < file.size(); ++at) {
    std::size_t length = 0;
    // Both bounds are tested before the comparison, so neither list is read past its end.
    while (length < block.size() && at + length < file.size() &&
           file[at + length] == block[length]) {
      ++length;
    }
    if (length > bestLength) {
      bestAt = at;
      bestLength = length;
    }
  }
  const std::string at = std::to_string(bestAt + 1);
  // Lines without blanks or capitals compare alike in every near miss, so a whole match is the
  // first near miss's.
  if (bestLength == block.size()) {
    return "would match at line " + at + " if trailing blanks were ignored";
  }
  if (bestLength == 0) return "the first line of the block occurs nowhere in the file";
  const std::string matched = bestLength == 1 ? "line 1 of the block matches at line " + at
                                              : "lines 1-" + std::to_string(bestLength) +
                                                    " of the block match at line " + at;
  const std::string next = std::to_string(bestLength + 1);
  // The run used up the file, so there is no file line to name: file a, b and block b, c give
  // bestAt 1 and bestLength 1, which add up to the file's size.
  if (bestAt + bestLength == file.size()) {
    return matched + "; the file ends before block line " + next;
  }
  return matched + "; block line " + next + " differs from line " +
         std::to_string(bestAt + bestLength + 1);
}

// Repeated lines from a small alphabet make runs that overlap, restart and repeat.
TEST(MissExplainer, FindsWhatAPlainScanFinds) {
  // A fixed seed gives the same lists in every run with the same standard library.
  std::mt19937 random(13);
  auto lines = [&random](std::size_t most) {
    LineList result(std::uniform_int_distribution<std::size_t>(0, most)(random));
    for (std::string& line : result) {
      line = std::string(1, "abc"[std::uniform_int_distribution<int>(0, 2)(random)]);
    }
    return result;
  };
  for (int round = 0; round < 300; ++round) {
    const LineList file = lines(30);
    // One explainer serves ten blocks, so whatever it keeps from one call must not change the next
    // answer.
    MissExplainer explainer(file);
    for (int b = 0; b < 10; ++b) {
      LineList block = lines(6);
      if (block.empty()) block.push_back("a");
      SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(b));
      EXPECT_EQ(explainer.Explain(block).English, PlainScanHint(file, block));
    }
  }
}

}  // namespace
}  // namespace korvane
