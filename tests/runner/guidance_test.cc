// The texts of the guidance around a run: the line on the files written in both languages, and
// which findings of the block list files are warnings.
#include <string>

#include <gtest/gtest.h>

#include "findings/block_check.h"
#include "findings/warnings.h"
#include "runner/written_files.h"

namespace korvane {
namespace {

// Russian takes one of three forms after a number, by its last two digits.
TEST(FilesWrittenText, CountsInBothLanguages) {
  struct Case {
    std::int64_t count;
    std::string english;
    std::string russian;
  };
  const Case cases[] = {
      {1, "1 file written to /w/Output", "1 файл записан в /w/Output"},
      {2, "2 files written to /w/Output", "2 файла записаны в /w/Output"},
      {4, "4 files written to /w/Output", "4 файла записаны в /w/Output"},
      {5, "5 files written to /w/Output", "5 файлов записано в /w/Output"},
      {11, "11 files written to /w/Output", "11 файлов записано в /w/Output"},
      {12, "12 files written to /w/Output", "12 файлов записано в /w/Output"},
      {21, "21 files written to /w/Output", "21 файл записан в /w/Output"},
      {22, "22 files written to /w/Output", "22 файла записаны в /w/Output"},
      {111, "111 files written to /w/Output", "111 файлов записано в /w/Output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const BilingualText text = FilesWrittenText(c.count, "/w/Output/");
    EXPECT_EQ(text.English, c.english);
    EXPECT_EQ(text.Russian, c.russian);
  }
}

// One pair of block list files with a finding of every kind: the warnings are those that change
// what the run does, each in both languages.
TEST(OutcomeFindings, KeepWhatChangesTheRun) {
  const std::string items =
      "UPDATE_BEGIN_1\nold \nUPDATE_END_1\n"            // 1-3: ends in blanks
      "UPDATE_END_1\n"                                   // 4: closes nothing
      "UPDATE_BEGIN_2\nUPDATE_END_2\n"                   // 5-6: empty
      "UPDATE_BEGIN_0\nx\nUPDATE_END_0\n"                // 7-9: id 0
      "UPDATE_BEGIN_3\nthree\nUPDATE_END_3\n"            // 10-12: no replacement lines
      "UPDATE_BEGIN_4\nfour\nUPDATE_END_4\n"             // 13-15: tried twice
      "UPDATE_BEGIN_5\nfive\nUPDATE_END_5\n"             // 16-18: never tried
      "UPDATE_BEGIN_4\nfour again\nUPDATE_END_4\n"       // 19-21: id used again
      "UPDATE_BEGIN_6\nsix\nUPDATE_BEGIN_7\nseven\n";  // 22-25: no end, a marker inside
  const std::string replacements =
      "UPDATE_BEGIN_1\nnew\nUPDATE_END_1\nUPDATE_BEGIN_4\nnew 4\nUPDATE_END_4\n"
      "UPDATE_BEGIN_6\nnew 6\nUPDATE_END_6\nUPDATE_BEGIN_8\nnever\nUPDATE_END_8\n";
  const std::string file = "Replacement/ItemsToBeReplaced.txt:";
  struct Expected {
    std::string english;
    std::string russian;
  };
  const Expected expected[] = {
      {file + "7: block 0 changes nothing: lines found for id 0 stay as they are",
       file + "7: блок 0 ничего не меняет: строки, найденные для id 0, остаются как есть"},
      {file + "10: Replacement.txt has no lines for block 3; its lines will be deleted",
       file + "10: в Replacement.txt нет строк для блока 3; его строки будут удалены"},
      {file + "13: block 4 is tried 2 times on every file",
       file + "13: блок 4 проверяется 2 раза в каждом файле"},
      {file + "16: block 5 is never tried: the walk over the blocks skips it",
       file + "16: блок 5 никогда не проверяется: обход блоков пропускает его"},
      {file + "19: id 4 is used again (first at line 13); all lines with this id are looked for "
              "as one block",
       file + "19: id 4 использован снова (впервые в строке 13); все строки с этим id ищутся как "
              "один блок"},
      {file + "22: block 6 has no end marker; it runs to the end of the file",
       file + "22: у блока 6 нет маркера конца; он идет до конца файла"},
      {file + "24: marker line inside block 6 (line 22) is taken as one of its lines",
       file + "24: строка маркера внутри блока 6 (строка 22) считается одной из его строк"},
  };
  const std::vector<Finding> all = BlockFileFindings(items, replacements);
  const std::vector<Finding> warnings = OutcomeFindings(all);
  ASSERT_EQ(warnings.size(), std::size(expected));
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_EQ(FormatFinding(warnings[i], "EN"), expected[i].english);
    EXPECT_EQ(FormatFinding(warnings[i], "RU"), expected[i].russian);
    EXPECT_EQ(WarningLine(warnings[i], "RU"), "warning: " + expected[i].russian);
  }
  EXPECT_GT(all.size(), warnings.size());  // the findings of style are there for --check
}

}  // namespace
}  // namespace korvane
