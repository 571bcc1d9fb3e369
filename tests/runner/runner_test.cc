// End-to-end runs of the built korvane-run over temporary workspaces: standard output, standard
// error, exit status and the bytes left in Output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "runner/usage_texts.h"
#include "runner/terminal_text.h"
#include "tests/runner/process.h"
#include "tests/runner/sample_blocks.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/report_text.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path in the workspace -> bytes

using test::kInput;
using test::kSeparatorText;
using test::TotalsText;
using test::kItems;
using test::kOutput;
using test::kReplacement;

const std::string kEnglishFile = "1. a.txt\n    1 - found & replaced\n    2 - not\n";
const std::string kEnglishTotals = TotalsText({1, 1, 1, 2});
const std::string kEnglishSection = "Partially updated files:\n\n1. a.txt\n" + kSeparatorText;
const std::string kEnglishReport = kEnglishFile + kEnglishTotals + kEnglishSection;
const std::string kRussianShortReport =
    "1. a.txt\n    1 - найдено и заменено\n    2 - нет\n" + TotalsText({1, 1, 1, 2}, "RU");
const std::string kBadUsageTail = UsageLine() +
                                  "Try 'korvane-run --help' for more information.\n";

// A temporary workspace: both block lists, Input/a.txt and a stale file in Output.
class RunnerTest : public testing::Test {
 protected:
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

  ProcessResult Run(std::vector<std::string> arguments, const ProcessSetup& setup = {}) const {
    for (std::string& argument : arguments) argument = Expand(argument, workspace_.Folder());
    return RunProcess(RunnerPath(), arguments, setup);
  }

  Files OutputFiles() const { return workspace_.Output(); }
  std::vector<std::string> InputListing() const { return workspace_.InputListing(); }

  test::Workspace workspace_;
};

