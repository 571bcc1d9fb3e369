// End-to-end runs of the built korvane-run over temporary workspaces: standard output, standard
// error, exit status and the bytes left in Output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/options.h"
#include "cli/terminal_text.h"
#include "tests/cli/process.h"
#include "tests/cli/sample_blocks.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path in the workspace -> bytes

using test::kInput;
using test::kItems;
using test::kOutput;
using test::kReplacement;

const std::string kSeparatorBlock = "\n---\n\n";
// The sample input holds block 1 and lacks block 2, so one file yields both outcome lines.
const std::string kEnglishFile = "1. a.txt\n    1 - found & replaced\n    2 - not\n";
const std::string kEnglishTotals = kSeparatorBlock + "1 of 1 files were updated\n" +
                                   "1 of 2 texts were found and replaced\n" + kSeparatorBlock;
// The details part, which --details off and details=0 leave out. A section without files is not
// printed, so a.txt, with one block found and one missed, brings only this heading.
const std::string kEnglishSection = "Partially updated files:\n\n1. a.txt\n" + kSeparatorBlock;
const std::string kEnglishReport = kEnglishFile + kEnglishTotals + kEnglishSection;
const std::string kRussianShortReport = "1. a.txt\n    1 - найдено и заменено\n    2 - нет\n" +
                                        kSeparatorBlock + "1 из 1 файлов было обновлено\n" +
                                        "1 из 2 текстов было найдено и заменено\n" + kSeparatorBlock;
// Follows the one line that names the mistake. The cases that expect it also expect exit status 2
// and an untouched Output.
const std::string kBadUsageTail = std::string(kUsageLine) +
                                  "Try 'korvane-run --help' for more information.\n";

// A temporary workspace: both block lists, Input/a.txt and a stale file in Output.
class RunnerTest : public testing::Test {
 protected:
  // gtest makes a new fixture for each test, so each starts from these four files and no
  // Settings.txt. The stale file in Output shows whether a run got as far as emptying the folder.
  void SetUp() override {
    ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
    Put("Replacement/ItemsToBeReplaced.txt", kItems);
    Put("Replacement/Replacement.txt", kReplacement);
    Put("Input/a.txt", kInput);
    Put("Output/stale.txt", "left by an earlier run\r\n");
  }

  void Put(const std::string& path, const std::string& bytes) const { workspace_.Write(path, bytes); }

  // Writes each file given bytes and removes each given nullopt.
  void Change(const std::map<std::string, std::optional<std::string>>& changes) const {
    for (const auto& [path, bytes] : changes) {
      if (bytes) {
        Put(path, *bytes);
      } else {
        fs::remove(workspace_.Path(path));
      }
    }
  }

  // Takes the arguments by value because it rewrites them in place: "{ws}" stands for the
  // temporary folder, whose path the tables cannot know when they are built.
  ProcessResult Run(std::vector<std::string> arguments, const ProcessSetup& setup = {}) const {
    for (std::string& argument : arguments) argument = Expand(argument, workspace_.Folder());
    return RunProcess(RunnerPath(), arguments, setup);
  }

  Files OutputFiles() const { return workspace_.Output(); }
  // The order of this listing decides the numbers in the report, and a folder's listing has no
  // order that a test may assume.
  std::vector<std::string> InputListing() const { return workspace_.InputListing(); }

  test::Workspace workspace_;
};

// One row of a table: the changes made to the workspace of SetUp, one call of the runner, and what
// must come of it. RunnerCases compares `out` as exact text, JsonCases as parsed JSON.
struct RunCase {
  std::string name;
  std::map<std::string, std::optional<std::string>> changes;  // nullopt removes the file
  std::vector<std::string> arguments;
  // 0 for a finished run or a --check without findings, 1 for a failed run or a --check with
  // findings, 2 for bad usage.
  int status;
  std::string out;
  std::string err;
  Files output;  // what Output holds afterwards
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RunnerCases : public RunnerTest, public testing::WithParamInterface<RunCase> {};

TEST_P(RunnerCases, Runs) {
  const RunCase& c = GetParam();
  // Must come before the settings are recorded below, since a case may bring its own Settings.txt.
  Change(c.changes);
  const fs::path settings = workspace_.Path("Settings.txt");
  const bool hadSettings = fs::exists(settings);
  const std::optional<std::string> settingsBefore = test::ReadBytes(settings);

  const ProcessResult result = Run(c.arguments);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.out, Expand(c.out, workspace_.Folder()));
  EXPECT_EQ(result.err, Expand(c.err, workspace_.Folder()));
  EXPECT_EQ(OutputFiles(), c.output);
  // The runner reads the settings and never writes them.
  EXPECT_EQ(fs::exists(settings), hadSettings);
  EXPECT_EQ(test::ReadBytes(settings), settingsBefore);
}

