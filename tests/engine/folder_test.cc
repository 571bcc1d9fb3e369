// Listing, emptying and probing folders and files.
#include "engine/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/directory.h"
#include "tests/support/case_name.h"
#include "tests/support/files.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

using test::ListingOf;
using test::ReadBytes;
using test::SortedListingOf;
using test::TempFolder;

// Each test gets its own fresh folder with a dotted name, a name without an extension and a
// subfolder. The file inside "sub" shows that a listing stays one level deep: "inner.txt" is in no
// expected list.
class ListFolderTest : public ::testing::Test {
 protected:
  TempFolder folder_{{{"a.txt", "a"}, {".hidden", "h"}, {"noext", "n"}, {"sub/inner.txt", "i"}}};
};

TEST_F(ListFolderTest, TakesEveryEntryInTheFileSystemsOrder) {
  LineList names;
  ListFolder(folder_.Folder(), names);
  // Compared unsorted, so a listing that sorts or filters the entries fails here.
  EXPECT_EQ(names, ListingOf(folder_.Folder()));
  // Checks the helper against names written out by hand; without this, ListFolder and ListingOf
  // could both miss ".hidden" and still agree.
  EXPECT_EQ(SortedListingOf(folder_.Folder()),
            (std::vector<std::string>{".hidden", "a.txt", "noext", "sub"}));
}

TEST_F(ListFolderTest, FolderEndingWithSeparatorListsTheSame) {
  LineList names;
  ListFolder(folder_.Folder() + "/", names);
  EXPECT_EQ(names, ListingOf(folder_.Folder()));
}

// Names already in the list stay in front, so a caller that wants only this folder's entries must
// pass an empty list.
TEST_F(ListFolderTest, AppendsToTheList) {
  LineList names = {"kept"};
  ListFolder(folder_.Folder(), names);
  LineList expected = {"kept"};
  for (const std::string& name : ListingOf(folder_.Folder())) expected.push_back(name);
  EXPECT_EQ(names, expected);
}

// A folder that does not exist is no error here: nothing is thrown and the list keeps what it
// held.
TEST(ListFolder, MissingFolderGivesNothing) {
  TempFolder folder;
  LineList names = {"kept"};
  ListFolder(folder.Path("missing"), names);
  EXPECT_EQ(names, LineList{"kept"});
}

class ClearFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Lay({{"Output/a.txt", "a"},
                 {"Output/.hidden", "h"},
                 {"Output/noext", "n"},
                 {"Output/sub/inner.txt", "i"},
                 {"keep.txt", "k"}});
    test::MakeReadOnlyFile(folder_.Path("Output/ro.txt"), "r");
    // The target is relative to the folder holding the link, so from Output it leads to the
    // keep.txt beside Output.
    test::MakeLink("../keep.txt", folder_.Path("Output/link"));
  }
  TempFolder folder_;
};

// Read-only means no write bit in the mode: root could delete the file, yet it must stay.
TEST_F(ClearFolderTest, LeavesReadOnlyFilesAndSubfoldersWithTheirContent) {
  ClearFolder(folder_.Path("Output/"));
  // Of the six entries laid in Output, "a.txt", ".hidden", "noext" and "link" go, and these two
  // stay.
  EXPECT_EQ(SortedListingOf(folder_.Path("Output")), (std::vector<std::string>{"ro.txt", "sub"}));
  EXPECT_EQ(ReadBytes(folder_.Path("Output/ro.txt")), "r");
  EXPECT_EQ(ReadBytes(folder_.Path("Output/sub/inner.txt")), "i");
}

// What stayed is what was to go: the read-only file, never the subfolder a plain emptying keeps.
TEST_F(ClearFolderTest, NamesTheFilesThatStayed) {
  EXPECT_EQ(Directory(folder_.Path("Output")).Clear(), std::vector<std::string>{"ro.txt"});
}

TEST_F(ClearFolderTest, RemovesALinkButNotWhatItPointsAt) {
  ClearFolder(folder_.Path("Output"));
  struct stat info {};
  // lstat looks at the link itself. With stat, a link left dangling because its target was deleted
  // would pass for a removed one.
  EXPECT_NE(::lstat(folder_.Path("Output/link").c_str(), &info), 0);
  EXPECT_EQ(ReadBytes(folder_.Path("keep.txt")), "k");
}

TEST(ClearFolder, MissingFolderIsNotCreated) {
  TempFolder folder;
  ClearFolder(folder.Path("Output/"));
  EXPECT_EQ(ListingOf(folder.Folder()), std::vector<std::string>{});
}

// What one path must give from both probes. In the table, opens is true exactly where kind is
// File.
struct ProbeCase {
  const char* name;
  const char* path;  // below the fixture folder
  bool opens;
  EntryKind kind;
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

// Links are judged by what they lead to, so one that leads nowhere counts as Missing, as does a
// path that runs through a plain file.
const ProbeCase kProbeCases[] = {
    {"File", "file.txt", true, EntryKind::File},
    {"EmptyFile", "empty.txt", true, EntryKind::File},
    {"ReadOnlyFile", "ro.txt", true, EntryKind::File},
    {"LinkToFile", "link", true, EntryKind::File},
    {"Missing", "missing.txt", false, EntryKind::Missing},
    {"InMissingFolder", "missing/file.txt", false, EntryKind::Missing},
    {"UnderAFile", "file.txt/x", false, EntryKind::Missing},
    {"Folder", "sub", false, EntryKind::Folder},
    {"LinkToFolder", "folderlink", false, EntryKind::Folder},
    {"DanglingLink", "dangling", false, EntryKind::Missing},
    {"Fifo", "fifo", false, EntryKind::Special},  // and it must not wait for a writer
    {"Socket", "socket", false, EntryKind::Special},
};

// One folder serves all the rows, built once before the first; that works only as long as no probe
// changes an entry another row relies on.
class CanOpenFileTable : public ::testing::TestWithParam<ProbeCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder({{"file.txt", "x"}, {"empty.txt", ""}, {"sub/", ""}});
    test::MakeReadOnlyFile(folder_->Path("ro.txt"), "r");
    test::MakeLink("file.txt", folder_->Path("link"));
    // "gone.txt" must never be created in this folder, or the DanglingLink row would find a file.
    test::MakeLink("gone.txt", folder_->Path("dangling"));
    test::MakeLink("sub", folder_->Path("folderlink"));
    test::MakeFifo(folder_->Path("fifo"));
    test::MakeSocket(folder_->Path("socket"));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static TempFolder* folder_;
};

TempFolder* CanOpenFileTable::folder_ = nullptr;

TEST_P(CanOpenFileTable, Probes) {
  const std::string path = folder_->Path(GetParam().path);
  {
    // Opening a fifo to read normally blocks until a writer comes, so the guard spans both probes
    // and ends with this block.
    test::HangGuard guard;
    EXPECT_EQ(CanOpenFile(path), GetParam().opens);
    EXPECT_EQ(KindOfEntry(path), GetParam().kind);
  }
  EXPECT_EQ(ReadBytes(folder_->Path("file.txt")), "x");  // probing reads and changes nothing
}

INSTANTIATE_TEST_SUITE_P(Cases, CanOpenFileTable, ::testing::ValuesIn(kProbeCases),
                         test::CaseName());

}  // namespace
}  // namespace korvane