struct RunCase {
  std::string name;
  std::map<std::string, std::optional<std::string>> changes;  // nullopt removes the file
  std::vector<std::string> arguments;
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

const Files kUntouched{{"stale.txt", "left by an earlier run\r\n"}};
const Files kUpdated{{"a.txt", kOutput}};
const std::string kRussianOff = "lang=RU\r\ndetails=0\r\n";
// kInput against kOutput: every line changed, its ending too. A pipe gets the patch, a terminal
// the readable view.
const std::string kDiff =
    "--- Input/a.txt\n+++ Output/a.txt\n@@ -1,3 +1,3 @@\n-keep\n-old one\n-end\n"
    "\\ No newline at end of file\n+keep\r\n+new one\r\n+end\r\n";
const std::string kReadableDiff =
    "--- Input/a.txt\n+++ Output/a.txt\n@@ -1,3 +1,3 @@\n-keep<LF>\n-old one<LF>\n-end\n"
    "\\ No newline at end of file\n+keep<CR><LF>\n+new one<CR><LF>\n+end<CR><LF>\n";
const std::string kNoReplacementFile =
    "Cannot open file \"{ws}/Replacement/Replacement.txt\". No such file or directory\n";
// Block 2 in capitals.
const std::string kInputWithCase = "keep\nold one\nOLD TWO\n";
const std::string kCaseHint = "        would match at line 3 if letter case were ignored\n";
const std::string kItemsWithoutEnd = "UPDATE_BEGIN_1\r\nold one\r\n";
// Standard error after a run that wrote a.txt.
const std::string kWritten = "1 file written to {ws}/Output\n";
const std::string kWrittenInRussian = "1 файл записан в {ws}/Output\n";
// The warning on what the emptying of Output left, before the entries it names.
const std::string kStayed =
    "warning: entries of Output that could not be deleted stay beside the files this run writes "
    "(read-only files are kept on purpose): ";
// --explain's lines after the report, for kItems over one file that holds block 1 only.
const std::string kEnglishSummary =
    "block 1: found in 1 file\nblock 2: found in no file\n" + kSeparatorText;

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerCases,
    testing::Values(
        RunCase{"EnglishWithDetailsByDefault", {}, {"{ws}"}, 0, kEnglishReport, kWritten, kUpdated},
        RunCase{"TrailingSeparator", {}, {"{ws}/"}, 0, kEnglishReport, kWritten, kUpdated},
        RunCase{"RussianFromSettings",
                {{"Settings.txt", kRussianOff}}, {"{ws}"}, 0, kRussianShortReport,
                kWrittenInRussian, kUpdated},
        RunCase{"OptionsOverrideSettings",
                {{"Settings.txt", kRussianOff}},
                {"--lang", "EN", "--details", "on", "{ws}"}, 0, kEnglishReport, kWritten, kUpdated},
        RunCase{"OptionsWithoutSettings",
                {}, {"{ws}", "--details=off", "--lang=RU"}, 0, kRussianShortReport,
                kWrittenInRussian, kUpdated},
        RunCase{"EnglishWithoutDetails",
                {}, {"--details", "off", "{ws}"}, 0, kEnglishFile + kEnglishTotals, kWritten,
                kUpdated},
        // Standard error speaks English where the report has no texts, as an error does.
        RunCase{"OtherLanguageShowsOnlyFileLines",
                {{"Settings.txt", "lang=de\r\ndetails=-1\r\n"}}, {"{ws}"}, 0, "1. a.txt\n",
                kWritten, kUpdated},
        RunCase{"QuietSaysNothingOnTheFilesWritten",
                {}, {"--quiet", "{ws}"}, 0, kEnglishReport, "", kUpdated},
        RunCase{"EmptyInput",
                {{"Input/a.txt", std::nullopt}}, {"{ws}"}, 0,
                TotalsText({0, 0, 0, 0}),
                "warning: Input folder \"{ws}/Input\" is empty\n", {}},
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
                {"--lang", "en", "--details", "on", "{ws}"}, 0, kEnglishReport, kWritten, kUpdated},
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
                {}, {"--diff", "{ws}"}, 0, kEnglishReport + kDiff, kWritten, kUpdated},
        RunCase{"DiffOfADryRun", {}, {"--dry-run", "--diff", "{ws}"}, 0, kEnglishReport + kDiff, "",
                kUntouched},
        RunCase{"DiffOfEveryOccurrence",
                {{"Input/a.txt", "old one\r\nkeep\r\nold one\r\n"}},
                {"--all", "--dry-run", "--diff", "--details", "off", "{ws}"}, 0,
                "1. a.txt\n    1 - found & replaced\n    2 - not\n" + kEnglishTotals +
                    "--- Input/a.txt\n+++ Output/a.txt\n@@ -1,3 +1,3 @@\n-old one\r\n"
                    "+new one\r\n keep\r\n-old one\r\n+new one\r\n",
                "", kUntouched},
        RunCase{"DiffOnlyOfWrittenFiles",
                {{"Input/a.txt", "nothing to replace\n"}}, {"--diff", "--details=off", "{ws}"}, 0,
                "1. a.txt\n    1 - not\n    2 - not\n" + TotalsText({0, 1, 0, 2}),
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
        // The workspace's findings come after those of the block list files.
        RunCase{"CheckLooksAtInputFiles",
                {{"Input/a.txt", "\xEF\xBB\xBFkeep\nold one\n"},
                 {"Replacement/ItemsToBeReplaced.txt", kItemsWithoutEnd}},
                {"--check", "{ws}"}, 1,
                "Replacement/ItemsToBeReplaced.txt:1: block 1 has no end marker; it runs to the "
                "end of the file\n"
                "Replacement/Replacement.txt:4: block 2 is never used: no block with this id is "
                "looked for\n"
                "Replacement/Replacement.txt: the total of texts found counts the blocks of this "
                "file (2 per file), not the block attempts (1 per file)\n"
                "Input/a.txt:1: starts with a UTF-8 byte-order mark, which belongs to line 1: a "
                "block matches there only if its first line starts with the mark too\n",
                "", kUntouched},
        // The findings about the block list files too.
        RunCase{"CheckInTheReportsLanguage",
                {{"Input/a.txt", std::string("\xFF\xFEo\0l\0d\0", 8)},
                 {"Replacement/ItemsToBeReplaced.txt", kItemsWithoutEnd},
                 {"Settings.txt", kRussianOff}},
                {"--check", "{ws}"}, 1,
                "Replacement/ItemsToBeReplaced.txt:1: у блока 1 нет маркера конца; он идет до конца "
                "файла\n"
                "Replacement/Replacement.txt:4: блок 2 не используется: блок с этим id не ищется\n"
                "Replacement/Replacement.txt: итог найденных текстов считает блоки этого файла (2 на "
                "файл), а не попытки блоков (1 на файл)\n"
                "Input/a.txt: текст в кодировке UTF-16LE (по метке порядка байтов): ни один блок в "
                "нем не найдется, ведь строки сравниваются побайтно, без перекодирования; с "
                "--utf16 он читался бы как текст\n",
                "", kUntouched},
        RunCase{"CheckWithoutFindingsInRussian",
                {}, {"--lang", "ru", "--check", "{ws}"}, 0, "Замечаний нет\n", "", kUntouched},
        // A settings file that would stop a run does not stop a check, which speaks English then.
        RunCase{"CheckDespiteBadSettings",
                {{"Settings.txt", "lang=RU\r\n\r\n"}, {"Input/sub/a.txt", "x"}},
                {"--check", "{ws}"}, 1,
                "Input/sub: is a folder; the run stops at it with an error\n", "",
                kUntouched},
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
                    kEnglishSection + kEnglishSummary,
                kWritten, {{"a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        RunCase{"ExplainBehindAMark",
                {{"Input/a.txt", "\xEF\xBB\xBFold one\nold two\n"}}, {"--explain", "{ws}"}, 0,
                "1. a.txt\n    1 - not\n        would match at line 1 if the UTF-8 byte-order mark "
                "that starts the file were ignored\n    2 - found & replaced\n" +
                    kEnglishTotals + kEnglishSection +
                    "block 1: found in no file\nblock 2: found in 1 file\n" + kSeparatorText,
                kWritten, {{"a.txt", "\xEF\xBB\xBFold one\r\nnew two\r\n"}}},
        RunCase{"ExplainInRussian",
                {{"Input/a.txt", kInputWithCase}, {"Settings.txt", kRussianOff}}, {"--explain", "{ws}"},
                0,
                "1. a.txt\n    1 - найдено и заменено\n    2 - нет\n"
                "        нашелся бы в строке 3, если не учитывать регистр букв\n" +
                    TotalsText({1, 1, 1, 2}, "RU") +
                    "блок 1: найден в 1 файле\nблок 2: не найден ни в одном файле\n" +
                    kSeparatorText,
                kWrittenInRussian, {{"a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        RunCase{"ExplainWithoutTextsInTheLanguage",
                {{"Input/a.txt", kInputWithCase}, {"Settings.txt", "lang=de\r\n"}},
                {"--explain", "{ws}"}, 0,
                "1. a.txt\n", kWritten, {{"a.txt", "keep\r\nnew one\r\nOLD TWO\r\n"}}},
        // Each hint goes right under its own block's line.
        RunCase{"ExplainEveryMiss",
                {{"Input/a.txt", "x\na\n"},
                 {"Replacement/ItemsToBeReplaced.txt",
                  "UPDATE_BEGIN_1\na\nb\nUPDATE_END_1\nUPDATE_BEGIN_2\nold two\nUPDATE_END_2\n"}},
                {"--explain", "--details", "off", "{ws}"}, 0,
                "1. a.txt\n    1 - not\n        line 1 of the block matches at line 2; the file "
                "ends before block line 2\n    2 - not\n        the first line of the block "
                "occurs nowhere in the file\n" +
                    TotalsText({0, 1, 0, 2}) + "block 1: found in no file\nblock 2: found in no file\n" +
                    kSeparatorText,
                "", {}},
        // Block 1 twice in a.txt: the note under its line says where the copy left alone is.
        RunCase{"ExplainNotesAnotherOccurrence",
                {{"Input/a.txt", "old one\nx\nold one\n"}}, {"--explain", "--details", "off", "{ws}"},
                0,
                "1. a.txt\n    1 - found & replaced\n        occurs again at line 3; only the "
                "first occurrence is replaced; --all replaces every one\n    2 - not\n        the "
                "first line of the block occurs nowhere in the file\n" +
                    kEnglishTotals + kEnglishSummary,
                kWritten, {{"a.txt", "new one\r\nx\r\nold one\r\n"}}},
        // With --all both copies go, and the note says how many instead.
        RunCase{"ExplainCountsEveryOccurrence",
                {{"Input/a.txt", "old one\nx\nold one\nold two\n"}},
                {"--all", "--explain", "--details", "off", "{ws}"}, 0,
                "1. a.txt\n    1 - found & replaced\n        replaced 2 occurrences\n"
                "    2 - found & replaced\n        replaced 1 occurrence\n" +
                    TotalsText({1, 1, 2, 2}) + "block 1: found in 1 file\nblock 2: found in 1 file\n" +
                    kSeparatorText,
                kWritten, {{"a.txt", "new one\r\nx\r\nnew one\r\nnew two\r\n"}}},
        RunCase{"ExplainCountsEveryOccurrenceInRussian",
                {{"Input/a.txt", "old one\nold one\nold one\n"}},
                {"--all", "--explain", "--lang", "RU", "--details", "off", "{ws}"}, 0,
                "1. a.txt\n    1 - найдено и заменено\n        заменено вхождений: 3\n"
                "    2 - нет\n        первая строка блока не встречается в файле\n" +
                    TotalsText({1, 1, 1, 2}, "RU") +
                    "блок 1: найден в 1 файле\nблок 2: не найден ни в одном файле\n" +
                    kSeparatorText,
                kWrittenInRussian, {{"a.txt", "new one\r\nnew one\r\nnew one\r\n"}}},
        RunCase{"ExplainNotesAnotherOccurrenceInRussian",
                {{"Input/a.txt", "old one\nold one\nold two\n"}},
                {"--explain", "--lang", "RU", "--details", "off", "{ws}"}, 0,
                "1. a.txt\n    1 - найдено и заменено\n        встречается снова в строке 2; "
                "заменяется только первое вхождение; --all заменяет все\n"
                "    2 - найдено и заменено\n" +
                    TotalsText({1, 1, 2, 2}, "RU") +
                    "блок 1: найден в 1 файле\nблок 2: найден в 1 файле\n" + kSeparatorText,
                kWrittenInRussian, {{"a.txt", "new one\r\nold one\r\nnew two\r\n"}}},
        RunCase{"Version", {}, {"--version"}, 0, "korvane-run " KORVANE_VERSION "\n", "", kUntouched},
        RunCase{"Help", {}, {"--help", "{ws}"}, 0, HelpText(), "", kUntouched}),
    test::CaseName());

// --json cases compare the parsed document with the parsed `out`, so the layout of the text does
// not matter; parsing also fails on anything that is not one valid UTF-8 JSON document.
class JsonCases : public RunnerTest, public testing::WithParamInterface<RunCase> {};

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

// Entries the system will not delete, root or not: those on a file system mounted read-only, made
// with a bind mount in a mount namespace of the runner's own. The emptying names them and goes on.
struct FrozenCase {
  std::string name;
  std::string frozen;  // the folder of the workspace mounted read-only
  std::vector<std::string> options;
  std::string err;
  int status;
};

void PrintTo(const FrozenCase& c, std::ostream* out) { *out << c.name; }

class FrozenOutput : public RunnerTest, public testing::WithParamInterface<FrozenCase> {};

TEST_P(FrozenOutput, NamesWhatCouldNotBeDeleted) {
  const FrozenCase& c = GetParam();
  if (RunProcess("/usr/bin/unshare", {"-m", "--propagation", "private", "true"}).status != 0) {
    GTEST_SKIP() << "this machine gives no mount namespace to the tests (unshare -m fails), so "
                    "no folder can be mounted read-only for the runner alone";
  }
  Put("Output/frozen/held.txt", "held\r\n");
  std::vector<std::string> arguments = {
      "-m", "--propagation", "private", "sh", "-c",
      "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 99; shift; "
      "exec \"$@\"",
      "sh", workspace_.Path(c.frozen), RunnerPath()};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.push_back(workspace_.Folder());
  const ProcessResult result = RunProcess("/usr/bin/unshare", arguments);
  ASSERT_NE(result.status, 99) << "the read-only mount failed: " << result.err;
  EXPECT_EQ(result.err, Expand(c.err, workspace_.Folder()));
  EXPECT_EQ(result.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrozenOutput,
    testing::Values(
        // The files the run writes go beside them all the same.
        FrozenCase{"FolderInOutputsTree", "Output/frozen", {"--recursive"},
                   kStayed + "frozen/held.txt\n" + kWritten, 0},
        // Nothing can be written either, and the run says so after naming what stayed.
        FrozenCase{"Output", "Output", {},
                   "warning: subfolders left in Output from an earlier run stay as they are, "
                   "since a run without --recursive empties only Output's own files: frozen/\n" +
                       kStayed + "stale.txt\nCannot create file \"{ws}/Output/a.txt\". Read-only "
                       "file system\n",
                   1}),
    test::CaseName());

const char* const kQuotedExclude =
    "--exclude '*.bak': the single quotes are part of the pattern (the shell passed them on, as "
    "cmd does), so it matches only names that start and end with a quote; quote the pattern "
    "with double quotes instead: \\\"*.bak\\\"";

// The emptying of Output comes after the warnings before the run, yet before the first file: the
// document still takes its warning, and --quiet leaves it out with the rest.
TEST_F(RunnerTest, JsonWarnsOfWhatTheEmptyingLeft) {
  test::MakeReadOnlyFile(workspace_.Path("Output/ro.txt"), "kept");
  const ProcessResult warned = Run({"--json", "{ws}"});
  ASSERT_EQ(warned.status, 0) << warned.err;
  EXPECT_EQ(nlohmann::json::parse(warned.out)["warnings"],
            nlohmann::json::parse(
                R"([{"text": "entries of Output that could not be deleted stay beside the files )"
                R"(this run writes (read-only files are kept on purpose): ro.txt"}])"));
  const ProcessResult quiet = Run({"--json", "--quiet", "{ws}"});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_FALSE(nlohmann::json::parse(quiet.out).contains("warnings"));
}

// A GLOB given with its single quotes, as cmd passes it on, is a warning in the document too.
TEST_F(RunnerTest, JsonWarnsOfAQuotedGlob) {
  const ProcessResult warned = Run({"--json", "--exclude", "'*.bak'", "{ws}"});
  ASSERT_EQ(warned.status, 0) << warned.err;
  EXPECT_EQ(nlohmann::json::parse(warned.out)["warnings"],
            nlohmann::json::parse(std::string(R"([{"text": ")") + kQuotedExclude + R"("}])"));
}

const std::string kJsonFile =
    R"({"number": 1, "name": "a.txt", "blocks": [{"id": "1", "found": true},
        {"id": "2", "found": false}], "written": true})";