// Output as SetUp left it, for the calls that do not empty the folder: bad usage, a broken
// settings file, --check, --dry-run, --help and --version. A missing ItemsToBeReplaced.txt is
// noticed later in a run, so that case expects an empty Output instead.
const Files kUntouched{{"stale.txt", "left by an earlier run\r\n"}};
// The stale file is gone, because a run empties Output before it writes.
const Files kUpdated{{"a.txt", kOutput}};
const std::string kRussianOff = "lang=RU\r\ndetails=0\r\n";
// kInput against kOutput: every line changed, its ending too. A pipe gets the patch, a terminal
// the readable view.
const std::string kDiff =
    "--- Input/a.txt\n+++ Output/a.txt\n@@ -1,3 +1,3 @@\n-keep\n-old one\n-end\n"
    "\\ No newline at end of file\n+keep\r\n+new one\r\n+end\r\n";
// The same hunk as kDiff with the line endings spelled out, so that the change from LF to CRLF can
// be seen. The last input line has no ending and therefore no mark.
const std::string kReadableDiff =
    "--- Input/a.txt\n+++ Output/a.txt\n@@ -1,3 +1,3 @@\n-keep<LF>\n-old one<LF>\n-end\n"
    "\\ No newline at end of file\n+keep<CR><LF>\n+new one<CR><LF>\n+end<CR><LF>\n";
const std::string kNoReplacementFile =
    "Cannot open file \"{ws}/Replacement/Replacement.txt\". No such file or directory\n";
// Block 2 in capitals.
const std::string kInputWithCase = "keep\nold one\nOLD TWO\n";
// Block 2 is "old two" and the third input line is "OLD TWO". Eight blanks set the hint under its
// block's line, which has four.
const std::string kCaseHint = "        would match at line 3 if letter case were ignored\n";
// Block 1 runs to the end of the file, so one block is looked for while Replacement.txt still has
// two. That gives the three findings of CheckWithFindings: no end marker, block 2 unused, and 2
// against 1 in the total per file.
const std::string kItemsWithoutEnd = "UPDATE_BEGIN_1\r\nold one\r\n";

