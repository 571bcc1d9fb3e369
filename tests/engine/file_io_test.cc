// What LoadLines and SaveLines do with paths that are not plain files, and how a failed save
// leaves the target: never blocking on special files, never a partial file.
#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/errors.h"
#include "engine/line_list.h"
#include "tests/engine/case_name.h"
#include "tests/engine/expect_throw_msg.h"
#include "tests/engine/workspace_fixture.h"

namespace korvane {
namespace {

using test::HangGuard;
using test::MakeFifo;
using test::MakeFolder;
using test::MakeLink;
using test::MakeReadOnlyFile;
using test::MakeSocket;
using test::Obstacle;
using test::PartialFilesIn;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// What LoadLines must refuse at once, whatever stands at the path.
const Obstacle kLoadRefused[] = {
    {"Missing", [](const std::string&) {}, "No such file or directory"},
    {"Folder", MakeFolder, "Is a directory"},
    {"LinkToFolder", [](const std::string& path) { MakeLink(".", path); }, "Is a directory"},
    {"Fifo", MakeFifo, "Not a regular file"},
    {"Socket", MakeSocket, "No such device or address"},
    {"LinkToDevZero", [](const std::string& path) { MakeLink("/dev/zero", path); },
     "Not a regular file"},
    {"DanglingLink", [](const std::string& path) { MakeLink("gone", path); },
     "No such file or directory"},
};

class LoadLinesRefuses : public ::testing::TestWithParam<Obstacle> {};

TEST_P(LoadLinesRefuses, AtOnceAndLeavesTheListEmpty) {
  TempFolder folder;
  const std::string path = folder.Path("x");
  GetParam().make(path);
  HangGuard guard;
  LineList lines = {"left over from before"};
  EXPECT_THROW_MSG(LoadLines(path, lines), FileError,
                   "Cannot open file \"" + path + "\". " + GetParam().reason);
  EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadLinesRefuses, ::testing::ValuesIn(kLoadRefused),
                         test::CaseName());

TEST(LoadLines, MissingFolderNamesTheFile) {
  TempFolder folder;
  const std::string path = folder.Path("no-such-folder/f.txt");
  LineList lines;
  EXPECT_THROW_MSG(LoadLines(path, lines), FileError,
                   "Cannot open file \"" + path + "\". No such file or directory");
}

TEST(LoadLines, FollowsLinkToRegularFile) {
  TempFolder folder({{"real.txt", "a\r\nb"}});
  MakeLink("real.txt", folder.Path("link"));
  LineList lines;
  LoadLines(folder.Path("link"), lines);
  EXPECT_EQ(lines, (LineList{"a", "b"}));
}

// What SaveLines must refuse to replace; a file there holds "old".
const Obstacle kSaveRefused[] = {
    {"ReadOnlyFile", [](const std::string& path) { MakeReadOnlyFile(path, "old"); },
     "Permission denied"},
    {"Folder", MakeFolder, "Is a directory"},
    {"Fifo", MakeFifo, "Not a regular file"},
};

class SaveLinesRefuses : public ::testing::TestWithParam<Obstacle> {};

TEST_P(SaveLinesRefuses, KeepsWhatStandsThereAndLeavesNoPartialFile) {
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  GetParam().make(path);
  struct stat before {};
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);
  HangGuard guard;
  EXPECT_THROW_MSG(SaveLines(path, {"new"}), FileError,
                   "Cannot create file \"" + path + "\". " + GetParam().reason);
  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (S_ISREG(after.st_mode)) {
    EXPECT_EQ(ReadBytes(path), "old");
  }
  EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLinesRefuses, ::testing::ValuesIn(kSaveRefused),
                         test::CaseName());

TEST(SaveLines, MissingFolderCreatesNothing) {
  TempFolder folder;
  const std::string path = folder.Path("Output/out.txt");
  EXPECT_THROW_MSG(SaveLines(path, {"new"}), FileError,
                   "Cannot create file \"" + path + "\". No such file or directory");
  EXPECT_EQ(test::ListingOf(folder.Folder()), std::vector<std::string>{});
}

TEST(SaveLines, WritesThroughALinkAndKeepsTheLink) {
  TempFolder folder({{"real.txt", "old\r\n"}});
  const std::string link = folder.Path("link");
  MakeLink("real.txt", link);
  SaveLines(link, {"new"});
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadBytes(folder.Path("real.txt")), "new\r\n");
  EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
}

// Runs `save` in a child process whose files may not grow past `limit` bytes, as on a full disk,
// and returns the message of the error it threw ("" when it threw none).
std::string SaveWithFileSizeLimit(rlim_t limit, const std::function<void()>& save) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::signal(SIGXFSZ, SIG_IGN);  // so an oversized write fails with EFBIG instead of killing
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
      save();
    } catch (const std::exception& error) {
      message = error.what();
    }
    const bool sent = ::write(pipeFds[1], message.data(), message.size()) ==
                      static_cast<ssize_t>(message.size());
    ::_exit(sent ? 0 : 2);
  }
  ::close(pipeFds[1]);
  std::string message;
  char chunk[256];
  for (ssize_t got; (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) {
    message.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>";
  return message;
}

struct FullDiskCase {
  const char* name;
  std::optional<std::string> before;  // the target's content before the save; nullopt: absent
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

const FullDiskCase kFullDiskCases[] = {
    {"TargetKeepsPreviousContent", "lang=EN\r\ndetails=-1\r\n"},
    {"TargetStaysAbsent", std::nullopt},
};

class SaveLinesOnFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(SaveLinesOnFullDisk, FailsWithStreamWriteErrorAndLeavesNoPartialFile) {
  TempFolder folder;
  const std::string path = folder.Path("Settings.txt");
  if (GetParam().before) WriteBytes(path, *GetParam().before);
  const LineList lines(1000, std::string(99, 'x'));  // 100 KB, far past the limit

  EXPECT_EQ(SaveWithFileSizeLimit(4096, [&] { SaveLines(path, lines); }), "Stream write error");
  EXPECT_EQ(ReadBytes(path), GetParam().before);
  EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLinesOnFullDisk, ::testing::ValuesIn(kFullDiskCases),
                         test::CaseName());

// The limit itself must not be what fails: a save that fits goes through in the same child.
TEST(SaveLinesOnFullDisk, SaveThatFitsSucceeds) {
  TempFolder folder;
  const std::string path = folder.Path("out.txt");
  EXPECT_EQ(SaveWithFileSizeLimit(4096, [&] { SaveLines(path, {"a", "b"}); }), "");
  EXPECT_EQ(ReadBytes(path), "a\r\nb\r\n");
}

}  // namespace
}  // namespace korvane
