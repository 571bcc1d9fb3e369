// Runs over Input's tree (RunOptions::Recursive) and runs that choose their files by globs
// (Include, Exclude): which files are taken, in which order and under which names, what Output's
// tree holds afterwards, and where such a run stops.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "engine/errors.h"
#include "engine/run.h"
#include "tests/support/block_text.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/outputs_taker.h"
#include "tests/support/recording_listener.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::Block;
using test::Workspace;
using Files = std::map<std::string, std::string>;

const test::Entry kItems{"Replacement/ItemsToBeReplaced.txt", Block("1", {"a"})};
const test::Entry kReplacement{"Replacement/Replacement.txt", Block("1", {"A"})};

// Input's files in walk order, written down as a person reads the rule: a folder's entries as
// the system lists them, each subfolder giving way to its own files where it stands.
void WalkOrder(const std::string& folder, const std::string& prefix,
               std::vector<std::string>& files) {
  for (const std::string& name : test::ListingOf(folder)) {
    const std::string path = folder + "/" + name;
    if (fs::is_directory(fs::symlink_status(path))) {
      WalkOrder(path, prefix + name + "/", files);
    } else {
      files.push_back(prefix + name);
    }
  }
}

// The transcript of a run that takes `taken` of Input's files: each in walk order, its block
// found when the file holds the line "a".
std::string ExpectedTranscript(const Workspace& workspace, const std::set<std::string>& taken) {
  std::vector<std::string> order;
  WalkOrder(workspace.Path("Input"), "", order);
  std::string transcript = "RunStarted\n";
  int number = 0, found = 0;
  for (const std::string& file : order) {
    if (!taken.contains(file)) continue;
    const bool hasBlock = test::ReadBytes(workspace.Path("Input/" + file)) == "a\n";
    found += hasBlock;
    transcript += "FileStarted " + std::to_string(++number) + " " + file + "\nBlockChecked 1 " +
                  (hasBlock ? "found" : "not found") + "\nFileFinished\n";
  }
  return transcript + "RunFinished updated=" + std::to_string(found) +
         " files=" + std::to_string(number) + " found=" + std::to_string(found) +
         " total=" + std::to_string(number) + "\n";
}

struct TreeCase {
  std::string name;
  std::vector<test::Entry> input;  // below Input; "a\n" holds the block, anything else not
  bool recursive = true;
  std::vector<std::string> include{};
  std::vector<std::string> exclude{};
  std::set<std::string> taken{};  // the files the run takes, relative to Input
  Files output{};                 // Output's tree afterwards, as Workspace::Tree gives it
};

class TreeRun : public ::testing::TestWithParam<TreeCase> {};

// Runs over the tree of `folder` and returns the run's error message, or "" when it succeeds.
std::string TreeRunError(const std::string& folder, RunListener& listener) {
  RunOptions options;
  options.Selection.Recursive = true;
  try {
    RunReplacement(folder, listener, options);
  } catch (const FileError& failure) {
    return failure.what();
  }
  return "";
}

TEST_P(TreeRun, TakesNamesAndMirrorsTheFiles) {
  const TreeCase& c = GetParam();
  Workspace workspace({kItems, kReplacement, {"Output/", ""}});
  for (const test::Entry& entry : c.input) workspace.Lay({{"Input/" + entry.path, entry.bytes}});
  RunOptions options;
  options.Selection = {c.recursive, EntryFilter(c.include, c.exclude)};
  test::RecordingListener listener;
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(listener.Transcript(), ExpectedTranscript(workspace, c.taken));
  EXPECT_EQ(test::TreeIn(workspace.Path("Output")), c.output);
}

const std::string kDeep = "1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/18/19/20/";