// Fields come in the order name, changes, arguments, status, out, err, Output. Findings of --check
// are its result and go to standard output with status 1, while a block file it cannot open is an
// error and goes to standard error. With a language other than EN or RU the report shrinks to the
// lines that name the files, and --explain adds no hints.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerCases,
    testing::Values(
        RunCase{"EnglishWithDetailsByDefault", {}, {"{ws}"}, 0, kEnglishReport, "", kUpdated},
        RunCase{"TrailingSeparator", {}, {"{ws}/"}, 0, kEnglishReport, "", kUpdated},
        RunCase{"RussianFromSettings",
                {{"Settings.txt", kRussianOff}}, {"{ws}"}, 0, kRussianShortReport, "", kUpdated},
        RunCase{"OptionsOverrideSettings",
                {{"Settings.txt", kRussianOff}},
                {"--lang", "EN", "--details", "on", "{ws}"}, 0, kEnglishReport, "", kUpdated},
        RunCase{"OptionsWithoutSettings",
                {}, {"{ws}", "--details=off", "--lang=RU"}, 0, kRussianShortReport, "", kUpdated},
        RunCase{"EnglishWithoutDetails",
                {}, {"--details", "off", "{ws}"}, 0, kEnglishFile + kEnglishTotals, "", kUpdated},
        RunCase{"OtherLanguageShowsOnlyFileLines",
                {{"Settings.txt", "lang=de\r\ndetails=-1\r\n"}}, {"{ws}"}, 0, "1. a.txt\n", "",
                kUpdated},
        RunCase{"EmptyInput",
                {{"Input/a.txt", std::nullopt}}, {"{ws}"}, 0,
                kSeparatorBlock + "0 of 0 files were updated\n0 of 0 texts were found and replaced\n" +
                    kSeparatorBlock,
                "", {}},
        RunCase{"MissingItemsFile",
                {{"Replacement/ItemsToBeReplaced.txt", std::nullopt}}, {"{ws}"}, 1, "",
                "Cannot open file \"{ws}/Replacement/ItemsToBeReplaced.txt\". "
                "No such file or directory\n",
                {}},
        // A settings error names the file and the line it is in.
        RunCase{"BadDetailsInSettings",
                {{"Settings.txt", "lang=RU\r\ndetails=maybe\r\n"}}, {"{ws}"}, 1, "",
                "Settings file \"{ws}/Settings.txt\", line 2: 'maybe' is not a valid boolean "
                "value\n",
                kUntouched},
        RunCase{"EmptyLineInSettings",
                {{"Settings.txt", "lang=RU\r\n\r\n"}}, {"{ws}"}, 1, "",
                "Settings file \"{ws}/Settings.txt\", line 2: Range check error\n", kUntouched},
        // One option leaves the other to the settings file, so a broken one still fails the run.
        RunCase{"BadSettingsWithOneOption",
                {{"Settings.txt", "\r\n"}}, {"--lang", "EN", "{ws}"}, 1, "",
                "Settings file \"{ws}/Settings.txt\", line 1: Range check error\n", kUntouched},
        // With both options given, the settings file has no say and is not even read.
        RunCase{"BadSettingsDespiteBothOptions",
                {{"Settings.txt", "lang=RU\r\n\r\ndetails=maybe\r\n"}},
                {"--lang", "en", "--details", "on", "{ws}"}, 0, kEnglishReport, "", kUpdated},
        RunCase{"UnknownLanguageOption",
                {}, {"--lang", "de", "{ws}"}, 2, "",
                "korvane-run: --lang takes EN or RU, not 'de'\n" + kBadUsageTail, kUntouched},
        RunCase{"UnknownOption",
                {}, {"--colour", "{ws}"}, 2, "", "korvane-run: unknown option '--colour'\n" + kBadUsageTail,
                kUntouched},
        RunCase{"BadDetailsOption",
                {}, {"--details", "yes", "{ws}"}, 2, "",
                "korvane-run: --details takes on or off, not 'yes'\n" + kBadUsageTail, kUntouched},
        RunCase{"TwoWorkspaces",
                {}, {"{ws}", "{ws}"}, 2, "", "korvane-run: more than one WORKSPACE: '{ws}'\n" + kBadUsageTail,
                kUntouched},
        // Nothing takes the output bytes without --diff, and still nothing may be written.
        RunCase{"DryRunLeavesOutputAlone",
                {}, {"--dry-run", "{ws}"}, 0, kEnglishReport, "", kUntouched},
        RunCase{"DryRunInRussian",
                {{"Settings.txt", kRussianOff}}, {"{ws}", "--dry-run"}, 0, kRussianShortReport, "",
                kUntouched},
        RunCase{"DryRunFailsLikeARun",
                {{"Replacement/Replacement.txt", std::nullopt}}, {"--dry-run", "{ws}"}, 1, "",
                kNoReplacementFile,
                kUntouched},
        RunCase{"DiffAfterTheReport",
                {}, {"--diff", "{ws}"}, 0, kEnglishReport + kDiff, "", kUpdated},
        RunCase{"DiffOfADryRun", {}, {"--dry-run", "--diff", "{ws}"}, 0, kEnglishReport + kDiff, "",
                kUntouched},
        RunCase{"DiffOnlyOfWrittenFiles",
                {{"Input/a.txt", "nothing to replace\n"}}, {"--diff", "--details=off", "{ws}"}, 0,
                "1. a.txt\n    1 - not\n    2 - not\n" + kSeparatorBlock +
                    "0 of 1 files were updated\n0 of 2 texts were found and replaced\n" +
                    kSeparatorBlock,
                "", {}},
        RunCase{"CheckWithoutFindings",
                {}, {"--check", "{ws}"}, 0, "No findings\n", "", kUntouched},
        RunCase{"CheckWithFindings",
                {{"Replacement/ItemsToBeReplaced.txt", kItemsWithoutEnd}}, {"--check", "{ws}"}, 1,
                "Replacement/ItemsToBeReplaced.txt:1: block 1 has no end marker; it runs to the "
                "end of the file\n"
                "Replacement/Replacement.txt:4: block 2 is never used: no block with this id is "
                "looked for\n"
                "Replacement/Replacement.txt: the total of texts found counts the blocks of this "
                "file (2 per file), not the block attempts (1 per file)\n",
                "", kUntouched},
        RunCase{"CheckWithoutABlockFile",
                {{"Replacement/Replacement.txt", std::nullopt}}, {"{ws}", "--check"}, 1, "",
                kNoReplacementFile,
                kUntouched},
        RunCase{"CheckIsNoRunOutput",
                {}, {"--check", "--diff", "{ws}"}, 2, "",
                "korvane-run: --check cannot be combined with --diff\n" + kBadUsageTail,
                kUntouched},
        RunCase{"ExplainHintsUnderTheMiss",
                {{"Input/a.txt", kInputWithCase}}, {"--explain", "{ws}"}, 0,
                "1. a.txt\n    1 - found & replaced\n    2 - not\n" + kCaseHint + kEnglishTotals +
                    kEnglishSection,
                "", {{"a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        RunCase{"ExplainInRussian",
                {{"Input/a.txt", kInputWithCase}, {"Settings.txt", kRussianOff}}, {"--explain", "{ws}"},
                0,
                "1. a.txt\n    1 - найдено и заменено\n    2 - нет\n"
                "        нашелся бы в строке 3, если не учитывать регистр букв\n" +
                    kSeparatorBlock + "1 из 1 файлов было обновлено\n" +
                    "1 из 2 текстов было найдено и заменено\n" + kSeparatorBlock,
                "", {{"a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        RunCase{"ExplainWithoutTextsInTheLanguage",
                {{"Input/a.txt", kInputWithCase}, {"Settings.txt", "lang=de\r\n"}},
                {"--explain", "{ws}"}, 0,
                "1. a.txt\n", "", {{"a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        // Each hint goes right under its own block's line.
        RunCase{"ExplainEveryMiss",
                {{"Input/a.txt", "x\na\n"},
                 {"Replacement/ItemsToBeReplaced.txt",
                  "UPDATE_BEGIN_1\na\nb\nUPDATE_END_1\nUPDATE_BEGIN_2\nold two\nUPDATE_END_2\n"}},
                {"--explain", "--details", "off", "{ws}"}, 0,
                "1. a.txt\n    1 - not\n        line 1 of the block matches at line 2; the file "
                "ends before block line 2\n    2 - not\n        the first line of the block "
                "occurs nowhere in the file\n" +
                    kSeparatorBlock +
                    "0 of 1 files were updated\n0 of 2 texts were found and replaced\n" +
                    kSeparatorBlock,
                "", {}},
        RunCase{"Version", {}, {"--version"}, 0, "korvane-run " KORVANE_VERSION "\n", "", kUntouched},
        RunCase{"Help", {}, {"--help", "{ws}"}, 0, kHelpText, "", kUntouched}),
    test::CaseName());

// --json cases compare the parsed document with the parsed `out`, so the layout of the text does
// not matter; parsing also fails on anything that is not one valid UTF-8 JSON document.
class JsonCases : public RunnerTest, public testing::WithParamInterface<RunCase> {};

// A failed run still prints a document, with the message under "error", and gives the message as
// plain text on standard error too, so both streams are compared.
TEST_P(JsonCases, PrintsOneDocument) {
  const RunCase& c = GetParam();
  Change(c.changes);
  const ProcessResult result = Run(c.arguments);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(nlohmann::json::parse(result.out),
            nlohmann::json::parse(Expand(c.out, workspace_.Folder())));
  EXPECT_EQ(result.err, Expand(c.err, workspace_.Folder()));
  EXPECT_EQ(OutputFiles(), c.output);
}

// A dry run says "written": true as well, for a file that a real run would write, so only
// "dry_run" tells the two documents apart.
const std::string kJsonFile =
    R"({"number": 1, "name": "a.txt", "blocks": [{"id": "1", "found": true},
        {"id": "2", "found": false}], "written": true})";
// The three lists hold file numbers, not names. File 1 missed one of its two blocks, so it is in
// the middle list alone.
const std::string kJsonEnd =
    R"("totals": {"files_updated": 1, "files_total": 1, "blocks_found": 1, "blocks_total": 2},
       "fully_updated": [], "partially_updated": [1], "not_updated": []})";

// name_hex and id_hex stand beside a text that is not valid UTF-8 and give its exact bytes, two
// digits each: "b", FF and ".txt" make 62 ff 2e 74 78 74. The readable field is not enough, since
// different invalid bytes show as the same U+FFFD. RunError fails after Output was emptied,
// SettingsError before.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonCases,
    testing::Values(
        RunCase{"Run", {}, {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "files": [)" + kJsonFile + "], " + kJsonEnd, "", kUpdated},
        RunCase{"DryRun", {}, {"--dry-run", "--json", "{ws}"}, 0,
                 R"({"dry_run": true, "files": [)" + kJsonFile + "], " + kJsonEnd, "", kUntouched},
        // Neither the report's language nor its details change the document.
        RunCase{"SettingsDoNotMatter",
                 {{"Settings.txt", "lang=de\r\ndetails=0\r\n"}}, {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "files": [)" + kJsonFile + "], " + kJsonEnd, "", kUpdated},
        RunCase{"NamesAndIdsThatAreNotUtf8",
                 {{"Input/a.txt", std::nullopt},
                  {"Input/b\xFF.txt", "old one\n"},
                  {"Replacement/ItemsToBeReplaced.txt", "UPDATE_BEGIN_\xFE\nold one\nUPDATE_END_\xFE\n"},
                  {"Replacement/Replacement.txt", "UPDATE_BEGIN_\xFE\nnew\nUPDATE_END_\xFE\n"}},
                 {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "files": [{"number": 1, "name": "b\ufffd.txt",
                     "name_hex": "62ff2e747874", "blocks": [{"id": "\ufffd", "id_hex": "fe",
                     "found": true}], "written": true}],
                     "totals": {"files_updated": 1, "files_total": 1, "blocks_found": 1,
                     "blocks_total": 1},
                     "fully_updated": [1], "partially_updated": [], "not_updated": []})",
                 "", {{"b\xFF.txt", "new\r\n"}}},
        RunCase{"RunError",
                 {{"Replacement/ItemsToBeReplaced.txt", std::nullopt}}, {"--json", "{ws}"}, 1,
                 R"({"dry_run": false, "files": [], "error": "Cannot open file \"{ws}/Replacement/ItemsToBeReplaced.txt\". No such file or directory"})",
                 "Cannot open file \"{ws}/Replacement/ItemsToBeReplaced.txt\". No such file or "
                 "directory\n",
                 {}},
        RunCase{"SettingsError",
                 {{"Settings.txt", "details=maybe\r\n"}}, {"--json", "{ws}"}, 1,
                 R"({"dry_run": false, "files": [], "error": "Settings file \"{ws}/Settings.txt\", line 1: 'maybe' is not a valid boolean value"})",
                 "Settings file \"{ws}/Settings.txt\", line 1: 'maybe' is not a valid boolean "
                 "value\n",
                 kUntouched}),
    test::CaseName());