const std::string kJsonEnd =
    R"("totals": {"files_updated": 1, "files_total": 1, "blocks_found": 1, "blocks_total": 2},
       "fully_updated": [], "partially_updated": [1], "not_updated": []})";

INSTANTIATE_TEST_SUITE_P(
    Table, JsonCases,
    testing::Values(
        RunCase{"Run", {}, {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "warnings": [], "files": [)" + kJsonFile + "], " + kJsonEnd,
                 "", kUpdated},
        RunCase{"DryRun", {}, {"--dry-run", "--json", "{ws}"}, 0,
                 R"({"dry_run": true, "warnings": [], "files": [)" + kJsonFile + "], " + kJsonEnd,
                 "", kUntouched},
        RunCase{"EveryOccurrenceCounted",
                 {{"Input/a.txt", "old one\nold one\n"}}, {"--all", "--json", "{ws}"}, 0,
                 R"({"dry_run": false, "warnings": [], "files": [{"number": 1, "name": "a.txt",
                     "blocks": [{"id": "1", "found": true, "occurrences": 2},
                     {"id": "2", "found": false, "occurrences": 0}], "written": true}], )" +
                     kJsonEnd,
                 "", {{"a.txt", "new one\r\nnew one\r\n"}}},
        // Neither the report's language nor its details change the document: warnings are in
        // English.
        RunCase{"SettingsDoNotMatter",
                 {{"Settings.txt", "lang=RU\r\ndetails=0\r\n"},
                  {"Replacement/Replacement.txt",
                   "UPDATE_BEGIN_1\r\nnew one\r\nUPDATE_END_1\r\n"}},
                 {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "warnings": [{"file": "Replacement/ItemsToBeReplaced.txt",
                     "line": 4, "text": "Replacement.txt has no lines for block 2; its lines will be deleted"}],
                     "files": [)" + kJsonFile + "], " +
                     R"("totals": {"files_updated": 1, "files_total": 1, "blocks_found": 1,
                     "blocks_total": 1}, "fully_updated": [], "partially_updated": [1],
                     "not_updated": []})",
                 "", kUpdated},
        // The warnings about Input have neither file nor line; --quiet leaves the member out.
        RunCase{"InputWarning",
                 {{"Input/a.txt", std::nullopt}}, {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "warnings": [{"text": "Input folder \"{ws}/Input\" is empty"}],
                     "files": [], "totals": {"files_updated": 0, "files_total": 0, "blocks_found": 0,
                     "blocks_total": 0}, "fully_updated": [], "partially_updated": [],
                     "not_updated": []})",
                 "", {}},
        RunCase{"QuietLeavesWarningsOut",
                 {{"Input/a.txt", std::nullopt}}, {"--json", "--quiet", "{ws}"}, 0,
                 R"({"dry_run": false, "files": [], "totals": {"files_updated": 0, "files_total": 0,
                     "blocks_found": 0, "blocks_total": 0}, "fully_updated": [],
                     "partially_updated": [], "not_updated": []})",
                 "", {}},
        RunCase{"NamesAndIdsThatAreNotUtf8",
                 {{"Input/a.txt", std::nullopt},
                  {"Input/b\xFF.txt", "old one\n"},
                  {"Replacement/ItemsToBeReplaced.txt", "UPDATE_BEGIN_\xFE\nold one\nUPDATE_END_\xFE\n"},
                  {"Replacement/Replacement.txt", "UPDATE_BEGIN_\xFE\nnew\nUPDATE_END_\xFE\n"}},
                 {"--json", "{ws}"}, 0,
                 R"({"dry_run": false, "warnings": [], "files": [{"number": 1, "name": "b\ufffd.txt",
                     "name_hex": "62ff2e747874", "blocks": [{"id": "\ufffd", "id_hex": "fe",
                     "found": true}], "written": true}],
                     "totals": {"files_updated": 1, "files_total": 1, "blocks_found": 1,
                     "blocks_total": 1},
                     "fully_updated": [1], "partially_updated": [], "not_updated": []})",
                 "", {{"b\xFF.txt", "new\r\n"}}},
        RunCase{"RunError",
                 {{"Replacement/ItemsToBeReplaced.txt", std::nullopt}}, {"--json", "{ws}"}, 1,
                 R"({"dry_run": false, "warnings": [], "files": [], "error": "Cannot open file \"{ws}/Replacement/ItemsToBeReplaced.txt\". No such file or directory"})",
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

