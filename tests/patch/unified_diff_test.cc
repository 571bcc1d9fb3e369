#include "patch/unified_diff.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DiffHeaderPath, QuotesWhatPatchToolsWouldMisread) {
  struct Case {
    std::string path;
    std::string shown;
  };
  const Case cases[] = {
      {"Input/a.txt", "Input/a.txt"},
      {"Input/\xD1\x84.txt", "Input/\xD1\x84.txt"},  // UTF-8 stays readable
      {"Input/a b.txt", "\"Input/a b.txt\""},
      {"Input/a\tb\nc\rd\x01\x7F", "\"Input/a\\tb\\nc\\rd\\001\\177\""},
      {"Input/say \"hi\"\\", "\"Input/say \\\"hi\\\"\\\\\""},
      // Not UTF-8: every byte from 0x80 in octal, also those of a valid sequence beside it.
      {"Input/b\xFF\xD1\x84", "\"Input/b\\377\\321\\204\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    EXPECT_EQ(DiffHeaderPath(c.path), c.shown);
  }
}

// `count` numbered lines "1".."count", each ended by `lineBreak`.
std::string Numbered(int count, const std::string& lineBreak = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + lineBreak;
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

struct DiffCase {
  std::string name;
  std::string input;
  std::string output;
  std::string diff;
};

const std::string kHeaders = "--- Input/a.txt\n+++ Output/a.txt\n";

// Patches carry every byte of their lines; applying them is tested end to end with real patch
// tools, so these cases pin the layout.
TEST(UnifiedFileDiff, PrintsHunks) {
  const std::string ten = Numbered(10);
  const std::string twenty = Numbered(20);
  const DiffCase cases[] = {
      {"OneChangedLineWithContext", ten, Replaced(ten, "5\r\n", "five\r\n"),
       kHeaders + "@@ -2,7 +2,7 @@\n 2\r\n 3\r\n 4\r\n-5\r\n+five\r\n 6\r\n 7\r\n 8\r\n"},
      {"ChangesAtBothEndsCutTheContext", ten,
       Replaced(Replaced(ten, "1\r\n", "one\r\n"), "10\r\n", "ten\r\n"),
       kHeaders + "@@ -1,4 +1,4 @@\n-1\r\n+one\r\n 2\r\n 3\r\n 4\r\n"
                  "@@ -7,4 +7,4 @@\n 7\r\n 8\r\n 9\r\n-10\r\n+ten\r\n"},
      // Six kept lines between two changes: their contexts meet, so one hunk.
      {"SixLinesApartShareAHunk", twenty,
       Replaced(Replaced(twenty, "\n3\r\n", "\nthree\r\n"), "\n10\r\n", "\nten\r\n"),
       kHeaders + "@@ -1,13 +1,13 @@\n 1\r\n 2\r\n-3\r\n+three\r\n 4\r\n 5\r\n 6\r\n"
                  " 7\r\n 8\r\n 9\r\n-10\r\n+ten\r\n 11\r\n 12\r\n 13\r\n"},
      {"SevenLinesApartMakeTwoHunks", twenty,
       Replaced(Replaced(twenty, "\n3\r\n", "\nthree\r\n"), "\n11\r\n", "\neleven\r\n"),
       kHeaders + "@@ -1,6 +1,6 @@\n 1\r\n 2\r\n-3\r\n+three\r\n 4\r\n 5\r\n 6\r\n"
                  "@@ -8,7 +8,7 @@\n 8\r\n 9\r\n 10\r\n-11\r\n+eleven\r\n 12\r\n 13\r\n 14\r\n"},
      {"LinesRemovedAndAdded", "a\r\nold\r\nb\r\n", "a\r\nb\r\nnew 1\r\nnew 2\r\n",
       kHeaders + "@@ -1,3 +1,4 @@\n a\r\n-old\r\n b\r\n+new 1\r\n+new 2\r\n"},
      {"EmptyInput", "", "x\r\n", kHeaders + "@@ -0,0 +1 @@\n+x\r\n"},
      {"EverythingRemoved", "x\r\ny\r\n", "", kHeaders + "@@ -1,2 +0,0 @@\n-x\r\n-y\r\n"},
      {"NoBreakAtTheEnd", "a\r\nold", "a\r\nnew\r\n",
       kHeaders + "@@ -1,2 +1,2 @@\n a\r\n-old\n\\ No newline at end of file\n+new\r\n"},
      {"EmptyLines", "\n\nold\n\n", "\r\n\r\nnew\r\n\r\n",
       kHeaders + "@@ -1,4 +1,4 @@\n-\n-\n-old\n-\n+\r\n+\r\n+new\r\n+\r\n"},
      // A lone CR ends a line of the run but not one of a patch: the line runs on to the next LF.
      {"LoneCrs", "a\rold\rb\r", "a\r\nnew\r\nb\r\n",
       kHeaders + "@@ -1 +1,3 @@\n-a\rold\rb\r\n\\ No newline at end of file\n"
                  "+a\r\n+new\r\n+b\r\n"},
      {"NulIsAnOrdinaryByte", std::string("a\r\nb\0c\r\n", 8), "a\r\nb\r\n",
       kHeaders + "@@ -1,2 +1,2 @@\n a\r\n-" + std::string("b\0c", 3) + "\r\n+b\r\n"},
      {"OnlyEndings", "a\nb", "a\r\nb\r\n",
       "Only line endings differ in a.txt\n" + kHeaders +
           "@@ -1,2 +1,2 @@\n-a\n-b\n\\ No newline at end of file\n+a\r\n+b\r\n"},
      {"IdenticalFiles", ten, ten, "No difference in a.txt\n"},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnifiedFileDiff("a.txt", c.input, c.output), c.diff);
  }
}