// The listing may give either file first, so the numbers and the order of the file lines are
// worked out from it instead of being fixed.
TEST_F(RunnerTest, NumbersFilesInListingOrder) {
  // The blocks stand in the reverse order of the block list: the report still names 1 before 2,
  // while the output keeps the order of the input's lines.
  Put("Input/a.txt", "old two\nold one\n");  // both blocks
  Put("Input/b.txt", "neither\n");
  const std::vector<std::string> listing = InputListing();
  ASSERT_EQ(listing.size(), 2u);
  const std::string a = listing[0] == "a.txt" ? "1" : "2";
  const std::string b = listing[0] == "a.txt" ? "2" : "1";
  const std::string aLines = a + ". a.txt\n    1 - found & replaced\n    2 - found & replaced\n";
  const std::string bLines = b + ". b.txt\n    1 - not\n    2 - not\n";
  const ProcessResult result = Run({"{ws}"});
  EXPECT_EQ(result.status, 0);
  // File lines follow the listing, but the closing sections have a fixed order, fully updated
  // before not updated, whichever file came first. No file is partially updated, so that section
  // is missing altogether.
  EXPECT_EQ(result.out, (a == "1" ? aLines + bLines : bLines + aLines) + kSeparatorBlock +
                            "1 of 2 files were updated\n2 of 4 texts were found and replaced\n" +
                            kSeparatorBlock + "Fully updated files:\n\n" + a + ". a.txt\n" +
                            kSeparatorBlock + "No updated files:\n\n" + b + ". b.txt\n" +
                            kSeparatorBlock);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(OutputFiles(), (Files{{"a.txt", "new two\r\nnew one\r\n"}}));
}

