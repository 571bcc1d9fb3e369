/*
 * Drives RunReport through whole, stopped and unfinished runs and compares the lines its pane
 * received, style marks included. The calls follow a fixed order: the run starts, each file
 * starts, has its blocks checked and finishes, and then the run finishes or stops. A file's lines
 * are held back until it finishes, and its outcomes decide which closing section lists it. Details
 * switch those sections on, and the language decides which texts appear at all.
 */
#include "report/run_report.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/recording_pane.h"

namespace korvane {
namespace {

using Transcript = std::vector<std::string>;

// One input file as the driver reports it: its name and the outcome of each block tried on it.
struct FileRun {
  std::string name;
  std::vector<std::pair<std::string, bool>> blocks;
};

// Drives a RunReport through a whole run and returns what its pane received.
Transcript Report(const LanguageCode& language, bool details, const std::vector<FileRun>& files,
                  const RunTotals& totals) {
  test::RecordingPane pane;
  RunReport report(pane, language, details);
  report.RunStarted(1);
  int number = 0;
  for (const FileRun& file : files) {
    // Numbers start at 1 and are the ones the closing sections show again.
    report.FileStarted(++number, file.name);
    for (const auto& [id, found] : file.blocks) report.BlockChecked(id, found);
    report.FileFinished();
  }
  // The totals are passed in separately from the files, so a caller that checks the totals lines
  // must keep the two in agreement.
  report.RunFinished(totals);
  return pane.Lines();
}

// Two files, blocks 1 and 2 in both block lists; a.txt holds both blocks, b.txt neither.
const std::vector<FileRun> kTwoFiles = {{"a.txt", {{"1", true}, {"2", true}}},
                                        {"b.txt", {{"1", false}, {"2", false}}}};
// In the order they are printed: 1 of 2 files updated, 2 of 4 texts replaced.
const RunTotals kTwoFileTotals{1, 2, 2, 4};

// `count` must not exceed the number of lines.
Transcript FirstLines(const Transcript& lines, std::size_t count) {
  return Transcript(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
}

struct ExampleCase {
  std::string language;
  // Only the transcript with details is stored; the one without is its beginning.
  Transcript withDetails;
};

class TwoFileExample : public testing::TestWithParam<ExampleCase> {};

TEST_P(TwoFileExample, WithDetailsListsTheSections) {
  EXPECT_EQ(Report(GetParam().language, true, kTwoFiles, kTwoFileTotals), GetParam().withDetails);
}

// The first 14 lines are two file lines, four outcome lines, a three-line separator, two totals
// and another separator.
TEST_P(TwoFileExample, WithoutDetailsEndsAfterTheTotals) {
  EXPECT_EQ(Report(GetParam().language, false, kTwoFiles, kTwoFileTotals),
            FirstLines(GetParam().withDetails, 14));
}

// No file here is partly updated, and that section is left out entirely, header included. The
// language code doubles as the test name suffix, so it must be unique and made of characters
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Languages, TwoFileExample,
    testing::Values(
        ExampleCase{"EN",
                    {"P|1. a.txt", "P|    1 - found & replaced", "P|    2 - found & replaced",
                     "P|2. b.txt", "P|    1 - not", "P|    2 - not",
                     "P|", "P|---", "P|",
                     "B|1 of 2 files were updated", "B|2 of 4 texts were found and replaced",
                     "P|", "P|---", "P|",
                     "B|Fully updated files:", "P|", "P|1. a.txt",
                     "P|", "P|---", "P|",
                     "B|No updated files:", "P|", "P|2. b.txt",
                     "P|", "P|---", "P|"}},
        ExampleCase{"RU",
                    {"P|1. a.txt", "P|    1 - найдено и заменено", "P|    2 - найдено и заменено",
                     "P|2. b.txt", "P|    1 - нет", "P|    2 - нет",
                     "P|", "P|---", "P|",
                     "B|1 из 2 файлов было обновлено", "B|2 из 4 текстов было найдено и заменено",
                     "P|", "P|---", "P|",
                     "B|Полностью обновленные файлы:", "P|", "P|1. a.txt",
                     "P|", "P|---", "P|",
                     "B|Не обновленные файлы:", "P|", "P|2. b.txt",
                     "P|", "P|---", "P|"}}),
    [](const testing::TestParamInfo<ExampleCase>& info) { return info.param.language; });

TEST(RunReport, OtherLanguageShowsOnlyTheNumberedFileLines) {
  // File lines hold no translated text, so they survive an unknown code; outcomes, totals and even
  // the separators disappear.
  const Transcript expected{"P|1. a.txt", "P|2. b.txt"};
  for (const LanguageCode language : {"de", "en", ""}) {
    for (const bool details : {true, false}) {
      SCOPED_TRACE("language \"" + language + "\", details " + (details ? "on" : "off"));
      EXPECT_EQ(Report(language, details, kTwoFiles, kTwoFileTotals), expected);
    }
  }
}

// A hint goes under the outcome line it explains, in the report's language, and a language
// without texts shows none.
TEST(RunReport, WritesAHintUnderTheLatestOutcomeLine) {
  const BilingualText hint{"why", "почему"};
  const struct {
    LanguageCode language;
    // A hint is indented by eight spaces, four more than the outcome above it.
    Transcript lines;
  } cases[] = {
      {"EN", {"P|1. a.txt", "P|    1 - not", "P|        why", "P|    2 - found & replaced"}},
      {"RU", {"P|1. a.txt", "P|    1 - нет", "P|        почему", "P|    2 - найдено и заменено"}},
      {"de", {"P|1. a.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    test::RecordingPane pane;
    RunReport report(pane, c.language, false);
    report.RunStarted(1);
    report.FileStarted(1, "a.txt");
    report.BlockChecked("1", false);
    // The hint belongs to block 1, so it has to be added before block 2 is checked.
    report.AddHint(hint);
    report.BlockChecked("2", true);
    // Without this call the pane would still be empty. The run is not finished, so no totals
    // follow.
    report.FileFinished();
    EXPECT_EQ(pane.Lines(), c.lines);
  }
}

// With no files every section is empty and left out, so details make no difference.
TEST(RunReport, EmptyInputGivesExactlyTheTotalsBlock) {
  const Transcript expected{"P|", "P|---", "P|",
                            "B|0 of 0 files were updated", "B|0 of 0 texts were found and replaced",
                            "P|", "P|---", "P|"};
  EXPECT_EQ(Report("EN", true, {}, {}), expected);
  EXPECT_EQ(Report("EN", false, {}, {}), expected);
}

TEST(RunReport, ClassifiesEachFileByItsOutcomes) {
  struct Case {
    std::vector<bool> found;
    std::string header;
  };
  // All found, or nothing tried, counts as fully updated; none found as not updated; any mixture
  // as partially updated, whatever the order.
  const Case cases[] = {
      {{}, "Fully updated files:"},  // no block tried at all
      {{true}, "Fully updated files:"},
      {{true, true, true}, "Fully updated files:"},
      {{true, false, true}, "Partially updated files:"},
      {{false, true, false}, "Partially updated files:"},
      {{false}, "No updated files:"},
      {{false, false, false}, "No updated files:"},
  };
  for (const Case& c : cases) {
    FileRun file{"f.txt", {}};
    std::string trace;
    for (const bool found : c.found) {
      // Every block gets the same id, so only the outcomes can decide the section.
      file.blocks.emplace_back("x", found);
      trace += found ? "found " : "not ";
    }
    SCOPED_TRACE("outcomes: " + trace);
    const Transcript lines = Report("EN", true, {file}, {});
    // File lines, the totals block, then exactly one section.
    ASSERT_EQ(lines.size(), 1 + c.found.size() + 8 + 6);
    // The six lines are the header, a blank line, the file line and the three-line separator. The
    // size check above must stop the test first, or stepping back from the end could leave the
    // transcript.
    EXPECT_EQ(Transcript(lines.end() - 6, lines.end()),
              (Transcript{"B|" + c.header, "P|", "P|1. f.txt", "P|", "P|---", "P|"}));
  }
}

TEST(RunReport, SectionsComeInFixedOrderAndKeepListingNumbers) {
  const std::vector<FileRun> files = {{"p.txt", {{"1", true}, {"2", false}}},
                                      {"f.txt", {{"1", true}, {"2", true}}},
                                      {"n.txt", {{"1", false}, {"2", false}}},
                                      {"g.txt", {}}};
  const Transcript lines = Report("RU", true, files, {2, 4, 3, 8});
  // Skips the file lines and the totals block: three lines each for p.txt, f.txt and n.txt, one
  // for g.txt, which has no blocks, and eight for the totals, 18 in all.
  const Transcript sections(lines.begin() + 3 + 3 + 3 + 1 + 8, lines.end());
  // The files keep the numbers 2 and 4 from the listing instead of being counted anew within the
  // section.
  EXPECT_EQ(sections, (Transcript{"B|Полностью обновленные файлы:", "P|", "P|2. f.txt", "P|4. g.txt",
                                  "P|", "P|---", "P|",
                                  "B|Частично обновленные файлы:", "P|", "P|1. p.txt",
                                  "P|", "P|---", "P|",
                                  "B|Не обновленные файлы:", "P|", "P|3. n.txt",
                                  "P|", "P|---", "P|"}));
}

TEST(RunReport, PassesNamesAndIdsThroughAsBytes) {
  // The byte E9 followed by a space is not valid UTF-8, yet it must arrive unchanged and not be
  // replaced or converted.
  const Transcript lines = Report("EN", false, {{"caf\xe9 1.txt", {{"a b", true}}}}, {1, 1, 1, 1});
  EXPECT_EQ(FirstLines(lines, 2),
            (Transcript{"P|1. caf\xe9 1.txt", "P|    a b - found & replaced"}));
}

// A run cut off by a file error must leave the finished files' lines and nothing of the file
// under way: the runner prints exactly what the pane holds then.
TEST(RunReport, WritesAFileOnlyWhenItIsFinished) {
  test::RecordingPane pane;
  RunReport report(pane, "EN", true);
  report.RunStarted(1);
  report.FileStarted(1, "a.txt");
  report.BlockChecked("1", true);
  // Neither the file line nor the outcome may reach the pane yet.
  EXPECT_TRUE(pane.Lines().empty());
  report.FileFinished();
  report.FileStarted(2, "b.txt");
  report.BlockChecked("1", false);
  // b.txt was started and checked but never finished, so no trace of it shows.
  EXPECT_EQ(pane.Lines(), (Transcript{"P|1. a.txt", "P|    1 - found & replaced"}));
}

// A stopped run keeps the finished files' lines and ends with the stopped line, without the totals
// and the sections; a language without texts shows only the file lines.
TEST(RunReport, StoppedRunEndsWithTheStoppedLine) {
  const Transcript fileLines{"P|1. a.txt"};
  // This separator comes before the stopped line and is expected only where that line has a text.
  const Transcript ending{"P|", "P|---", "P|"};
  const struct {
    LanguageCode language;
    std::int64_t done, total;
    Transcript lines;
  } cases[] = {
      {"EN", 1, 5000, {"B|The run was stopped after 1 of 5,000 files."}},
      {"EN", 1234, 5000, {"B|The run was stopped after 1,234 of 5,000 files."}},
      {"EN", 0, 1, {"B|The run was stopped after 0 of 1 file."}},
      {"RU", 1234, 5000, {"B|Запуск остановлен после 1\u00a0234 из 5\u00a0000 файлов."}},
      {"RU", 1, 21, {"B|Запуск остановлен после 1 из 21 файла."}},
      {"de", 1, 5000, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language + " " + std::to_string(c.done) + " of " + std::to_string(c.total));
    test::RecordingPane pane;
    RunReport report(pane, c.language, true);
    report.RunStarted(c.total);
    report.FileStarted(1, "a.txt");
    report.FileFinished();
    // The count shown comes from these arguments: a single file was finished above, even where
    // 1,234 is expected.
    report.RunStopped(c.done, c.total);
    Transcript expected = fileLines;
    if (!c.lines.empty()) expected.insert(expected.end(), ending.begin(), ending.end());
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(pane.Lines(), expected);
  }
}

}  // namespace
}  // namespace korvane