TEST(UnifiedFileDiff, QuotesNames) {
  // Headers quote blanks so that no tool cuts the name short; notes only what breaks a line.
  EXPECT_EQ(UnifiedFileDiff("a b", "x\n", "y\n"),
            "--- \"Input/a b\"\n+++ \"Output/a b\"\n@@ -1 +1 @@\n-x\n+y\n");
  EXPECT_EQ(UnifiedFileDiff("a b", "x\n", "x\n"), "No difference in a b\n");
  EXPECT_EQ(UnifiedFileDiff("a\n--- b\xFF", "x\n", "x\n"),
            "No difference in \"a\\n--- b\\377\"\n");
  const std::string diff = UnifiedFileDiff("a\n+++ b", "x\n", "x\r\n");
  EXPECT_EQ(diff.substr(0, diff.find('\n')), "Only line endings differ in \"a\\n+++ b\"");
}

// On a terminal: the same hunks, without CR bytes, and line ends shown where they tell something.
TEST(UnifiedFileDiff, ReadableViewShowsLineEndingsWhereTheyDiffer) {
  const DiffCase cases[] = {
      {"OnlyEndings", "a\nb\n", "a\r\nb\r\n",
       "Only line endings differ in a.txt\n" + kHeaders +
           "@@ -1,2 +1,2 @@\n-a<LF>\n-b<LF>\n+a<CR><LF>\n+b<CR><LF>\n"},
      // A missing last break is a line ending too.
      {"OnlyTheLastBreak", "a\r\nb", "a\r\nb\r\n",
       "Only line endings differ in a.txt\n" + kHeaders +
           "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"EndingsAndText", "keep\nold\n", "keep\r\nnew\r\n",
       kHeaders + "@@ -1,2 +1,2 @@\n-keep<LF>\n-old<LF>\n+keep<CR><LF>\n+new<CR><LF>\n"},
      // Lone CRs show everywhere, since a terminal would go back to the start of the line.
      {"LoneCr", "a\rold\r\n", "a\r\nnew\r\n",
       kHeaders + "@@ -1 +1,2 @@\n-a<CR>old<CR><LF>\n+a<CR><LF>\n+new<CR><LF>\n"},
      {"LoneCrInContext", "a\rb\nold\n", "a\rb\nnew\n",
       kHeaders + "@@ -1,2 +1,2 @@\n a<CR>b\n-old\n+new\n"},
      // Context lines are the same on both sides and never show their ending.
      {"MixedInputChangedLinesAgree", "a\nb\r\nc\n", "a\nB\r\nc\n",
       kHeaders + "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n"},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnifiedFileDiff("a.txt", c.input, c.output, DiffView::Readable), c.diff);
  }
}

}  // namespace
}  // namespace korvane