INSTANTIATE_TEST_SUITE_P(
    Walk, TreeRun,
    ::testing::Values(
        TreeCase{"EmptyFoldersGiveNoFilesAndAreNotMirrored",
                 {{"empty/", ""}, {"x/y/z/", ""}, {"x/f.txt", "a\n"}, {"top.txt", "b\n"}},
                 true,
                 {},
                 {},
                 {"x/f.txt", "top.txt"},
                 {{"x/", ""}, {"x/f.txt", "A\r\n"}}},
        TreeCase{"FolderOfFilesWithoutBlocksIsNotMade",
                 {{"s/none.txt", "b\n"}, {"t/one.txt", "a\n"}},
                 true,
                 {},
                 {},
                 {"s/none.txt", "t/one.txt"},
                 {{"t/", ""}, {"t/one.txt", "A\r\n"}}},
        TreeCase{"NamesWithSpacesAndBytesThatAreNotUtf8",
                 {{"my docs/a b.txt", "a\n"}, {"\xff\xfe dir/\x80\xe9.txt", "a\n"}},
                 true,
                 {},
                 {},
                 {"my docs/a b.txt", "\xff\xfe dir/\x80\xe9.txt"},
                 {{"my docs/", ""},
                  {"my docs/a b.txt", "A\r\n"},
                  {"\xff\xfe dir/", ""},
                  {"\xff\xfe dir/\x80\xe9.txt", "A\r\n"}}},
        TreeCase{"DeepPath",
                 {{kDeep + "deep.txt", "a\n"}},
                 true,
                 {},
                 {},
                 {kDeep + "deep.txt"},
                 [] {
                   Files tree;
                   for (std::size_t at = kDeep.find('/'); at != std::string::npos;
                        at = kDeep.find('/', at + 1)) {
                     tree[kDeep.substr(0, at + 1)] = "";
                   }
                   tree[kDeep + "deep.txt"] = "A\r\n";
                   return tree;
                 }()},
        TreeCase{"SeveralFilesInOneFolderAndItsNeighbours",
                 {{"d/1.txt", "a\n"}, {"d/2.txt", "a\n"}, {"d/e/3.txt", "a\n"}, {"f/4.txt", "a\n"}},
                 true,
                 {},
                 {},
                 {"d/1.txt", "d/2.txt", "d/e/3.txt", "f/4.txt"},
                 {{"d/", ""},
                  {"d/1.txt", "A\r\n"},
                  {"d/2.txt", "A\r\n"},
                  {"d/e/", ""},
                  {"d/e/3.txt", "A\r\n"},
                  {"f/", ""},
                  {"f/4.txt", "A\r\n"}}}),
    test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Globs, TreeRun,
    ::testing::Values(
        TreeCase{"NamePatternPicksFilesAtAnyDepth",
                 {{"a.txt", "a\n"}, {"a.md", "a\n"}, {"s/b.txt", "a\n"}, {"s/t/c.txt", "b\n"}},
                 true,
                 {"*.txt"},
                 {},
                 {"a.txt", "s/b.txt", "s/t/c.txt"},
                 {{"a.txt", "A\r\n"}, {"s/", ""}, {"s/b.txt", "A\r\n"}}},
        TreeCase{"PathPatternPicksFromInputDown",
                 {{"docs/a.txt", "a\n"}, {"docs/old/b.txt", "a\n"}, {"x/docs/c.txt", "a\n"}},
                 true,
                 {"docs/*.txt"},
                 {},
                 {"docs/a.txt"},
                 {{"docs/", ""}, {"docs/a.txt", "A\r\n"}}},
        TreeCase{"AnyIncludeWillDo",
                 {{"a.txt", "a\n"}, {"b.md", "a\n"}, {"c.log", "a\n"}},
                 true,
                 {"*.txt", "*.md"},
                 {},
                 {"a.txt", "b.md"},
                 {{"a.txt", "A\r\n"}, {"b.md", "A\r\n"}}},
        TreeCase{"ExcludedFolderIsNotWalked",
                 {{"keep/a.txt", "a\n"}, {"old/a.txt", "a\n"}, {"keep/old/b.txt", "a\n"}},
                 true,
                 {},
                 {"old"},
                 {"keep/a.txt"},
                 {{"keep/", ""}, {"keep/a.txt", "A\r\n"}}},
        TreeCase{"ExcludeByPathBeatsInclude",
                 {{"s/a.txt", "a\n"}, {"s/b.txt", "a\n"}, {"b.txt", "a\n"}},
                 true,
                 {"*.txt"},
                 {"s/b*"},
                 {"s/a.txt", "b.txt"},
                 {{"s/", ""}, {"s/a.txt", "A\r\n"}, {"b.txt", "A\r\n"}}},
        TreeCase{"SetsInPatterns",
                 {{"a1.txt", "a\n"}, {"a2.txt", "a\n"}, {"a3.txt", "a\n"}},
                 true,
                 {"a[12].txt"},
                 {"*[!1].txt"},
                 {"a1.txt"},
                 {{"a1.txt", "A\r\n"}}},
        // Without the walk, the globs choose among Input's own entries, subfolders included:
        // one left out no longer stops the run.
        TreeCase{"FlatRunPassesAnExcludedSubfolder",
                 {{"a.txt", "a\n"}, {"sub/b.txt", "a\n"}},
                 false,
                 {},
                 {"sub"},
                 {"a.txt"},
                 {{"a.txt", "A\r\n"}}},
        TreeCase{"FlatRunPassesASubfolderNotIncluded",
                 {{"a.txt", "a\n"}, {"sub/b.txt", "a\n"}, {"c.md", "a\n"}},
                 false,
                 {"*.txt"},
                 {},
                 {"a.txt"},
                 {{"a.txt", "A\r\n"}}},
        TreeCase{"FlatRunMatchesNoPathPattern",
                 {{"a.txt", "a\n"}, {"sub/b.txt", "a\n"}},
                 false,
                 {"sub/*"},
                 {},
                 {},
                 {}}),
    test::CaseName());

