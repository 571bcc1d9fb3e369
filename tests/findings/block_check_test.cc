/*
 * Runs CheckBlockFiles on the text of an items file and a replacement file and compares the
 * complete list of findings with the expected one. Nothing is read from disk: both texts are
 * passed in as strings, and the file names appear just in the messages. Because whole lists are
 * compared, a finding too many, one missing or one out of order fails the case.
 */
#include "findings/block_check.h"

#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Ends in a colon so that a case can append the line number, as in kItems + "3: ...". A finding
// about a file as a whole has a blank there instead of a number.
const std::string kItems = "Replacement/ItemsToBeReplaced.txt:";
const std::string kReplacement = "Replacement/Replacement.txt:";

TEST(CheckBlockFiles, ReportsFindingsByFileAndLine) {
  struct Case {
    std::string name;
    std::string items;
    std::string replacements;
    LineList findings;
  };
  const Case cases[] = {
      {"NothingToReport", "UPDATE_BEGIN_1\r\nold\r\nUPDATE_END_1\r\n",
       "x\r\nUPDATE_BEGIN_1\r\nnew\r\nUPDATE_END_1\r\n", {}},
      {"MissingEndMarker", "UPDATE_BEGIN_1\nold\nUPDATE_BEGIN_2\nx\nUPDATE_END_2\n",
       "UPDATE_BEGIN_1\nnew\nUPDATE_END_1\n",
       {kItems + "1: block 1 has no end marker; it runs to the end of the file",
        kItems + "3: marker line inside block 1 (line 1) is taken as one of its lines",
        kItems + "5: marker line inside block 1 (line 1) is taken as one of its lines"}},
      {"StrayEndMarker", "UPDATE_BEGIN_1\nold\nUPDATE_END_1\nUPDATE_END_1\n",
       "UPDATE_BEGIN_1\nnew\nUPDATE_END_1\n", {kItems + "4: this end marker closes no block"}},
      // Ids A, B, A: the walk lands on A twice and never on B; C is not looked for at all.
      {"IdUsedTwice",
       "UPDATE_BEGIN_A\na1\na2\nUPDATE_END_A\nUPDATE_BEGIN_B\nb1\nUPDATE_END_B\n"
       "UPDATE_BEGIN_A\na3\na4\nUPDATE_END_A\n",
       "UPDATE_BEGIN_A\nnew a\nUPDATE_END_A\nUPDATE_BEGIN_B\nnew b\nUPDATE_END_B\n"
       "UPDATE_BEGIN_C\nnew c\nUPDATE_END_C\nUPDATE_BEGIN_A\nmore a\nUPDATE_END_A\n",
       {kItems + "1: block A is tried 2 times on every file",
        kItems + "5: block B is never tried: the walk over the blocks skips it",
        kItems + "8: id A is used again (first at line 1); all lines with this id are looked for "
                 "as one block",
        kReplacement + "4: block B is never used: no block with this id is looked for",
        kReplacement + "7: block C is never used: no block with this id is looked for",
        kReplacement + "10: id A is used again (first at line 1); all lines with this id go in "
                       "together",
        "Replacement/Replacement.txt: the total of texts found counts the blocks of this file (4 "
        "per file), not the block attempts (2 per file)"}},
      {"EmptyBlocksAndBlanks",
       "UPDATE_BEGIN_1\nold \nUPDATE_END_1\nUPDATE_BEGIN_2\nUPDATE_END_2\n"
       "UPDATE_BEGIN_3\nx\t\nUPDATE_END_3\n",
       "UPDATE_BEGIN_1\nUPDATE_END_1\nUPDATE_BEGIN_2\ny\nUPDATE_END_2\n",
       {kItems + "1: Replacement.txt has no lines for block 1; its lines will be deleted",
        kItems + "2: line of block 1 ends in blanks",
        kItems + "4: block 2 is empty",
        kItems + "6: Replacement.txt has no lines for block 3; its lines will be deleted",
        kItems + "7: line of block 3 ends in blanks",
        kReplacement + "1: block 1 is empty",
        kReplacement + "3: block 2 is never used: no block with this id is looked for"}},
      {"IdZeroChangesNothing", "UPDATE_BEGIN_0\nx\nUPDATE_END_0\n",
       "UPDATE_BEGIN_0\ny\nUPDATE_END_0\n",
       {kItems + "1: block 0 changes nothing: lines found for id 0 stay as they are"}},
      {"NoBlocksAtAll", "text\n", "", {}},
      // A NUL byte is an ordinary byte of its line, wherever the line is.
      {"NulBytes", std::string("x\0\nUPDATE_BEGIN_1\no\0ld\nUPDATE_END_1\n", 36),
       std::string("UPDATE_BEGIN_1\nnew\nUPDATE_END_1\n\0", 33),
       {kItems + "1: line holds a NUL byte, which must match byte for byte too",
        kItems + "3: line holds a NUL byte, which must match byte for byte too",
        kReplacement + "4: line holds a NUL byte, which must match byte for byte too"}},
      // UTF-16 text holds NUL bytes in every line; the workspace check names its encoding once.
      {"Utf16HasNoNulLines", std::string("\xFF\xFEU\0P\0D\0A\0T\0E\0\r\0\n\0x\0\r\0\n\0", 24),
       "", {}},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, as the rows share one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckBlockFiles(c.items, c.replacements), c.findings);
  }
}

}  // namespace
}  // namespace korvane
