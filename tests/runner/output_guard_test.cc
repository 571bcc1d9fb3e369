// The guard on emptying Output, end to end: when Output is the workspace, Input or Replacement,
// holds one of them or lies inside Input or Replacement, whether through links, bind mounts or
// plain paths, korvane-run deletes nothing anywhere and stops at once with the error naming both
// folders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/runner/deep_chain.h"
#include "tests/runner/fault_fixture.h"
#include "tests/runner/process.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// A folder holding the workspace "ws", a file beside it and a folder "w" whose name starts the
// workspace's name; Input holds a file with a block and one without.
class GuardTest : public testing::Test {
 protected:
  explicit GuardTest(const fs::path& base = {}) : temp_(base) {}

  void SetUp() override {
    ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
    test::WriteBytes(Root() / "beside.txt", "beside the workspace\n");
    test::WriteBytes(Root() / "w/stale.txt", "stale\r\n");
    test::WriteBytes(Workspace() / "Replacement/ItemsToBeReplaced.txt",
            "UPDATE_BEGIN_1\r\nold\r\nUPDATE_END_1\r\n");
    test::WriteBytes(Workspace() / "Replacement/Replacement.txt",
            "UPDATE_BEGIN_1\r\nnew\r\nUPDATE_END_1\r\n");
    test::WriteBytes(Workspace() / "Input/a.txt", "old\n");
    test::WriteBytes(Workspace() / "Input/b.txt", "other\n");
    test::WriteBytes(Workspace() / "Settings.txt", "lang=EN\r\ndetails=-1\r\n");
  }

  fs::path Root() const { return temp_.Folder(); }
  fs::path Workspace() const { return Root() / "ws"; }

  // Renames each entry first, then makes each link; paths below the root, targets as given.
  void MakeLinks(const std::vector<std::pair<std::string, std::string>>& links,
                 const std::vector<std::pair<std::string, std::string>>& renames = {}) const {
    for (const auto& [from, to] : renames) fs::rename(Root() / from, Root() / to);
    for (const auto& [path, target] : links) {
      fs::create_symlink(Expand(target, Workspace().string()), Root() / path);
    }
  }

  // Runs korvane-run with --quiet, `options` and the workspace: standard error holds the guard's
  // message alone, without the warnings about Input.
  ProcessResult Run(std::vector<std::string> options = {}, const ProcessSetup& setup = {}) const {
    options.insert(options.begin(), "--quiet");
    options.push_back(Workspace().string());
    return RunProcess(RunnerPath(), options, setup);
  }

  // The message of the guard when it cannot tell.
  std::string CannotTell(const std::string& relation, const std::string& folder,
                         const std::string& reason) const {
    return Expand("Cannot tell whether Output folder \"{ws}/Output\" " + relation + " \"" +
                      folder + "\": " + reason + "\n",
                  Workspace().string());
  }

 private:
  test::TempFolder temp_;
};