// A workspace with one mistake: the warnings before the run, then what standard error says after
// them (the files written, the run's error), the same with and without the warnings.
struct WarningCase {
  std::string name;
  std::map<std::string, std::optional<std::string>> changes;  // nullopt removes the file
  std::function<void(const fs::path& workspace)> prepare;     // entries beyond files, if any
  std::vector<std::string> options;
  std::string warnings;
  std::string after;  // standard error after the warnings
  int status = 0;
};

void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

void MakeOutputSubfolders(const fs::path& workspace) {
  fs::create_directories(workspace / "Output/old/deeper");
  test::WriteBytes(workspace / "Output/old/a.txt", "an earlier run's output\r\n");
  fs::create_directory(workspace / "Output/2024");
  test::WriteBytes(workspace / "Output/top.txt", "emptied by every run\r\n");
}

// Read-only files in Output, one in a subfolder an earlier walk of subfolders wrote: they stay
// through the emptying, and so does the folder that holds one.
void MakeReadOnlyOutputFiles(const fs::path& workspace) {
  fs::create_directories(workspace / "Output/old/deeper");
  test::WriteBytes(workspace / "Output/old/a.txt", "an earlier run's output\r\n");
  test::MakeReadOnlyFile((workspace / "Output/old/deeper/ro.txt").string(), "kept");
  test::MakeReadOnlyFile((workspace / "Output/ro.txt").string(), "kept");
  test::MakeReadOnlyFile((workspace / "Output/b.txt").string(), "kept");
}