// What a run over the tree meets in Output: emptied as a tree, then written as one.
TEST(TreeRun, EmptiesOutputsTreeButKeepsReadOnlyFilesAndWhatHoldsThem) {
  Workspace workspace({kItems,
                       kReplacement,
                       {"Input/s/a.txt", "a\n"},
                       {"Input/kept/deeper/new.txt", "a\n"},  // into a folder that stays
                       {"Output/old/older/stale.txt", "stale"},
                       {"Output/old/empty/", ""},
                       {"Output/kept/deeper/", ""},
                       {"Output/top.txt", "stale"},
                       {"elsewhere/mine.txt", "mine"}});
  test::MakeReadOnlyFile(workspace.Path("Output/kept/deeper/ro.txt"), "ro");
  test::MakeLink("../elsewhere", workspace.Path("Output/link"));
  test::MakeLink(workspace.Path("elsewhere"), workspace.Path("Output/old/older/link"));
  RunOptions options;
  options.Selection.Recursive = true;
  test::RecordingListener listener;
  RunReplacement(workspace.Folder(), listener, options);
  EXPECT_EQ(test::TreeIn(workspace.Path("Output")), (Files{{"kept/", ""},
                                                           {"kept/deeper/", ""},
                                                           {"kept/deeper/new.txt", "A\r\n"},
                                                           {"kept/deeper/ro.txt", "ro"},
                                                           {"s/", ""},
                                                           {"s/a.txt", "A\r\n"}}));
  EXPECT_EQ(test::TreeIn(workspace.Path("elsewhere")),
            (Files{{"mine.txt", "mine"}}));  // links not followed

  // The read-only file is named, not the folders that stay because they hold it.
  EXPECT_TRUE(listener.Deliveries().starts_with(
      "OutputEntriesStayed [kept/deeper/ro.txt]\nInputEntries 2\n"))
      << listener.Deliveries();
}

TEST(TreeRun, DryRunLeavesOutputAsItIs) {
  Workspace workspace({kItems, kReplacement, {"Input/s/a.txt", "a\n"}, {"Output/old/x", "x"}});
  RunOptions options;
  options.Selection.Recursive = true;
  options.DryRun = true;
  test::RecordingListener listener;
  test::OutputsTaker taker(listener);
  RunReplacement(workspace.Folder(), taker, options);
  EXPECT_EQ(taker.Outputs(), (Files{{"s/a.txt", "A\r\n"}}));
  EXPECT_EQ(test::TreeIn(workspace.Path("Output")), (Files{{"old/", ""}, {"old/x", "x"}}));
}

// Where a run over the tree stops: at the first file it cannot read or write, with everything
// before it done.
struct StopCase {
  std::string name;
  std::function<void(const Workspace&)> make;
  std::string error;  // "{ws}" for the workspace
  Files output;
};

class TreeRunStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(TreeRunStops, WithTheMessage) {
  const StopCase& c = GetParam();
  Workspace workspace({kItems, kReplacement, {"Output/", ""}, {"elsewhere/in.txt", "a\n"}});
  c.make(workspace);
  test::RecordingListener listener;
  const std::string error = TreeRunError(workspace.Folder(), listener);
  std::string expected = c.error;
  expected.replace(expected.find("{ws}"), 4, workspace.Folder());
  EXPECT_EQ(error, expected);
  EXPECT_EQ(test::TreeIn(workspace.Path("Output")), c.output);
  EXPECT_EQ(test::TreeIn(workspace.Path("elsewhere")), (Files{{"in.txt", "a\n"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TreeRunStops,
    ::testing::Values(
        // A link to a folder is never walked: the run meets it as a file it cannot read.
        StopCase{"LinkToAFolderInInput",
                 [](const Workspace& w) {
                   w.Lay({{"Input/s/", ""}});
                   test::MakeLink(w.Path("elsewhere"), w.Path("Input/s/link"));
                 },
                 "Cannot open file \"{ws}/Input/s/link\". Is a directory",
                 {}},
        // A read-only file survives the emptying where Output's tree needs a folder.
        StopCase{"ReadOnlyFileWhereAFolderIsNeeded",
                 [](const Workspace& w) {
                   w.Lay({{"Input/s/a.txt", "a\n"}});
                   test::MakeReadOnlyFile(w.Path("Output/s"), "ro");
                 },
                 "Cannot create file \"{ws}/Output/s/a.txt\". Not a directory",
                 {{"s", "ro"}}}),
    test::CaseName());

// A subfolder that the walk listed and that is then swapped for a link to a folder outside Input,
// as the run starts on the files: the run must not follow it.
class FolderSwappingListener : public test::RecordingListener {
 public:
  FolderSwappingListener(std::string folder, std::string away, std::string target)
      : folder_(std::move(folder)), away_(std::move(away)), target_(std::move(target)) {}
  void RunStarted(std::int64_t inputEntries) override {
    RecordingListener::RunStarted(inputEntries);
    fs::rename(folder_, away_);
    test::MakeLink(target_, folder_);
  }

 private:
  std::string folder_, away_, target_;
};

TEST(TreeRun, AFolderSwappedForALinkAfterTheWalkIsNotFollowed) {
  Workspace workspace({kItems,
                       kReplacement,
                       {"Output/", ""},
                       {"Input/s/in.txt", "b\n"},
                       {"elsewhere/in.txt", "a\n"}});
  FolderSwappingListener listener(workspace.Path("Input/s"), workspace.Path("s-away"),
                                  workspace.Path("elsewhere"));
  const std::string error = TreeRunError(workspace.Folder(), listener);
  EXPECT_EQ(error,
            "Cannot open file \"" + workspace.Path("Input/s/in.txt") + "\". Not a directory");
  EXPECT_EQ(test::TreeIn(workspace.Path("Output")), Files{});
}

// Relative opens need no full path: a tree whose paths outgrow PATH_MAX (4096 bytes) is walked,
// read and mirrored like any other.
TEST(TreeRun, WorksBelowAPathLongerThanTheSystemTakes) {
  Workspace workspace({kItems, kReplacement, {"Output/", ""}, {"Input/top.txt", "a\n"}});
  std::string deep;
  for (int level = 0; level < 24; ++level) deep += std::string(200, 'd') + "/";
  ASSERT_GT(workspace.Path("Input/" + deep).size(), 4096u);
  test::WriteDeep(workspace.Path("Input"), deep + "in.txt", "a\n");
  test::RecordingListener listener;
  const std::string error = TreeRunError(workspace.Folder(), listener);
  const std::optional<std::string> written =
      test::ReadDeep(workspace.Path("Output"), deep + "in.txt");
  const std::optional<std::string> top = test::ReadBytes(workspace.Path("Output/top.txt"));
  // The deep trees are beyond what the temporary folder's own removal reaches.
  test::RemoveDeep(workspace.Path("Input"), std::string(200, 'd'));
  test::RemoveDeep(workspace.Path("Output"), std::string(200, 'd'));
  EXPECT_EQ(error, "");
  EXPECT_EQ(written, "A\r\n");
  EXPECT_EQ(top, "A\r\n");
}

// Output's folders get their input folder's bits with rwx for the owner added, whatever the
// umask, as files get theirs with read and write: a tight umask must not leave a folder that the
// run cannot write into.
TEST(TreeRun, OutputFoldersTakeTheInputsBitsWithOwnerRwx) {
  struct Case {
    mode_t umask;
    mode_t input;
    mode_t output;
  };
  const Case cases[] = {{0277, 0755, 0755},
                        {0777, 0750, 0750},
                        {0022, 0500, 0700},
                        {0077, 0711, 0711},
                        {0000, 0000, 0700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << "umask " << c.umask << ", input " << c.input);
    Workspace workspace({kItems, kReplacement, {"Output/", ""}, {"Input/s/t/a.txt", "a\n"}});
    for (const char* folder : {"Input/s/t", "Input/s"}) {
      ASSERT_EQ(::chmod(workspace.Path(folder).c_str(), c.input), 0);
    }
    test::RecordingListener listener;
    const mode_t saved = ::umask(c.umask);
    const std::string error = TreeRunError(workspace.Folder(), listener);
    ::umask(saved);
    EXPECT_EQ(error, "");
    for (const char* folder : {"Output/s", "Output/s/t"}) {
      struct stat info {};
      ASSERT_EQ(::stat(workspace.Path(folder).c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, c.output) << folder;
    }
    EXPECT_EQ(test::ReadBytes(workspace.Path("Output/s/t/a.txt")), "A\r\n");
    for (const char* folder : {"Input/s", "Input/s/t", "Output/s", "Output/s/t"}) {
      (void)::chmod(workspace.Path(folder).c_str(), 0755);  // for the removal of the workspace
    }
  }
}

}  // namespace
}  // namespace korvane