struct GuardCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> links;      // below the root; "{ws}" in targets
  std::string collidesWith;                                    // the folder the error names
  std::vector<std::pair<std::string, std::string>> renames{};  // done before the links
  std::string relation = "is the same as or contains";
  std::vector<std::string> options{};
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class GuardRefuses : public GuardTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(GuardRefuses, DeletesNothing) {
  const GuardCase& c = GetParam();
  test::WriteBytes(Workspace() / "Input/sub/deep.txt", "old\n");
  test::WriteBytes(Workspace() / "Replacement/old/older/kept.txt", "UPDATE_BEGIN_1\r\n");
  MakeLinks(c.links, c.renames);
  const Snapshot before = TakeSnapshot(Root());

  const ProcessResult result = Run(c.options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, Expand("Output folder \"{ws}/Output\" " + c.relation + " \"" +
                                   c.collidesWith + "\"\n",
                               Workspace().string()));
  EXPECT_EQ(Differences(before, TakeSnapshot(Root())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardRefuses,
    testing::Values(
        GuardCase{"LinkToInput", {{"ws/Output", "Input"}}, "{ws}/Input"},
        GuardCase{"LinkToReplacement", {{"ws/Output", "{ws}/Replacement"}}, "{ws}/Replacement"},
        GuardCase{"LinkToWorkspace", {{"ws/Output", "."}}, "{ws}"},
        GuardCase{"LinkToParentOfWorkspace", {{"ws/Output", ".."}}, "{ws}"},
        GuardCase{"LinkToInputByALongerPath", {{"ws/Output", "../ws/Input"}}, "{ws}/Input"},
        GuardCase{"LinkToReplacementThroughInput",
                  {{"ws/Output", "{ws}/Input/../Replacement"}},
                  "{ws}/Replacement"},
        GuardCase{
            "ChainOfLinksToInput", {{"hop", "ws/Input"}, {"ws/Output", "../hop"}}, "{ws}/Input"},
        // The input files live in Output and Input links to them: emptying Output deletes them.
        GuardCase{"InputLinkedToOutput",
                  {{"ws/Input", "Output"}},
                  "{ws}/Input",
                  {{"ws/Input", "ws/Output"}}}),
    test::CaseName());

// Output reached through a link to a folder inside Input or Replacement: emptying it would delete
// the user's files there, and writing it would mix outputs into Replacement.
INSTANTIATE_TEST_SUITE_P(
    Inside, GuardRefuses,
    testing::Values(
        GuardCase{"LinkToAFolderInInput",
                  {{"ws/Output", "Input/sub"}},
                  "{ws}/Input",
                  {},
                  "is inside"},
        GuardCase{"LinkToAFolderDeepInReplacement",
                  {{"ws/Output", "{ws}/Replacement/old/older"}},
                  "{ws}/Replacement",
                  {},
                  "is inside"},
        GuardCase{"LinkToAFolderInInputWithTheWalk",
                  {{"ws/Output", "Input/sub"}},
                  "{ws}/Input",
                  {},
                  "is inside",
                  {"--recursive"}}),
    test::CaseName());

// Folders that are the same folder under another path, made with bind mounts in a mount namespace
// of the runner's own: no path string shows the likeness, only the folders' identities do.
struct MountCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> binds;  // source, target; below the root
  std::vector<std::pair<std::string, std::string>> links;  // below the root; "{ws}" in targets
  std::string collidesWith;
  std::string relation = "is the same as or contains";
  std::vector<std::string> options{};
  rlim_t openFiles = RLIM_INFINITY;  // the runner's limit on open files
  // Folders made unreadable (mode 000) for a runner that, root or not, is held to the modes.
  std::vector<std::string> locked{};
  std::string reason{};  // when set, the guard cannot tell, for this reason; "{ws}" as above
};

void PrintTo(const MountCase& c, std::ostream* out) { *out << c.name; }

// "d/d/.../d", `levels` folders deep.
std::string Chain(int levels) {
  std::string chain = "d";
  for (int level = 1; level < levels; ++level) chain += "/d";
  return chain;
}

MountCase WithOpenFiles(MountCase c, rlim_t openFiles) {
  c.openFiles = openFiles;
  return c;
}

MountCase Locking(MountCase c, std::vector<std::string> locked, std::string reason) {
  c.locked = std::move(locked);
  c.reason = std::move(reason);
  return c;
}

class GuardRefusesMounts : public GuardTest, public testing::WithParamInterface<MountCase> {
 protected:
  // Runs korvane-run in a new mount namespace after making the bind mounts there, so that they
  // vanish with it; nothing of them is seen outside.
  // With `heldToModes`, the runner has no capability to read or search past a folder's mode.
  ProcessResult RunWithBinds(const std::vector<std::pair<std::string, std::string>>& binds,
                             const std::vector<std::string>& options, bool heldToModes = false,
                             const ProcessSetup& setup = {}) const {
    std::vector<std::string> arguments = {
        "-m", "--propagation", "private", "sh", "-c",
        "while [ \"$1\" != -- ]; do mount --bind \"$1\" \"$2\" || exit 99; shift 2; done; "
        "shift; exec \"$@\"",
        "sh"};
    for (const auto& [source, target] : binds) {
      arguments.push_back((Root() / source).string());
      arguments.push_back((Root() / target).string());
    }
    arguments.push_back("--");
    if (heldToModes) {
      arguments.insert(arguments.end(),
                       {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search"});
    }
    arguments.insert(arguments.end(), {RunnerPath(), "--quiet"});
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(Workspace().string());
    return RunProcess("/usr/bin/unshare", arguments, setup);
  }
};

TEST_P(GuardRefusesMounts, DeletesNothing) {
  const MountCase& c = GetParam();
  if (RunProcess("/usr/bin/unshare", {"-m", "--propagation", "private", "true"}).status != 0) {
    GTEST_SKIP() << "this machine gives no mount namespace to the tests (unshare -m fails), so "
                    "folders reached through bind mounts cannot be built here";
  }
  if (!c.locked.empty() && !fs::exists("/usr/bin/setpriv")) {
    GTEST_SKIP() << "setpriv is missing, and without it a runner started as root reads any folder";
  }
  test::WriteBytes(Workspace() / "Input/sub/deep.txt", "old\n");
  fs::create_directories(Workspace() / "Output");
  fs::create_directories(Root() / "alias");
  for (const auto& [source, target] : c.binds) {
    fs::create_directories(Root() / target);
    // What emptying the bound folder would delete.
    test::WriteBytes(Root() / source / "kept.txt", "kept\n");
  }
  for (const std::string& folder : c.locked) fs::permissions(Root() / folder, fs::perms::none);
  for (const auto& [path, target] : c.links) {
    fs::remove(Root() / path);
    fs::create_symlink(Expand(target, (Root() / "alias").string()), Root() / path);
  }
  const Snapshot before = TakeSnapshot(Root());

  ProcessSetup setup;
  setup.openFilesLimit = c.openFiles;
  const ProcessResult result = RunWithBinds(c.binds, c.options, !c.locked.empty(), setup);
  ASSERT_NE(result.status, 99) << "mount --bind failed: " << result.err;
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            c.reason.empty()
                ? Expand("Output folder \"{ws}/Output\" " + c.relation + " \"" +
                             c.collidesWith + "\"\n",
                         Workspace().string())
                : CannotTell(c.relation, Expand(c.collidesWith, Workspace().string()),
                             Expand(c.reason, Workspace().string())));
  EXPECT_EQ(Differences(before, TakeSnapshot(Root())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardRefusesMounts,
    testing::Values(
        MountCase{"InputBoundOntoOutput", {{"ws/Input", "ws/Output"}}, {}, "{ws}/Input"},
        MountCase{"WorkspaceBoundOntoOutput", {{"ws", "ws/Output"}}, {}, "{ws}"},
        // "{ws}" in a link's target stands for the alias here: the link leads to Input only
        // through the bind-mounted alias of the workspace.
        MountCase{"LinkToInputThroughAnAlias",
                  {{"ws", "alias"}},
                  {{"ws/Output", "{ws}/Input"}},
                  "{ws}/Input"},
        MountCase{"FolderOfInputBoundOntoOutput",
                  {{"ws/Input/sub", "ws/Output"}},
                  {},
                  "{ws}/Input",
                  "is inside"}),
    test::CaseName());

// A run that walks the trees also empties Output's subfolders: none of them may be a folder of
// Input's or Replacement's tree, the workspace or a folder that holds it.
INSTANTIATE_TEST_SUITE_P(
    Tree, GuardRefusesMounts,
    testing::Values(
        MountCase{"FolderOfInputBoundBelowOutput",
                  {{"ws/Input/sub", "ws/Output/x"}},
                  {},
                  "{ws}/Input/sub",
                  "is the same as or contains",
                  {"--recursive"}},
        MountCase{"InputBoundDeepBelowOutput",
                  {{"ws/Input", "ws/Output/x/y/z"}},
                  {},
                  "{ws}/Input",
                  "is the same as or contains",
                  {"--recursive"}},
        MountCase{"FolderOfReplacementBoundBelowOutput",
                  {{"ws/Replacement", "ws/Output/r"}},
                  {},
                  "{ws}/Replacement",
                  "is the same as or contains",
                  {"--recursive"}},
        MountCase{"ParentOfWorkspaceBoundBelowOutput",
                  {{".", "ws/Output/up"}},
                  {},
                  "{ws}",
                  "is the same as or contains",
                  {"--recursive", "--include", "*.txt"}}),
    test::CaseName());

// However deep the folders and however few the descriptors the runner may open, and wherever a
// folder cannot be searched, the guard finds Output in Input or refuses: it never passes for not
// having looked.
INSTANTIATE_TEST_SUITE_P(
    Limits, GuardRefusesMounts,
    testing::Values(
        WithOpenFiles(MountCase{"DeepFolderOfInputBoundOntoOutput",
                                {{"ws/Input/" + Chain(200), "ws/Output"}},
                                {},
                                "{ws}/Input",
                                "is inside"},
                      64),
        WithOpenFiles(MountCase{"InputBoundDeepBelowOutput",
                                {{"ws/Input", "ws/Output/" + Chain(200)}},
                                {},
                                "{ws}/Input",
                                "is the same as or contains",
                                {"--recursive"}},
                      64),
        Locking(MountCase{"FolderPastAnUnreadableOneBoundOntoOutput",
                          {{"ws/Input/sub/locked/deep", "ws/Output"}},
                          {},
                          "{ws}/Input",
                          "lies inside"},
                {"ws/Input/sub/locked"},
                "cannot open \"{ws}/Input/sub/locked\": Permission denied"),
        Locking(MountCase{"InputBoundBelowAnUnreadableFolderOfOutput",
                          {{"ws/Input", "ws/Output/locked/in"}},
                          {},
                          "{ws}/Input",
                          "is the same as or contains",
                          {"--recursive"}},
                {"ws/Output/locked"},
                "cannot open \"{ws}/Output/locked\": Permission denied")),
    test::CaseName());

// Thousands of folders in a row take a disk many seconds to make and remove; memory, a fraction.
class DeepGuardTest : public GuardTest {
 protected:
  DeepGuardTest() : GuardTest(RoomInMemory(std::uintmax_t{256} << 20)) {}

  // The runner under the limit on open files most systems set.
  ProcessResult RunWithCommonLimit(std::vector<std::string> options = {}) const {
    ProcessSetup setup;
    setup.openFilesLimit = 1024;
    return Run(std::move(options), setup);
  }
};

// Output reached through a chain of links to a folder 5,000 levels down in Input: deeper than
// any path the system takes, and than any walk that counts its steps would go.
TEST_F(DeepGuardTest, FindsOutputLinkedThousandsOfLevelsDeepInInput) {
  constexpr int kLevels = 5000;
  constexpr int kHop = 1500;  // levels one link spans, its target well below the limit on paths
  const test::DeepChain chain(Workspace() / "Input", kLevels, [](int fd, int level) {
    if (level == kLevels) {
      const int file = ::openat(fd, "kept.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(file, 0);
      ::close(file);
    } else if (level % kHop == 0) {
      const std::string next = level + kHop < kLevels ? Chain(kHop) + "/l" : Chain(kLevels - level);
      ASSERT_EQ(::symlinkat(next.c_str(), fd, "l"), 0);
    }
  });
  fs::create_symlink("Input/" + Chain(kHop) + "/l", Workspace() / "Output");
  ASSERT_TRUE(fs::exists(Workspace() / "Output/kept.txt"));

  const ProcessResult result = RunWithCommonLimit();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, Expand("Output folder \"{ws}/Output\" is inside \"{ws}/Input\"\n",
                               Workspace().string()));
  EXPECT_TRUE(fs::exists(Workspace() / "Output/kept.txt"));
}

// An Output tree 16,000 folders deep, far past the limit on paths and on open files, is searched
// by the guard and emptied to the last folder.
TEST_F(DeepGuardTest, EmptiesAnOutputTreeDeeperThanAnyPath) {
  constexpr int kLevels = 16000;
  const test::DeepChain chain(Workspace() / "Output", kLevels, [](int fd, int level) {
    if (level != kLevels) return;
    const int file = ::openat(fd, "stale.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
  });

  const ProcessResult result = RunWithCommonLimit({"--recursive"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(chain.Levels(), 0);
  const Snapshot after = TakeSnapshot(Root());
  EXPECT_EQ(Differences({{"ws/Output", Folder()}, {"ws/Output/a.txt", File("new\r\n")}},
                        Within(after, "ws/Output")),
            "");
}

struct PassCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> links;
  std::string emptied;  // below the root: the folder Output resolves to
};

void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class GuardPasses : public GuardTest, public testing::WithParamInterface<PassCase> {};

TEST_P(GuardPasses, EmptiesAndWritesOutput) {
  const PassCase& c = GetParam();
  if (c.links.empty()) test::WriteBytes(Workspace() / "Output/stale.txt", "stale\r\n");
  MakeLinks(c.links);
  const Snapshot before = TakeSnapshot(Root());

  const ProcessResult result = Run();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const Snapshot after = TakeSnapshot(Root());
  EXPECT_EQ(Differences({{c.emptied, Folder()}, {c.emptied + "/a.txt", File("new\r\n")}},
                        Within(after, c.emptied)),
            "");
  EXPECT_EQ(Differences(Outside(before, c.emptied), Outside(after, c.emptied)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuardPasses,
    testing::Values(PassCase{"RealFolder", {}, "ws/Output"},
                    // "w" begins the name "ws" but holds none of it.
                    PassCase{"LinkToAFolderBeside", {{"ws/Output", "../w"}}, "w"}),
    test::CaseName());

}  // namespace
}  // namespace korvane
