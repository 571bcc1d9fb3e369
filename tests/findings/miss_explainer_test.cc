/*
 * Checks the hint that tells why a block was not found in a file. Tables fix the wording and the
 * order of the reasons: near misses come before the longest run of matching first lines, and a
 * separate table adds the encodings found by SniffText. A random test then compares MissExplainer
 * with PlainScanHint, a slow search written out here. Its inputs are single lower-case letters, so
 * that near misses other than a whole match cannot arise.
 */
#include "findings/miss_explainer.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The bytes of a file with `lines`, each ended by `lineBreak`.
std::string TextOf(const LineList& lines, const std::string& lineBreak = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + lineBreak;
  return text;
}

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
  // Lines are found in place, whatever ends them; a last line may have no break.
  for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + " with breaks of " + std::to_string(lineBreak.size()) + " bytes");
      std::string text = TextOf(c.file, lineBreak);
      EXPECT_EQ(ExplainMiss(text, c.block).English, c.english);
      // Without its break an empty last line would vanish from the text and change the case, and
      // an empty file has no break to cut off.
      if (!c.file.empty() && !c.file.back().empty()) {
        text.resize(text.size() - lineBreak.size());
        EXPECT_EQ(ExplainMiss(text, c.block).English, c.english);
      }
    }
  }
}

TEST(ExplainMiss, SpeaksRussian) {
  struct Case {
    LineList file;
    LineList block;
    std::string russian;
  };
  // A run of one line is worded differently from a longer one, in the verb as well as the number,
  // so both forms have a row.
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
    EXPECT_EQ(ExplainMiss(TextOf(c.file), c.block).Russian, c.russian);
  }
}

// The hint as a run gives it: from the file's bytes and what sniffing them found.
BilingualText ExplainIn(const std::string& bytes, const LineList& block) {
  // The sniffed encoding is the third argument; the calls above leave it out and so test the
  // reasons that need no encoding.
  return ExplainMiss(bytes, block, SniffText(bytes));
}

TEST(ExplainMiss, NamesTheEncodingThatKeepsTheBlockFromMatching) {
  using namespace std::string_literals;
  const std::string mark = "\xEF\xBB\xBF";
  // The s suffix keeps the NUL bytes; without it the string would end after the first letter.
  const std::string utf16 = "\xFF\xFEo\0l\0d\0\r\0\n\0"s;
  const std::string cp1251Old = "\xF1\xF2\xE0\xF0\xEE\xE5";  // "старое" in Windows-1251
  struct Case {
    std::string name;
    std::string file;
    LineList block;
    std::string english;
    std::string russian;  // checked where given
  };
  const Case cases[] = {
      {"BehindAMark", mark + "old\nx\n", {"old", "x"},
       "would match at line 1 if the UTF-8 byte-order mark that starts the file were ignored",
       "нашелся бы в строке 1, если не учитывать метку порядка байтов UTF-8 (BOM) в начале файла"},
      {"PartlyBehindAMark", mark + "old\nx\n", {"old", "y"},
       "without the UTF-8 byte-order mark that starts the file, line 1 of the block matches at "
       "line 1; block line 2 differs from line 2",
       "без метки порядка байтов UTF-8 (BOM) в начале файла строка 1 блока совпадает со строкой "
       "1; строка 2 блока отличается от строки 2"},
      // The mark only counts where it makes the longer run.
      {"LongerRunElsewhere", mark + "a\nz\na\nb\nc\n", {"a", "b", "x"},
       "lines 1-2 of the block match at line 3; block line 3 differs from line 5", ""},
      {"MarkInTheBlockToo", mark + "old\n", {mark + "old", "x"},
       "line 1 of the block matches at line 1; the file ends before block line 2", ""},
      {"OtherLinesOfAMarkedFile", mark + "a\nOLD\n", {"old"},
       "would match at line 2 if letter case were ignored", ""},
      {"Utf16File", utf16, {"old"},
       "the file is UTF-16LE text and the block is not: no block line can match a line of the file",
       "файл в кодировке UTF-16LE, а блок нет: ни одна строка блока не совпадет со строкой файла"},
      {"Utf16BlockToo", utf16, {"o\0l\0d\0"s, "x"},
       "the first line of the block occurs nowhere in the file", ""},
      {"Utf8BlockWindows1251File", "a\n" + cp1251Old + "\n", {"старое"},
       "the block's Cyrillic lines are UTF-8 and the file's are not (perhaps Windows-1251): they "
       "cannot match",
       "у блока строки с кириллицей в UTF-8, а у файла нет (возможно, Windows-1251): они не могут "
       "совпасть"},
      {"Windows1251BlockUtf8File", "старое\n", {"a", cp1251Old},
       "the file's Cyrillic lines are UTF-8 and the block's are not (perhaps Windows-1251): they "
       "cannot match", ""},
      {"OtherLetters", "caf\xE9\n", {"caf\xC3\xA9"},
       "the block's non-ASCII lines are UTF-8 and the file's are not: they cannot match", ""},
      {"BothWindows1251", cp1251Old + "\n", {cp1251Old, "x"},
       "line 1 of the block matches at line 1; the file ends before block line 2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BilingualText hint = ExplainIn(c.file, c.block);
    EXPECT_EQ(hint.English, c.english);
    if (!c.russian.empty()) {
      EXPECT_EQ(hint.Russian, c.russian);
    }
  }
}

// The longest run of the block's first lines in the file, the earliest of equal ones, found by
// trying every start: the rule the indexed search must keep.
std::string PlainScanHint(const LineList& file, const LineList& block) {
  std::size_t bestAt = 0, bestLength = 0;
  for (std::size_t at = 0; at < file.size(); ++at) {
    std::size_t length = 0;
    // Both bounds are tested before the lines are compared, so a run stops at the end of the block
    // or of the file without reading past either.
    while (length < block.size() && at + length < file.size() &&
           file[at + length] == block[length]) {
      ++length;
    }
    // Strictly greater keeps the earliest of equally long runs.
    if (length > bestLength) {
      bestAt = at;
      bestLength = length;
    }
  }
  // Positions count from 0 here and from 1 in the hint.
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
  // The run reaches the last line of the file, so there is no file line left to name as different.
  if (bestAt + bestLength == file.size()) {
    return matched + "; the file ends before block line " + next;
  }
  return matched + "; block line " + next + " differs from line " +
         std::to_string(bestAt + bestLength + 1);
}

// Repeated lines from a small alphabet make runs that overlap, restart and repeat.
TEST(MissExplainer, FindsWhatAPlainScanFinds) {
  // The fixed seed repeats the same rounds on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(13);
  auto lines = [&random](std::size_t most) {
    // The length is drawn from 0 up to and including most, so empty files occur as well.
    LineList result(std::uniform_int_distribution<std::size_t>(0, most)(random));
    for (std::string& line : result) {
      line = std::string(1, "abc"[std::uniform_int_distribution<int>(0, 2)(random)]);
    }
    return result;
  };
  for (int round = 0; round < 300; ++round) {
    const LineList file = lines(30);
    const std::string text = TextOf(file);
    // One explainer answers ten blocks for the same text, so anything it keeps from one call to
    // the next is tested too.
    MissExplainer explainer(text);
    for (int b = 0; b < 10; ++b) {
      LineList block = lines(6);
      // An empty block would count as a whole match in PlainScanHint, since 0 lines matched equals
      // its size of 0.
      if (block.empty()) block.push_back("a");
      SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(b));
      EXPECT_EQ(explainer.Explain(block).English, PlainScanHint(file, block));
    }
  }
}

}  // namespace
}  // namespace korvane