class WarningCases : public RunnerTest, public testing::WithParamInterface<WarningCase> {};

// The warnings go to standard error only: standard output and the exit status are those of the
// same run with --quiet, which shows no warning and no line on the files written.
TEST_P(WarningCases, WarnWithoutChangingTheRun) {
  const WarningCase& c = GetParam();
  Change(c.changes);
  if (c.prepare) c.prepare(fs::path(workspace_.Folder()));
  std::vector<std::string> arguments = c.options;
  arguments.push_back("{ws}");
  const ProcessResult warned = Run(arguments);
  arguments.insert(arguments.begin(), "--quiet");
  const ProcessResult quiet = Run(arguments);

  EXPECT_EQ(warned.err, Expand(c.warnings + c.after, workspace_.Folder()));
  EXPECT_EQ(warned.status, c.status);
  EXPECT_EQ(warned.out, quiet.out);
  EXPECT_EQ(quiet.status, c.status);
  const std::string written = c.after.substr(0, c.after.find('\n') + 1);
  const std::string error =
      written.ends_with("{ws}/Output\n") ? c.after.substr(written.size()) : c.after;
  EXPECT_EQ(quiet.err, Expand(error, workspace_.Folder()));
}

const std::string kItemsFile = "warning: Replacement/ItemsToBeReplaced.txt:";

