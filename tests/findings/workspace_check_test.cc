// The workspace check over real folders: one workspace per finding with its exact text, workspaces
// that must give none, and the bounds on how much of an input file is read.
#include "findings/workspace_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/workspace.h"
#include "tests/support/block_text.h"
#include "tests/support/files.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::Block;

// "старое" in UTF-8 and in Windows-1251.
const std::string kUtf8Old = "старое";
// One byte for each of the six letters. It is not valid UTF-8: F1 opens a four-byte sequence, and
// F2 after it is no continuation byte.
const std::string kCp1251Old = "\xF1\xF2\xE0\xF0\xEE\xE5";
// The block lists used wherever a test is about the input file: pure ASCII, so they can cause no
// encoding mismatch themselves.
const std::string kAsciiItems = Block("1", {"old"});
const std::string kReplacements = Block("1", {"new"});

// The expected texts below leave out the path and line, which each row puts in front.
const std::string kMarkInInput =
    "starts with a UTF-8 byte-order mark, which belongs to line 1: a block matches there only if "
    "its first line starts with the mark too";
// Leaves out the hint about --utf16, because that follows only for UTF-16 with a mark; the rows
// for UTF-16 without a mark and for UTF-32 expect this text alone.
const std::string kWideInput =
    "no block can match in it, since lines are compared byte for byte and no encoding is converted";
const std::string kNotText =
    "holds a NUL byte and is not UTF-16 text, so it is probably not text at all; if a block were "
    "found in it, it would be written with CR LF line breaks";

// Adds no byte-order mark; callers put "\xFF\xFE" in front where they want one. The braces matter:
// std::string{c, '\0'} is two characters, while parentheses would mean c copies of NUL.
std::string Utf16LE(const std::string& ascii) {
  std::string wide;
  for (const char c : ascii) wide += std::string{c, '\0'};
  return wide;
}

// Braces for the same reason as above: std::string('\0', c) would be zero copies of c, an empty
// string.
std::string Utf16BE(const std::string& ascii) {
  std::string wide;
  for (const char c : ascii) wide += std::string{'\0', c};
  return wide;
}

// A workspace with both block list files and the given files in Input.
class Laid {
 public:
  // Only the input files are written to disk. The block lists stay in memory and go to the check
  // as bytes, so their paths in findings do not depend on files being there. Input is made first,
  // so it exists even when no inputs are given.
  Laid(const std::string& items, const std::string& replacements,
       const std::vector<std::pair<std::string, std::string>>& inputs)
      : items_(items), replacements_(replacements) {
    workspace_.Lay({{"Input/", ""}});
    for (const auto& [name, bytes] : inputs) {
      test::WriteBytes(workspace_.Path("Input/" + name), bytes);
    }
  }

  std::string Path(const std::string& relative) const { return workspace_.Path(relative); }

  // Looks at the folder anew on each call, so a test can add folders or files through Path after
  // construction and call this again to see the difference.
  std::vector<Finding> Check(const WorkspaceCheckOptions& options = {}) const {
    return CheckWorkspaceFiles(MakeWorkspacePaths(workspace_.Folder()), items_, replacements_,
                               options);
  }

  // Keeps the order of Check, so a test that compares the result without sorting also pins the
  // order of the findings.
  std::vector<std::string> Findings(const WorkspaceCheckOptions& options = {},
                                    const LanguageCode& language = "EN") const {
    std::vector<std::string> lines;
    for (const Finding& finding : Check(options)) lines.push_back(FormatFinding(finding, language));
    return lines;
  }

 private:
  test::Workspace workspace_;
  std::string items_;
  std::string replacements_;
};

// Shared by the tests that vary the block lists and a single input file; an empty findings list
// says that the check must stay silent.
struct Case {
  std::string name;
  std::string items;
  std::string replacements;
  std::string input;  // the bytes of Input/a.txt
  std::vector<std::string> findings;
};

