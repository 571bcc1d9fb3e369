// The workspace layout derived from the executable's folder.
#include "engine/workspace.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Checks how the workspace folder is cut from the executable's path, then how the other paths are
// built from a folder. The first part is a table of pure text cases, and neither part needs the
// paths to exist.
struct FolderOfCase {
  const char* executable;
  const char* folder;
};

void PrintTo(const FolderOfCase& c, std::ostream* out) { *out << '"' << c.executable << '"'; }

// The cut is at the last separator wherever it stands: at position 0 it leaves an empty folder,
// and at the very end it drops just that character.
const FolderOfCase kFolderOfCases[] = {
    {"/opt/korvane/korvane", "/opt/korvane"},
    {"/opt/k.v/bin/korvane", "/opt/k.v/bin"},
    {"/korvane", ""},
    {"korvane", "korvane"},  // no separator: unchanged
    {"/opt/korvane/", "/opt/korvane"},
};

class WorkspaceFolderOfTable : public ::testing::TestWithParam<FolderOfCase> {};

TEST_P(WorkspaceFolderOfTable, CutsBeforeTheLastSeparator) {
  EXPECT_EQ(WorkspaceFolderOf(GetParam().executable), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkspaceFolderOfTable, ::testing::ValuesIn(kFolderOfCases));

TEST(MakeWorkspacePaths, DerivesEveryPathFromTheFolder) {
  const WorkspacePaths paths = MakeWorkspacePaths("/w/k");
  EXPECT_EQ(paths.Folder, "/w/k");
  EXPECT_EQ(paths.ItemsFile, "/w/k/Replacement/ItemsToBeReplaced.txt");
  EXPECT_EQ(paths.ReplacementFile, "/w/k/Replacement/Replacement.txt");
  EXPECT_EQ(paths.SettingsFile, "/w/k/Settings.txt");
  // The two folders end in a separator, unlike Folder itself, so a file name can be appended
  // directly.
  EXPECT_EQ(paths.InputFolder, "/w/k/Input/");
  EXPECT_EQ(paths.OutputFolder, "/w/k/Output/");
}

}  // namespace
}  // namespace korvane