// `ascii` as UTF-16LE text behind its byte-order mark, as some Windows editors save files.
std::string Utf16LittleEndian(std::string_view ascii) {
  std::string wide = "\xff\xfe";
  for (const char c : ascii) wide += {c, '\0'};
  return wide;
}
const std::string kOneBlockReplacement = "UPDATE_BEGIN_1\r\nnew one\r\nUPDATE_END_1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, WarningCases,
    testing::Values(
        // Ids 1, 2, 1: the walk tries 1 twice and never lands on 2.
        WarningCase{"IdUsedTwiceInItems",
                    {{"Replacement/ItemsToBeReplaced.txt",
                      std::string(test::kItems) + "UPDATE_BEGIN_1\r\nmore\r\nUPDATE_END_1\r\n"}},
                    {}, {},
                    kItemsFile + "1: block 1 is tried 2 times on every file\n" + kItemsFile +
                        "4: block 2 is never tried: the walk over the blocks skips it\n" +
                        kItemsFile +
                        "7: id 1 is used again (first at line 1); all lines with this id are "
                        "looked for as one block\n",
                    ""},
        WarningCase{"IdUsedTwiceInReplacement",
                    {{"Replacement/Replacement.txt",
                      std::string(test::kReplacement) + "UPDATE_BEGIN_1\r\nmore\r\nUPDATE_END_1\r\n"}},
                    {}, {},
                    "warning: Replacement/Replacement.txt:7: id 1 is used again (first at line 1); "
                    "all lines with this id go in together\n",
                    kWritten},
        WarningCase{"LinesWillBeDeleted",
                    {{"Replacement/Replacement.txt", kOneBlockReplacement}}, {}, {},
                    kItemsFile +
                        "4: Replacement.txt has no lines for block 2; its lines will be deleted\n",
                    kWritten},
        WarningCase{"IdZero",
                    {{"Replacement/ItemsToBeReplaced.txt",
                      std::string(test::kItems) + "UPDATE_BEGIN_0\r\nend\r\nUPDATE_END_0\r\n"}},
                    {}, {},
                    kItemsFile +
                        "7: block 0 changes nothing: lines found for id 0 stay as they are\n",
                    kWritten},
        // Saved as UTF-16, the file holds no marker line the run knows, so no block at all.
        WarningCase{"ItemsInUtf16",
                    {{"Replacement/ItemsToBeReplaced.txt", Utf16LittleEndian(test::kItems)}},
                    {}, {},
                    "warning: Replacement/ItemsToBeReplaced.txt: is UTF-16LE text (by its "
                    "byte-order mark): its marker lines are not recognised, so it holds no block; "
                    "--utf16 would read it as text\n",
                    ""},
        WarningCase{"BeginWithoutEnd",
                    {{"Replacement/ItemsToBeReplaced.txt",
                      "UPDATE_BEGIN_1\r\nold one\r\nUPDATE_BEGIN_2\r\nold two\r\nUPDATE_END_2\r\n"}},
                    {}, {},
                    kItemsFile + "1: block 1 has no end marker; it runs to the end of the file\n" +
                        kItemsFile +
                        "3: marker line inside block 1 (line 1) is taken as one of its lines\n" +
                        kItemsFile +
                        "5: marker line inside block 1 (line 1) is taken as one of its lines\n",
                    ""},
        WarningCase{"MarkerLineSwallowed",
                    {{"Replacement/ItemsToBeReplaced.txt",
                      "UPDATE_BEGIN_1\r\nold one\r\nUPDATE_END_2\r\nUPDATE_END_1\r\n"
                      "UPDATE_BEGIN_2\r\nold two\r\nUPDATE_END_2\r\n"}},
                    {}, {},
                    kItemsFile +
                        "3: marker line inside block 1 (line 1) is taken as one of its lines\n",
                    ""},
        // The command line's globs come first, in the order of the options.
        WarningCase{"QuotedGlobs",
                    {}, {}, {"--include", "'*.txt'", "--exclude", "'*.bak'", "--include", "*"},
                    "warning: --include '*.txt': the single quotes are part of the pattern (the "
                    "shell passed them on, as cmd does), so it matches only names that start and "
                    "end with a quote; quote the pattern with double quotes instead: \"*.txt\"\n"
                    "warning: --exclude '*.bak': the single quotes are part of the pattern (the "
                    "shell passed them on, as cmd does), so it matches only names that start and "
                    "end with a quote; quote the pattern with double quotes instead: \"*.bak\"\n",
                    kWritten},
        WarningCase{"InputMissing",
                    {}, [](const fs::path& ws) { fs::remove_all(ws / "Input"); }, {},
                    "warning: Input folder \"{ws}/Input\" does not exist\n", ""},
        WarningCase{"InputEmpty",
                    {{"Input/a.txt", std::nullopt}}, {}, {},
                    "warning: Input folder \"{ws}/Input\" is empty\n", ""},
        WarningCase{"SubfolderInInput",
                    {{"Input/a.txt", std::nullopt}},
                    [](const fs::path& ws) { fs::create_directory(ws / "Input/sub"); }, {},
                    "warning: Input/sub: is a folder; the run stops at it with an error\n",
                    "Cannot open file \"{ws}/Input/sub\". Is a directory\n", 1},
        WarningCase{"PipeInInput",
                    {{"Input/a.txt", std::nullopt}},
                    [](const fs::path& ws) { ::mkfifo((ws / "Input/pipe").c_str(), 0600); }, {},
                    "warning: Input/pipe: is not a regular file (a pipe, device or socket); the "
                    "run stops at it with an error\n",
                    "Cannot open file \"{ws}/Input/pipe\". Not a regular file\n", 1},
        WarningCase{"LinkToNothingInInput",
                    {{"Input/a.txt", std::nullopt}},
                    [](const fs::path& ws) { fs::create_symlink("gone.txt", ws / "Input/gone"); },
                    {},
                    "warning: Input/gone: cannot be opened (a link to nothing?); the run stops at "
                    "it with an error\n",
                    "Cannot open file \"{ws}/Input/gone\". No such file or directory\n", 1},
        // A plain run empties Output's own files only: what an earlier walk of subfolders wrote
        // stays beside the new results, and is named. A walk of subfolders empties them itself.
        WarningCase{"SubfoldersLeftInOutput",
                    {}, MakeOutputSubfolders, {},
                    "warning: subfolders left in Output from an earlier run stay as they are, "
                    "since a run without --recursive empties only Output's own files: 2024/, "
                    "old/\n",
                    kWritten},
        WarningCase{"SubfoldersInOutputWithRecursive",
                    {}, MakeOutputSubfolders, {"--recursive"}, "", kWritten},
        // What the emptying of Output meant to delete and could not is named once it is known,
        // after the warnings before the run; a subfolder a plain run leaves is named only once.
        WarningCase{"ReadOnlyFilesStayInOutput",
                    {}, MakeReadOnlyOutputFiles, {},
                    "warning: subfolders left in Output from an earlier run stay as they are, "
                    "since a run without --recursive empties only Output's own files: old/\n" +
                        kStayed + "b.txt, ro.txt\n",
                    kWritten},
        WarningCase{"ReadOnlyFilesStayInOutputsTree",
                    {}, MakeReadOnlyOutputFiles, {"--recursive"},
                    kStayed + "b.txt, old/deeper/ro.txt, ro.txt\n", kWritten},
        WarningCase{"ReadOnlyFilesStayInRussian",
                    {{"Settings.txt", kRussianOff}}, MakeReadOnlyOutputFiles, {"--recursive"},
                    "warning: элементы Output, которые не удалось удалить, остаются рядом с "
                    "файлами этого прогона (файлы только для чтения сохраняются намеренно): b.txt, "
                    "old/deeper/ro.txt, ro.txt\n",
                    kWrittenInRussian},
        // A run that stops after the emptying still says what the emptying left.
        WarningCase{"ReadOnlyFileStaysBeforeARunError",
                    {{"Replacement/Replacement.txt", std::nullopt}},
                    [](const fs::path& ws) {
                      test::MakeReadOnlyFile((ws / "Output/ro.txt").string(), "kept");
                    },
                    {}, kStayed + "ro.txt\n",
                    "Cannot open file \"{ws}/Replacement/Replacement.txt\". No such file or "
                    "directory\n",
                    1},
        WarningCase{"InRussian",
                    {{"Replacement/Replacement.txt", kOneBlockReplacement}}, {}, {"--lang", "RU"},
                    kItemsFile +
                        "4: в Replacement.txt нет строк для блока 2; его строки будут удалены\n",
                    kWrittenInRussian},
        WarningCase{"InputEmptyInRussian",
                    {{"Input/a.txt", std::nullopt}, {"Settings.txt", kRussianOff}}, {}, {},
                    "warning: Папка Input \"{ws}/Input\" пуста\n", ""},
        // A dry run is when the warnings matter most; it writes nothing, so it says nothing after.
        WarningCase{"DryRun",
                    {{"Replacement/Replacement.txt", kOneBlockReplacement}}, {}, {"--dry-run"},
                    kItemsFile +
                        "4: Replacement.txt has no lines for block 2; its lines will be deleted\n",
                    ""},
        WarningCase{"WithExplainAndDiff",
                    {{"Replacement/Replacement.txt", kOneBlockReplacement}}, {},
                    {"--explain", "--diff"},
                    kItemsFile +
                        "4: Replacement.txt has no lines for block 2; its lines will be deleted\n",
                    kWritten},
        // Blanks at a line's end, an end marker that closes nothing, an empty block, a
        // replacement block never used and the count behind the second total: --check's alone.
        WarningCase{"FindingsOfStyleAreNoWarnings",
                    {{"Replacement/ItemsToBeReplaced.txt",
                      "UPDATE_BEGIN_1\r\nold one\r\nUPDATE_END_1\r\nUPDATE_END_1\r\n"
                      "UPDATE_BEGIN_2\r\nold two \r\nUPDATE_END_2\r\nUPDATE_BEGIN_3\r\nUPDATE_END_3\r\n"},
                     {"Replacement/Replacement.txt",
                      std::string(test::kReplacement) + "UPDATE_BEGIN_4\r\nspare\r\nUPDATE_END_4\r\n"}},
                    {}, {}, "", kWritten}),
    [](const testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

TEST_F(RunnerTest, SaysHowManyFilesWereWritten) {
  Put("Input/b.txt", "old two\n");
  Put("Input/c.txt", "nothing to replace\n");
  const ProcessResult result = Run({"--details", "off", "{ws}"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, Expand("2 files written to {ws}/Output\n", workspace_.Folder()));
  EXPECT_EQ(Run({"--lang", "RU", "{ws}"}).err,
            Expand("2 файла записаны в {ws}/Output\n", workspace_.Folder()));
}

// Per block, the files it was found in, each file counted once even where the block is tried
// twice; the note on a second occurrence, under each file's line of the block.
TEST_F(RunnerTest, ExplainSumsUpEveryBlock) {
  Put("Replacement/ItemsToBeReplaced.txt",
      std::string(test::kItems) + "UPDATE_BEGIN_3\r\nthree\r\nUPDATE_END_3\r\n");
  Put("Replacement/Replacement.txt",
      std::string(test::kReplacement) + "UPDATE_BEGIN_3\r\nTHREE\r\nUPDATE_END_3\r\n");
  Put("Input/b.txt", "old one\nthree\nold one\n");
  Put("Input/c.txt", "old one\n");
  const ProcessResult result = Run({"--explain", "--details", "off", "{ws}"});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.ends_with("block 1: found in 3 files\nblock 2: found in no file\n"
                                   "block 3: found in 1 file\n" + kSeparatorText))
      << result.out;
  EXPECT_NE(result.out.find(". b.txt\n    1 - found & replaced\n        occurs again at line 3; "
                            "only the first occurrence is replaced; --all replaces every one\n"
                            "    2 - not\n"),
            std::string::npos)
      << result.out;
  const ProcessResult russian = Run({"--explain", "--lang", "RU", "--details", "off", "{ws}"});
  EXPECT_TRUE(russian.out.ends_with("блок 1: найден в 3 файлах\nблок 2: не найден ни в одном "
                                    "файле\nблок 3: найден в 1 файле\n" + kSeparatorText))
      << russian.out;
}

TEST_F(RunnerTest, NumbersFilesInListingOrder) {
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
  EXPECT_EQ(result.out, (a == "1" ? aLines + bLines : bLines + aLines) +
                            TotalsText({1, 2, 2, 4}) + "Fully updated files:\n\n" + a + ". a.txt\n" +
                            kSeparatorText + "No updated files:\n\n" + b + ". b.txt\n" +
                            kSeparatorText);
  EXPECT_EQ(result.err, Expand(kWritten, workspace_.Folder()));
  EXPECT_EQ(OutputFiles(), (Files{{"a.txt", "new two\r\nnew one\r\n"}}));
}

TEST_F(RunnerTest, RunErrorKeepsTheLinesOfFinishedFiles) {
  fs::create_directory(workspace_.Path("Input/sub"));
  const bool fileFirst = InputListing()[0] == "a.txt";
  const ProcessResult result = Run({"{ws}"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, fileFirst ? kEnglishFile : "");
  // Warned before the run; the files written before the failure are said before its message.
  EXPECT_EQ(result.err, Expand("warning: Input/sub: is a folder; the run stops at it with an error\n" +
                                   (fileFirst ? kWritten : "") +
                                   "Cannot open file \"{ws}/Input/sub\". Is a directory\n",
                               workspace_.Folder()));
  EXPECT_EQ(OutputFiles(), fileFirst ? kUpdated : Files{});
}

// Without ignoring SIGXFSZ a file-size limit kills the runner with no message at all.
TEST_F(RunnerTest, FileSizeLimitIsAStreamWriteError) {
  Put("Input/a.txt", "old one\n" + std::string(4096, 'x') + "\n");
  ProcessSetup setup;
  setup.fileSizeLimit = 1024;
  const ProcessResult result = Run({"{ws}"}, setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Stream write error\n");
  EXPECT_EQ(OutputFiles(), Files{});
}

TEST_F(RunnerTest, UnwritableStandardOutputFailsAfterTheRun) {
  ProcessSetup setup;
  setup.stdoutPath = "/dev/full";
  const ProcessResult result = Run({"{ws}"}, setup);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, Expand(kWritten, workspace_.Folder()) +
                            "Cannot write to standard output. No space left on device\n");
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
  for (int i = 0; i < 2000; ++i) Put("Input/f" + std::to_string(i) + ".txt", kInput);
  const ProcessResult plain = Run({"{ws}"});
  const std::string fifo = workspace_.Path("report.fifo");
  SlowFifoReader reader(fifo);
  ProcessSetup setup;
  setup.stdoutPath = fifo;
  const ProcessResult result = Run({"{ws}"}, setup);
  const std::string& held = reader.Finish();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "2001 files written to " + workspace_.Path("Output") + "\n");
  EXPECT_GT(plain.out.size(), 100000u);
  EXPECT_EQ(held, plain.out);
}

TEST_F(RunnerTest, BoldLinesOnATerminal) {
  ProcessSetup setup;
  setup.stdoutIsTerminal = true;
  setup.unsetEnv = {"NO_COLOR"};
  const ProcessResult result = Run({"{ws}"}, setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kEnglishFile + kSeparatorText +
                            "\x1b[1m1 of 1 files were updated\x1b[0m\n"
                            "\x1b[1m1 of 2 texts were found and replaced\x1b[0m\n" +
                            kSeparatorText + "\x1b[1mPartially updated files:\x1b[0m\n\n1. a.txt\n" +
                            kSeparatorText);

  setup.setEnv = {{"NO_COLOR", "1"}};
  EXPECT_EQ(Run({"{ws}"}, setup).out, kEnglishReport);
}

// Whether `text` holds a byte that a terminal acts on, other than the line break.
bool HasControl(const std::string& text) {
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if ((value < 0x20 && byte != '\n') || value == 0x7F) return true;
  }
  return false;
}

