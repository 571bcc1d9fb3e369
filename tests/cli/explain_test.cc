#include "cli/explain.h"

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

}  // namespace
}  // namespace korvane
