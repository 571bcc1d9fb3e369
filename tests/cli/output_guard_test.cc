// The guard on emptying Output, end to end: when Output resolves through links to the workspace,
// Input or Replacement, or to a folder holding one of them, korvane-run deletes nothing anywhere
// and stops at once with the error naming both folders.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/cli/fault_fixture.h"
#include "tests/cli/process.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// A folder holding the workspace "ws", a file beside it and a folder "w" whose name starts the
// workspace's name; Input holds a file with a block and one without.
class GuardTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
    PutFile(Root() / "beside.txt", "beside the workspace\n");
    PutFile(Root() / "w/stale.txt", "stale\r\n");
    PutFile(Workspace() / "Replacement/ItemsToBeReplaced.txt",
            "UPDATE_BEGIN_1\r\nold\r\nUPDATE_END_1\r\n");
    PutFile(Workspace() / "Replacement/Replacement.txt",
            "UPDATE_BEGIN_1\r\nnew\r\nUPDATE_END_1\r\n");
    PutFile(Workspace() / "Input/a.txt", "old\n");
    PutFile(Workspace() / "Input/b.txt", "other\n");
    PutFile(Workspace() / "Settings.txt", "lang=EN\r\ndetails=-1\r\n");
  }

  const fs::path& Root() const { return temp_.Path(); }
  fs::path Workspace() const { return Root() / "ws"; }

  // Renames each entry first, then makes each link; paths below the root, targets as given.
  void MakeLinks(const std::vector<std::pair<std::string, std::string>>& links,
                 const std::vector<std::pair<std::string, std::string>>& renames = {}) const {
    for (const auto& [from, to] : renames) fs::rename(Root() / from, Root() / to);
    for (const auto& [path, target] : links) {
      fs::create_symlink(Expand(target, Workspace().string()), Root() / path);
    }
  }

  ProcessResult Run() const { return RunProcess(RunnerPath(), {Workspace().string()}); }

 private:
  TempFolder temp_;
};

struct GuardCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> links;      // below the root; "{ws}" in targets
  std::string collidesWith;                                    // the folder the error names
  std::vector<std::pair<std::string, std::string>> renames{};  // done before the links
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class GuardRefuses : public GuardTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(GuardRefuses, DeletesNothing) {
  const GuardCase& c = GetParam();
  MakeLinks(c.links, c.renames);
  const Snapshot before = TakeSnapshot(Root());

  const ProcessResult result = Run();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, Expand("Output folder \"{ws}/Output\" is the same as or contains \"" +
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
    [](const testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

struct PassCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> links;
  std::string emptied;  // below the root: the folder Output resolves to
};

void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

class GuardPasses : public GuardTest, public testing::WithParamInterface<PassCase> {};

TEST_P(GuardPasses, EmptiesAndWritesOutput) {
  const PassCase& c = GetParam();
  if (c.links.empty()) PutFile(Workspace() / "Output/stale.txt", "stale\r\n");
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
    [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

}  // namespace
}  // namespace korvane