// A file named to forge an outcome line under another file (cursor up, erase the line, carriage
// return), and a block id that would reverse the rest of its line: on a terminal both show as
// escapes and nothing in the report acts on the terminal; in a pipe they are the bytes they are.
TEST_F(RunnerTest, HostileNamesShowAsEscapesOnATerminal) {
  const std::string forged = "z\x1b[1A\x1b[2K\r    1 - found & replaced";
  const std::string reversing = "\xe2\x80\xae" "3";
  Put("Input/" + forged, "nothing to find\n");
  Put("Replacement/ItemsToBeReplaced.txt",
      std::string(kItems) + "UPDATE_BEGIN_" + reversing + "\nnever\nUPDATE_END_" + reversing + "\n");
  Put("Replacement/Replacement.txt", std::string(kReplacement) + "UPDATE_BEGIN_" + reversing +
                                         "\nnew\nUPDATE_END_" + reversing + "\n");
  ProcessSetup terminal;
  terminal.stdoutIsTerminal = true;
  terminal.stderrIsTerminal = true;
  terminal.setEnv = {{"NO_COLOR", "1"}};
  const ProcessResult shown = Run({"{ws}"}, terminal);
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find(". z\\x1b[1A\\x1b[2K\\x0d    1 - found & replaced\n    1 - not\n"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("\n    \\u202e3 - not\n"), std::string::npos) << shown.out;
  EXPECT_FALSE(HasControl(shown.out)) << shown.out;
  EXPECT_EQ(shown.out.find("\xe2\x80\xae"), std::string::npos);

  const ProcessResult piped = Run({"{ws}"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_NE(piped.out.find(". " + forged + "\n    1 - not\n"), std::string::npos);
  EXPECT_NE(piped.out.find("\n    " + reversing + " - not\n"), std::string::npos);
}

// A settings value that would retitle the terminal and ring its bell: the message names it.
TEST_F(RunnerTest, ErrorTextShowsEscapesOnATerminal) {
  Put("Settings.txt", "lang=EN\ndetails=\x1b]0;pwned\x07\n");
  ProcessSetup terminal;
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
  for (int i = 0; i < 2000; ++i) {
    Put("Input/文件文件文件文件文件文件文件文件" + std::to_string(i) + ".txt", kInput);
  }
  const std::string fifo = workspace_.Path("report.fifo");
  SlowFifoReader reader(fifo);
  ProcessSetup setup;
  setup.stdoutPath = fifo;
  setup.stderrIsTerminal = true;
  setup.terminalColumns = 40;
  const ProcessResult result = Run({"{ws}"}, setup);
  reader.Finish();
  EXPECT_EQ(result.status, 0);
  // Each drawing is "\r\x1b[J", the line, "\r"; the last erase ends the run.
  int drawn = 0;  // lines that show a wide name
  for (std::size_t at = 0; (at = result.err.find("\r\x1b[J", at)) != std::string::npos;) {
    at += 4;
    const std::size_t end = result.err.find('\r', at);
    if (end == std::string::npos) break;
    const std::string line = result.err.substr(at, end - at);
    EXPECT_LE(TerminalColumns(line), 39) << line;
    if (line.find("文") != std::string::npos) ++drawn;
  }
  EXPECT_GT(drawn, 0);
  // The last erase ends the run, before the line on the files written.
  EXPECT_TRUE(result.err.ends_with("\r\x1b[J2001 files written to " +
                                   workspace_.Path("Output") + "\n"))
      << result.err.substr(result.err.size() - std::min<std::size_t>(result.err.size(), 100));
}

TEST_F(RunnerTest, ReadableDiffOnATerminal) {
  ProcessSetup setup;
  setup.stdoutIsTerminal = true;
  setup.setEnv = {{"NO_COLOR", "1"}};
  const ProcessResult result = Run({"--diff", "--dry-run", "{ws}"}, setup);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kEnglishReport + kReadableDiff);
}

}  // namespace
}  // namespace korvane