TEST(CheckWorkspaceFiles, FindsEachProblemOnce) {
  const std::string utf8Items = Block("1", {"x", kUtf8Old});
  const std::string cp1251Items = Block("1", {"x", kCp1251Old});
  // Rows differ from a silent workspace in one respect, apart from MarkAndMismatchByLine, which
  // has two and expects them by line number. In Latin1InputUtf8Blocks the letter is no Cyrillic
  // one, so the text speaks of non-ASCII lines and does not suggest Windows-1251.
  const Case cases[] = {
      {"MarkInInput", kAsciiItems, kReplacements, "\xEF\xBB\xBFold\r\n",
       {"Input/a.txt:1: " + kMarkInInput}},
      {"MarkInItems", "\xEF\xBB\xBF" + kAsciiItems, kReplacements, "old\r\n",
       {"Replacement/ItemsToBeReplaced.txt:1: starts with a UTF-8 byte-order mark; it belongs to "
        "line 1, outside every block, so no block line holds it"}},
      {"MarkInReplacements", kAsciiItems, "\xEF\xBB\xBF" + kReplacements, "old\r\n",
       {"Replacement/Replacement.txt:1: starts with a UTF-8 byte-order mark; it belongs to line 1, "
        "outside every block, so no block line holds it"}},
      // Only UTF-16 with a mark is what --utf16 reads.
      {"Utf16ByMark", kAsciiItems, kReplacements, "\xFF\xFE" + Utf16LE("old\r\n"),
       {"Input/a.txt: is UTF-16LE text (by its byte-order mark): " + kWideInput +
        "; --utf16 would read it as text"}},
      {"Utf16WithoutMark", kAsciiItems, kReplacements, Utf16BE("old\r\nline\r\n"),
       {"Input/a.txt: is UTF-16BE text (by NUL bytes between its letters): " + kWideInput}},
      {"Utf32ByMark", kAsciiItems, kReplacements, "\xFF\xFE\0\0"s + "o\0\0\0"s,
       {"Input/a.txt: is UTF-32LE text (by its byte-order mark): " + kWideInput}},
      // Its lines would each hold NUL bytes; the one finding names the encoding instead.
      {"Utf16Items", "\xFF\xFE" + Utf16LE(kAsciiItems), kReplacements, "old\r\n",
       {"Replacement/ItemsToBeReplaced.txt: is UTF-16LE text (by its byte-order mark): its marker "
        "lines are not recognised, so it holds no block; --utf16 would read it as text"}},
      {"NotText", kAsciiItems, kReplacements, "x\r\nMZ\x90\0\x03\0\0\0"s,
       {"Input/a.txt:2: " + kNotText}},
      {"Windows1251InputUtf8Blocks", utf8Items, kReplacements, "a\r\n" + kCp1251Old + "\r\n",
       {"Input/a.txt:2: the Cyrillic lines here are not UTF-8 (perhaps Windows-1251) and those of "
        "the blocks in Replacement/ItemsToBeReplaced.txt are (from line 3): they cannot match"}},
      {"Utf8InputWindows1251Blocks", cp1251Items, kReplacements, kUtf8Old + "\r\n",
       {"Input/a.txt:1: the Cyrillic lines here are UTF-8 and those of the blocks in "
        "Replacement/ItemsToBeReplaced.txt are not (from line 3; perhaps Windows-1251): they "
        "cannot match"}},
      {"Latin1InputUtf8Blocks", Block("1", {"caf\xC3\xA9"}), kReplacements, "caf\xE9\r\n",
       {"Input/a.txt:1: the non-ASCII lines here are not UTF-8 and those of the blocks in "
        "Replacement/ItemsToBeReplaced.txt are (from line 2): they cannot match"}},
      {"MarkAndMismatchByLine", utf8Items, kReplacements,
       "\xEF\xBB\xBFx\r\n" + kCp1251Old + "\r\n",
       {"Input/a.txt:1: " + kMarkInInput,
        "Input/a.txt:2: the Cyrillic lines here are not UTF-8 (perhaps Windows-1251) and those of "
        "the blocks in Replacement/ItemsToBeReplaced.txt are (from line 3): they cannot match"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole list is compared, so a second finding about the same problem fails the row just as
    // a missing one does.
    EXPECT_EQ(Laid(c.items, c.replacements, {{"a.txt", c.input}}).Findings(), c.findings);
  }
}

TEST(CheckWorkspaceFiles, FindsNothingInFilesThatMatchAsTheyAre) {
  const std::string utf8Items = Block("1", {kUtf8Old});
  const std::string cp1251Items = Block("1", {kCp1251Old});
  // A mismatch needs non-ASCII lines on both sides, in forms that cannot meet. In
  // MarkerLinesInWindows1251 the Windows-1251 bytes come before the begin marker, and the block
  // itself holds only "old", so the UTF-8 input has nothing to clash with.
  const Case cases[] = {
      {"PlainAscii", kAsciiItems, kReplacements, "keep\nold\rend", {}},
      {"EmptyFile", kAsciiItems, kReplacements, "", {}},
      {"Utf8Both", utf8Items, kReplacements, "a\r\n" + kUtf8Old + "\r\n", {}},
      {"Windows1251Both", cp1251Items, kReplacements, "a\r\n" + kCp1251Old + "\r\n", {}},
      // Blocks without bytes beyond ASCII match in any such file.
      {"Windows1251InputAsciiBlocks", kAsciiItems, kReplacements, kCp1251Old + "\r\nold\r\n", {}},
      {"Utf8InputAsciiBlocks", kAsciiItems, kReplacements, kUtf8Old + "\r\nold\r\n", {}},
      // Some of its lines may still match.
      {"MixedInput", utf8Items, kReplacements, kCp1251Old + "\r\n" + kUtf8Old + "\r\n", {}},
      // Lines outside blocks do not count, only the lines looked for.
      {"MarkerLinesInWindows1251", "-- " + kCp1251Old + "\r\n" + kAsciiItems, kReplacements,
       kUtf8Old + "\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Laid(c.items, c.replacements, {{"a.txt", c.input}}).Findings(), c.findings);
  }
}

// The entries a run stops at are InputFindings', tested with the warnings; here, that they come
// before the files' findings, and that a walk of subfolders takes a subfolder for none.
TEST(CheckWorkspaceFiles, PutsTheEntriesARunStopsAtBeforeTheFiles) {
  // The input file starts with a mark so that it has a finding of its own to be placed after the
  // folder's.
  Laid laid(kAsciiItems, kReplacements, {{"a.txt", "\xEF\xBB\xBFold\r\n"}});
  test::MakeFolder(laid.Path("Input/sub"));
  // By name "a.txt" would come before "sub", so this order shows that the entries are listed first
  // and not merely sorted.
  EXPECT_EQ(laid.Findings(), (std::vector<std::string>{
                                 "Input/sub: is a folder; the run stops at it with an error",
                                 "Input/a.txt:1: " + kMarkInInput}));
}

TEST(CheckWorkspaceFiles, ReportsAFileThatCannotBeRead) {
  // For root, taking the permissions away would not make opening fail, and the expected finding
  // would never come.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  Laid laid(kAsciiItems, kReplacements, {{"locked.txt", "old\r\n"}});
  const std::string path = laid.Path("Input/locked.txt");
  // Without this assertion a failed chmod would show up as a puzzling missing finding. Mode 0 on
  // the file does not hinder its removal, which depends on the permissions of the folder.
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  EXPECT_EQ(laid.Findings(), std::vector<std::string>{"Input/locked.txt: a run stops at this file: "
                                                      "Cannot open file \"" +
                                                      path + "\". Permission denied"});
}

// Warnings before a run show only these: what makes the run stop, or find no block at all.
TEST(CheckWorkspaceFiles, SaysWhichFindingsChangeTheOutcome) {
  // Four findings of different weight in one workspace: an items list in UTF-16 holds no block for
  // the run and the subfolder stops it, so both count; a mark or a wide encoding in one input file
  // does not.
  Laid laid("\xFF\xFE" + Utf16LE(kAsciiItems), kReplacements,
            {{"a.txt", "\xEF\xBB\xBFold\r\n"}, {"b.txt", "\xFF\xFE" + Utf16LE("old")}});
  test::MakeFolder(laid.Path("Input/sub"));
  std::vector<std::pair<std::string, bool>> outcomes;
  for (const Finding& finding : laid.Check()) {
    // Just the file and the flag are kept, since the exact texts are checked by the tests above.
    outcomes.emplace_back(finding.File, finding.ChangesOutcome);
  }
  // Sorted because the order of findings is not the matter here; the expected pairs are written in
  // the same order.
  std::sort(outcomes.begin(), outcomes.end());
  EXPECT_EQ(outcomes, (std::vector<std::pair<std::string, bool>>{
                          {"Input/a.txt", false},
                          {"Input/b.txt", false},
                          {"Input/sub", true},
                          {"Replacement/ItemsToBeReplaced.txt", true}}));
}

// With a walk of subfolders a subfolder is no obstacle, and its files are looked at as the run
// takes them.
TEST(CheckWorkspaceFiles, TakesNoSubfolderForAnObstacleWhenTheRunWalksThem) {
  // The file has no finding of its own, so whatever is reported comes from the subfolder.
  Laid laid(kAsciiItems, kReplacements, {{"a.txt", "plain\n"}});
  test::MakeFolder(laid.Path("Input/sub"));
  EXPECT_EQ(laid.Findings({.Selection = {.Recursive = true, .Filter = {}}}), std::vector<std::string>{});
  EXPECT_EQ(laid.Findings(),
            std::vector<std::string>{"Input/sub: is a folder; the run stops at it with an error"});
  // Two folders below Input, so the walk has to go deeper than the first level to find the mark.
  test::WriteBytes(laid.Path("Input/sub/deep/bom.txt"), "\xEF\xBB\xBFplain\n");
  const std::vector<Finding> walked = laid.Check({.Selection = {.Recursive = true, .Filter = {}}});
  // Stops the test before walked[0] is read from an empty vector.
  ASSERT_EQ(walked.size(), 1u);
  EXPECT_EQ(walked[0].File, "Input/sub/deep/bom.txt");
}

// Only the sample is read: what lies beyond it is not found, and the cut at its end makes no
// sequence look broken.
TEST(CheckWorkspaceFiles, LooksAtTheStartOfEachFileOnly) {
  const std::string utf8Items = Block("1", {kUtf8Old});
  // Small enough for the rows to place a byte exactly at the edge: offsets 0 to 15 are read,
  // offset 16 is not.
  const WorkspaceCheckOptions small{.SampleBytes = 16};
  // Longer than the sample, so the break after it and everything that follows are out of reach; in
  // NulBeyond the NUL is at offset 22.
  const std::string plainStart(20, 'a');
  // In the two SequenceCut rows fifteen bytes come before the first Cyrillic letter (15, or 3 +
  // 12), so the sample ends after the first of its two bytes. Taken as it is, that lone lead byte
  // would count as not UTF-8 and clash with the UTF-8 block; the rows expect it to be left out of
  // the judgement.
  const Case cases[] = {
      {"NulBeyond", kAsciiItems, kReplacements, plainStart + "\r\n\0"s, {}},
      {"Windows1251Beyond", utf8Items, kReplacements, plainStart + "\r\n" + kCp1251Old, {}},
      {"SequenceCutInALine", utf8Items, kReplacements, std::string(15, 'a') + kUtf8Old, {}},
      {"SequenceCutAfterABreak", utf8Items, kReplacements,
       "a\r\n" + std::string(12, 'a') + kUtf8Old, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Laid(c.items, c.replacements, {{"a.txt", c.input}}).Findings(small), c.findings);
  }
  // Within the sample it is found all the same.
  EXPECT_EQ(Laid(kAsciiItems, kReplacements, {{"a.txt", "aa\r\n\0"s}}).Findings(small),
            std::vector<std::string>{"Input/a.txt:2: " + kNotText});
}

// Settings.txt is read byte for byte: a mark hides the setting on line 1, and UTF-16 or UTF-32
// text hides them all. Without a mark, or without the file, there is nothing to say.
TEST(CheckWorkspaceFiles, FindsASettingsFileThatIsNotReadAsSaved) {
  const std::string markHides =
      "Settings.txt:1: starts with a UTF-8 byte-order mark, which becomes part of the name on line "
      "1: the setting there is not read and keeps its default; the other lines are read";
  const std::string noneRead = "no setting in it is read, so every one keeps its default";
  // The language named here does not change the findings: they are formatted in the language
  // passed to Findings, which is English unless a test asks for another.
  const std::string settings = "lang=RU\r\ndetails=0\r\n";
  // In Utf32WithMark, Utf16LE is applied twice: 'l' becomes 6C 00, and each of those bytes is
  // widened again to give 6C 00 00 00, its UTF-32LE form.
  const struct {
    std::string name;
    std::optional<std::string> bytes;  // nullopt: no Settings.txt
    std::vector<std::string> findings;
  } cases[] = {
      {"Plain", settings, {}},
      {"Missing", std::nullopt, {}},
      {"Utf8Mark", "\xEF\xBB\xBF" + settings, {markHides}},
      {"Utf16WithMark", "\xFF\xFE" + Utf16LE(settings),
       {"Settings.txt: is UTF-16LE text (by its byte-order mark): " + noneRead}},
      {"Utf16BigEndianWithoutMark", Utf16BE(settings),
       {"Settings.txt: is UTF-16BE text (by NUL bytes between its letters): " + noneRead}},
      {"Utf32WithMark", "\xFF\xFE\0\0"s + Utf16LE(Utf16LE(settings)),
       {"Settings.txt: is UTF-32LE text (by its byte-order mark): " + noneRead}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new workspace for each row, so that the Settings.txt of one row cannot be found by the
    // next.
    const Laid laid(kAsciiItems, kReplacements, {{"a.txt", "old\r\n"}});
    // Without bytes the file is not created at all, which differs from an empty file.
    if (c.bytes) test::WriteBytes(laid.Path("Settings.txt"), *c.bytes);
    EXPECT_EQ(laid.Findings(), c.findings);
  }
  const Laid russian(kAsciiItems, kReplacements, {{"a.txt", "old\r\n"}});
  test::WriteBytes(russian.Path("Settings.txt"), "\xFF\xFE" + Utf16LE(settings));
  EXPECT_EQ(russian.Findings({}, "RU"),
            std::vector<std::string>{"Settings.txt: текст в кодировке UTF-16LE (по метке порядка "
                                     "байтов): ни одна настройка в нем не читается, и все "
                                     "остаются по умолчанию"});
}

TEST(CheckWorkspaceFiles, SpeaksTheReportsLanguage) {
  const Laid laid(Block("1", {kUtf8Old}), kReplacements,
                  {{"a.txt", kCp1251Old + "\r\n"}, {"b.txt", "\xFF\xFE" + Utf16LE("x")}});
  test::MakeFolder(laid.Path("Input/sub"));
  std::vector<std::string> russian = laid.Findings({}, "RU");
  // Puts the lines in the order of the expected list, a.txt, b.txt, sub, so that this test does
  // not rest on the order of the check.
  std::sort(russian.begin(), russian.end());
  EXPECT_EQ(russian,
            (std::vector<std::string>{
                "Input/a.txt:1: строки с кириллицей здесь не в UTF-8 (возможно, Windows-1251), а у "
                "блоков в Replacement/ItemsToBeReplaced.txt в UTF-8 (со строки 2): они не могут "
                "совпасть",
                "Input/b.txt: текст в кодировке UTF-16LE (по метке порядка байтов): ни один блок в "
                "нем не найдется, ведь строки сравниваются побайтно, без перекодирования; с "
                "--utf16 он читался бы как текст",
                "Input/sub: это папка; прогон остановится на ней с ошибкой"}));
  // A language without texts still gets every finding, in English.
  std::vector<std::string> other = laid.Findings({}, "de");
  // Left unsorted on purpose of the comparison: both calls look at the same folder, so the
  // fallback must give the same lines in the same order.
  std::vector<std::string> english = laid.Findings({}, "EN");
  EXPECT_EQ(other, english);
  // Two empty lists would be equal as well; the count makes sure that the findings are really
  // there.
  EXPECT_EQ(english.size(), 3u);
}

}  // namespace
}  // namespace korvane