// A folder inside Input cannot be read as a file and ends the run. Whether a.txt was done by then
// depends on the listing, so the test works out which of two outcomes to expect.
TEST_F(RunnerTest, RunErrorKeepsTheLinesOfFinishedFiles) {
  fs::create_directory(workspace_.Path("Input/sub"));
  const bool fileFirst = InputListing()[0] == "a.txt";
  const ProcessResult result = Run({"{ws}"});
  EXPECT_EQ(result.status, 1);
  // The lines of a finished file stay, but no totals follow, since the run did not reach its end.
  // With the folder first there is nothing to print.
  EXPECT_EQ(result.out, fileFirst ? kEnglishFile : "");
  EXPECT_EQ(result.err, Expand("Cannot open file \"{ws}/Input/sub\". Is a directory\n",
                               workspace_.Folder()));
  EXPECT_EQ(OutputFiles(), fileFirst ? kUpdated : Files{});
}

// Without ignoring SIGXFSZ a file-size limit kills the runner with no message at all.
TEST_F(RunnerTest, FileSizeLimitIsAStreamWriteError) {
  // Block 1 is found, so the file has to be written: "new one" and the long line with their CRLF
  // endings come to 9 + 4,098 = 4,107 bytes, well over the limit of 1,024.
  Put("Input/a.txt", "old one\n" + std::string(4096, 'x') + "\n");
  ProcessSetup setup;
  setup.fileSizeLimit = 1024;
  const ProcessResult result = Run({"{ws}"}, setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Stream write error\n");
  // Neither a partial a.txt nor a temporary file may stay behind.
  EXPECT_EQ(OutputFiles(), Files{});
}

// The files are written although the report cannot be printed, and the status must still be 1, so
// that the lost report does not pass for success.
TEST_F(RunnerTest, UnwritableStandardOutputFailsAfterTheRun) {
  ProcessSetup setup;
  // On Linux each write to /dev/full fails with "No space left on device".
  setup.stdoutPath = "/dev/full";
  const ProcessResult result = Run({"{ws}"}, setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Cannot write to standard output. No space left on device\n");
  EXPECT_EQ(OutputFiles(), kUpdated);
}

// --help and --version must not claim success when nothing could be printed.
TEST_F(RunnerTest, UnwritableStandardOutputFailsHelpAndVersion) {
  ProcessSetup setup;
  setup.stdoutPath = "/dev/full";
  for (const std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const ProcessResult result = Run({option}, setup);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Cannot write to standard output. No space left on device\n");
  }
}

// The runner takes the folder of its own executable when no WORKSPACE is given, so the test starts
// a copy placed in the temporary workspace and leaves the build folder alone.
TEST_F(RunnerTest, DefaultWorkspaceIsTheExecutablesFolder) {
  const fs::path copy = workspace_.Path("korvane-run");
  fs::copy_file(RunnerPath(), copy);
  const ProcessResult result = RunProcess(copy.string(), {});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kEnglishReport);
  EXPECT_EQ(OutputFiles(), kUpdated);
}

// The progress line waits half a second, which this run outlasts: its standard output is a FIFO
// that is read only after 0.7 s, and the report is more than a pipe holds, so the run stalls
// half-way. Standard error is a pipe, and must stay empty.
TEST_F(RunnerTest, NoProgressLineInAPipe) {
  // With a.txt this makes 2,001 files. Each takes at least 46 bytes in the file lines and 9 in the
  // closing section, so the report has at least 2,001 * 55 = 110,055 bytes, more than the 64 KiB a
  // pipe holds by default on Linux.
  for (int i = 0; i < 2000; ++i) Put("Input/f" + std::to_string(i) + ".txt", kInput);
  // Gives the expected report. Input must not change between the two runs, or the files could be
  // listed in another order.
  const ProcessResult plain = Run({"{ws}"});
  const std::string fifo = workspace_.Path("report.fifo");
  test::MakeFifo(fifo);
  std::string held;
  // Opening a FIFO for reading waits for a writer, and opening it for writing waits for a reader,
  // so the reading side needs a thread of its own while Run waits for the runner.
  std::thread reader([&fifo, &held] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    char buffer[4096];
    for (ssize_t length; (length = ::read(fd, buffer, sizeof buffer)) > 0;) {
      held.append(buffer, static_cast<std::size_t>(length));
    }
    ::close(fd);
  });
  ProcessSetup setup;
  setup.stdoutPath = fifo;
  const ProcessResult result = Run({"{ws}"}, setup);
  // `held` belongs to the reader thread until this join, so it may be compared only afterwards.
  reader.join();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // Guards the test itself: a report that fits in the pipe would let the run finish without
  // stalling, and an empty standard error would then prove nothing.
  EXPECT_GT(plain.out.size(), 100000u);
  EXPECT_EQ(held, plain.out);
}

// Only the totals and the section headings are bold; the lines of files and blocks stay plain.
TEST_F(RunnerTest, BoldLinesOnATerminal) {
  ProcessSetup setup;
  setup.stdoutIsTerminal = true;
  setup.unsetEnv = {"NO_COLOR"};
  const ProcessResult result = Run({"{ws}"}, setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kEnglishFile + kSeparatorBlock +
                            "\x1b[1m1 of 1 files were updated\x1b[0m\n"
                            "\x1b[1m1 of 2 texts were found and replaced\x1b[0m\n" +
                            kSeparatorBlock + "\x1b[1mPartially updated files:\x1b[0m\n\n1. a.txt\n" +
                            kSeparatorBlock);

  // Standard output is still a terminal, so NO_COLOR alone has to bring back the plain report.
  setup.setEnv = {{"NO_COLOR", "1"}};
  EXPECT_EQ(Run({"{ws}"}, setup).out, kEnglishReport);
}

// Whether `text` holds a byte that a terminal acts on, other than the line break.
bool HasControl(const std::string& text) {
  for (const char byte : text) {
    // Where char is signed, a byte such as E2 would be negative and count as below 0x20. The cast
    // keeps the bytes of UTF-8 letters from being taken for controls.
    const auto value = static_cast<unsigned char>(byte);
    if ((value < 0x20 && byte != '\n') || value == 0x7F) return true;
  }
  return false;
}

// A file named to forge an outcome line under another file (cursor up, erase the line, carriage
// return), and a block id that would reverse the rest of its line: on a terminal both show as
// escapes and nothing in the report acts on the terminal; in a pipe they are the bytes they are.
TEST_F(RunnerTest, HostileNamesShowAsEscapesOnATerminal) {
  // The fake line says that block 1 was found, while the file's real outcome is "not", so a forged
  // report would differ from the true one.
  const std::string forged = "z\x1b[1A\x1b[2K\r    1 - found & replaced";
  // The literal is split because a hexadecimal escape takes every hex digit that follows: "\xae3"
  // would be a single escape, too large for a char. The three bytes are U+202E, which makes a
  // terminal that supports it show the following text right to left.
  const std::string reversing = "\xe2\x80\xae" "3";
  Put("Input/" + forged, "nothing to find\n");
  Put("Replacement/ItemsToBeReplaced.txt",
      std::string(kItems) + "UPDATE_BEGIN_" + reversing + "\nnever\nUPDATE_END_" + reversing + "\n");
  Put("Replacement/Replacement.txt", std::string(kReplacement) + "UPDATE_BEGIN_" + reversing +
                                         "\nnew\nUPDATE_END_" + reversing + "\n");
  ProcessSetup terminal;
  terminal.stdoutIsTerminal = true;
  terminal.stderrIsTerminal = true;
  // Bold would put the runner's own escapes into the output, and HasControl could not tell them
  // from those in the names.
  terminal.setEnv = {{"NO_COLOR", "1"}};
  const ProcessResult shown = Run({"{ws}"}, terminal);
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find(". z\\x1b[1A\\x1b[2K\\x0d    1 - found & replaced\n    1 - not\n"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("\n    \\u202e3 - not\n"), std::string::npos) << shown.out;
  EXPECT_FALSE(HasControl(shown.out)) << shown.out;
  // HasControl lets these bytes through, all of them being above 0x7F, so they need a check of
  // their own.
  EXPECT_EQ(shown.out.find("\xe2\x80\xae"), std::string::npos);

  // A pipe gets the raw bytes, so a program that reads the report can match them with the names in
  // the folder.
  const ProcessResult piped = Run({"{ws}"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_NE(piped.out.find(". " + forged + "\n    1 - not\n"), std::string::npos);
  EXPECT_NE(piped.out.find("\n    " + reversing + " - not\n"), std::string::npos);
}

// A settings value that would retitle the terminal and ring its bell: the message names it.
TEST_F(RunnerTest, ErrorTextShowsEscapesOnATerminal) {
  Put("Settings.txt", "lang=EN\ndetails=\x1b]0;pwned\x07\n");
  ProcessSetup terminal;
  // Only standard error is a terminal here: the stream that takes the message decides whether it
  // is escaped, not standard output.
  terminal.stderrIsTerminal = true;
  const ProcessResult shown = Run({"{ws}"}, terminal);
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.err, "Settings file \"" + workspace_.Path("Settings.txt") +
                           "\", line 2: '\\x1b]0;pwned\\x07' is not a valid boolean value\n");

  const ProcessResult piped = Run({"{ws}"});
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(piped.err, "Settings file \"" + workspace_.Path("Settings.txt") +
                           "\", line 2: '\x1b]0;pwned\x07' is not a valid boolean value\n");
}

// Wide names on a terminal 40 columns wide: every progress line fits in 39 columns, so the
// terminal never wraps it and no redraw leaves a line behind. The run is held past the progress
// line's quiet start by a FIFO on standard output that is read only after 0.7 s.
TEST_F(RunnerTest, ProgressLineFitsWideNames) {
  // The 16 Chinese characters take 32 columns but 48 bytes. With a number and ".txt" a name needs
  // at least 37 columns, so with a counter such as "2/2001 " before it the line cannot fit in 39
  // and has to be cut by columns, not by bytes or characters.
  for (int i = 0; i < 2000; ++i) {
    Put("Input/文件文件文件文件文件文件文件文件" + std::to_string(i) + ".txt", kInput);
  }
  const std::string fifo = workspace_.Path("report.fifo");
  test::MakeFifo(fifo);
  std::thread reader([&fifo] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
  });
  ProcessSetup setup;
  setup.stdoutPath = fifo;
  setup.stderrIsTerminal = true;
  setup.terminalColumns = 40;
  const ProcessResult result = Run({"{ws}"}, setup);
  reader.join();
  EXPECT_EQ(result.status, 0);
  // Each drawing is "\r\x1b[J", the line, "\r"; the last erase ends the run.
  int drawn = 0;  // lines that show a wide name
  for (std::size_t at = 0; (at = result.err.find("\r\x1b[J", at)) != std::string::npos;) {
    at += 4;
    // The line ends at the next carriage return. After the last erase there is none, and the
    // search stops.
    const std::size_t end = result.err.find('\r', at);
    if (end == std::string::npos) break;
    const std::string line = result.err.substr(at, end - at);
    EXPECT_LE(TerminalColumns(line), 39) << line;
    if (line.find("文") != std::string::npos) ++drawn;
  }
  // Without a drawn line the loop above would have checked nothing.
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(result.err.substr(result.err.size() - 4), "\r\x1b[J");
}

TEST_F(RunnerTest, ReadableDiffOnATerminal) {
  ProcessSetup setup;
  setup.stdoutIsTerminal = true;
  setup.setEnv = {{"NO_COLOR", "1"}};
  const ProcessResult result = Run({"--diff", "--dry-run", "{ws}"}, setup);
  EXPECT_EQ(result.status, 0);
  // The same options with a pipe as standard output give kDiff, as the case DiffOfADryRun shows,
  // so the terminal alone makes the difference.
  EXPECT_EQ(result.out, kEnglishReport + kReadableDiff);
}

}  // namespace
}  // namespace korvane
