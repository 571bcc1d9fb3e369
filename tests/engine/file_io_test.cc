// What LoadLines and SaveLines do with paths that are not plain files, and how a failed save
// leaves the target: never blocking on special files, never a partial file; and how spans of an
// input are copied into an output file.
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/directory.h"
#include "engine/errors.h"
#include "engine/file_io.h"
#include "engine/line_list.h"
#include "tests/support/case_name.h"
#include "tests/support/expect_throw_msg.h"
#include "tests/support/files.h"
#include "tests/support/special_entries.h"
#include "tests/support/temp_folder.h"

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

// A look at a file's start refuses what a whole read refuses.
class ReadFileStartRefuses : public ::testing::TestWithParam<Obstacle> {};

TEST_P(ReadFileStartRefuses, AsAWholeReadDoes) {
  TempFolder folder;
  const std::string path = folder.Path("x");
  GetParam().make(path);
  HangGuard guard;
  const Directory open(folder.Folder());
  EXPECT_THROW_MSG(ReadFileStart(open, "x", 16), FileError,
                   "Cannot open file \"" + path + "\". " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadFileStartRefuses, ::testing::ValuesIn(kLoadRefused),
                         test::CaseName());

TEST(ReadFileStart, ReadsNoMoreThanAsked) {
  TempFolder folder({{"long.txt", "0123456789"}, {"short.txt", "012"}, {"empty.txt", ""}});
  const Directory open(folder.Folder());
  EXPECT_EQ(ReadFileStart(open, "long.txt", 4), "0123");
  EXPECT_EQ(ReadFileStart(open, "short.txt", 4), "012");
  EXPECT_EQ(ReadFileStart(open, "empty.txt", 4), "");
}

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

// Large files are read into memory that may be backed by large pages: every byte must arrive,
// around the sizes where that begins and where a buffer stops on a page boundary.
TEST(ReadWholeFile, LargeFilesArriveWhole) {
  TempFolder folder;
  for (const std::size_t size : {(std::size_t{4} << 20) - 1, std::size_t{4} << 20,
                                 (std::size_t{9} << 20) + 3}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] = static_cast<char>((i * 131 + i / 4099) & 0xff);
    }
    WriteBytes(folder.Path("big.bin"), bytes);
    EXPECT_TRUE(ReadWholeFile(folder.Path("big.bin")).View() == bytes) << size << " bytes";
  }
}

// A reader that plans its memory learns the size before a byte is read, and may stop there: the
// file is then closed again and nothing is read.
TEST(ReadWholeFile, TellsTheSizeBeforeReadingAndReadsNothingWhenStopped) {
  TempFolder folder;
  WriteBytes(folder.Path("in.txt"), "twelve bytes");
  const Directory input(folder.Folder());
  std::uint64_t told = 0;
  EXPECT_EQ(ReadWholeFile(input, "in.txt", [&](std::uint64_t size) { told = size; }).View(),
            "twelve bytes");
  EXPECT_EQ(told, 12u);
  const auto openFiles = [] {
    std::vector<std::string> names;
    Directory("/proc/self/fd").List(names);
    return names.size();
  };
  const std::size_t before = openFiles();
  EXPECT_THROW(
      ReadWholeFile(input, "in.txt", [](std::uint64_t) { throw std::runtime_error("no"); }),
      std::runtime_error);
  EXPECT_EQ(openFiles(), before);
}

// A derived file takes a free name without a word to its check, and replaces a plain file that
// stands there only once the check was told of it; a check that throws keeps that file.
TEST(AtomicFileWriter, TellsTheCheckBeforeReplacingAPlainFile) {
  struct Case {
    const char* name;
    bool fileThere;
    bool checkThrows;
    const char* left;
    int checks;
  };
  const Case cases[] = {{"FreeName", false, false, "new\n", 0},
                        {"FreeNameCheckWouldThrow", false, true, "new\n", 0},
                        {"FileReplaced", true, false, "new\n", 1},
                        {"FileKept", true, true, "old\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.Path("out.txt");
    struct stat old {};
    if (c.fileThere) {
      WriteBytes(path, "old\n");
      ASSERT_EQ(::stat(path.c_str(), &old), 0);
    }
    const Directory output(folder.Folder());
    int checks = 0;
    std::string error;
    {
      AtomicFileWriter file(output, "out.txt", 0644);
      file.BeforeReplacing([&] {
        ++checks;
        ASSERT_TRUE(file.Replaced().has_value());
        EXPECT_EQ(file.Replaced()->Index, old.st_ino);
        if (c.checkThrows) throw FileError("kept");
      });
      file.Write("new\n");
      try {
        file.Commit();
      } catch (const FileError& e) {
        error = e.what();
      }
    }
    EXPECT_EQ(error, c.checkThrows && c.fileThere ? "kept" : "");
    EXPECT_EQ(checks, c.checks);
    EXPECT_EQ(ReadBytes(path), c.left);
    EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
  }
}

// An output written ahead is seen nowhere until it is placed, then whole and with the bits asked
// for (read and write for the owner added, whatever the umask); a taken name keeps what is there,
// and one never placed leaves nothing behind.
TEST(UnnamedFile, IsSeenOnlyOncePlacedAndNeverOverAnything) {
  TempFolder folder;
  MakeFolder(folder.Path("sub"));
  const Directory top(folder.Folder());
  const Directory sub(folder.Path("sub"));
  const mode_t saved = ::umask(077);
  std::unique_ptr<UnnamedFile> placed = UnnamedFile::Create(top, "new\n", 0755);
  std::unique_ptr<UnnamedFile> refused = UnnamedFile::Create(top, "other\n", 0644);
  std::unique_ptr<UnnamedFile> dropped = UnnamedFile::Create(top, "dropped\n", 0644);
  ::umask(saved);
  if (!placed || !refused || !dropped) GTEST_SKIP() << "no files without a name here";
  const std::map<std::string, std::string> onlySub{{"sub/", ""}};
  EXPECT_EQ(test::FilesIn(folder.Folder()), onlySub);
  EXPECT_EQ(test::FilesIn(folder.Path("sub")), (std::map<std::string, std::string>{}));

  ASSERT_TRUE(placed->Place(sub, "out.txt"));
  EXPECT_EQ(ReadBytes(folder.Path("sub/out.txt")), "new\n");
  struct stat info {};
  ASSERT_EQ(::stat(folder.Path("sub/out.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
  EXPECT_EQ(placed->Identity().Index, info.st_ino);

  EXPECT_FALSE(refused->Place(sub, "out.txt"));
  EXPECT_EQ(ReadBytes(folder.Path("sub/out.txt")), "new\n");
  refused.reset();
  dropped.reset();
  EXPECT_EQ(test::FilesIn(folder.Folder()), onlySub);
  EXPECT_EQ(test::FilesIn(folder.Path("sub")),
            (std::map<std::string, std::string>{{"out.txt", "new\n"}}));
}

// CopyFrom writes the span it is given: copied by the system from the file the bytes were read
// from, or from memory where that copy cannot be made or stops short.
class CopyFrom : public ::testing::Test {
 protected:
  static constexpr std::string_view kInput = "0123456789abcdefghij";

  // Writes "<", kInput[3, 15) copied from the bytes `read` gives of in.txt (holding kInput), ">".
  std::string CopyOut(const std::function<FileBytes(const std::string& input)>& read) {
    const std::string input = folder_.Path("in.txt");
    WriteBytes(input, std::string(kInput));
    const FileBytes bytes = read(input);
    Directory output(folder_.Folder());
    AtomicFileWriter file(output, "out.txt", 0644);
    file.Write("<");
    file.CopyFrom(bytes, 3, 12);
    file.Write(">");
    file.Commit();
    return ReadBytes(folder_.Path("out.txt")).value_or("<missing>");
  }

  TempFolder folder_;
};

TEST_F(CopyFrom, CopiesFromTheFileRead) {
  EXPECT_EQ(CopyOut([](const std::string& input) {
              FileBytes bytes = ReadWholeFile(input);
              EXPECT_GE(bytes.Source(), 0);
              return bytes;
            }),
            "<3456789abcde>");
}

// The bytes are handed from the thread that reads to the one that writes: a move must keep the
// open source, or nothing would ever be copied by the system.
TEST_F(CopyFrom, MovedBytesKeepTheirSource) {
  EXPECT_EQ(CopyOut([](const std::string& input) {
              FileBytes read = ReadWholeFile(input);
              const std::intptr_t source = read.Source();
              FileBytes moved(std::move(read));
              EXPECT_EQ(moved.Source(), source);
              FileBytes assigned = ReadWholeFile(input);
              assigned = std::move(moved);
              EXPECT_EQ(assigned.Source(), source);
              return assigned;
            }),
            "<3456789abcde>");
}

// Overwritten in place with as many bytes, and its times set back: nothing but the bytes
// themselves tells the copy from what was read.
TEST_F(CopyFrom, WritesFromMemoryWhatWasOverwrittenUnseen) {
  EXPECT_EQ(CopyOut([](const std::string& input) {
              FileBytes bytes = ReadWholeFile(input);
              struct stat before {};
              EXPECT_EQ(::stat(input.c_str(), &before), 0);
              const int fd = ::open(input.c_str(), O_WRONLY);
              EXPECT_EQ(::pwrite(fd, "EDITED", 6, 5), 6);
              const timespec times[2] = {before.st_atim, before.st_mtim};
              EXPECT_EQ(::futimens(fd, times), 0);
              ::close(fd);
              return bytes;
            }),
            "<3456789abcde>");
}

TEST_F(CopyFrom, WritesFromMemoryWhatTheFileNoLongerHolds) {
  EXPECT_EQ(CopyOut([](const std::string& input) {
              FileBytes bytes = ReadWholeFile(input);
              EXPECT_EQ(::truncate(input.c_str(), 7), 0);
              return bytes;
            }),
            "<3456789abcde>");
}

TEST_F(CopyFrom, WritesFromMemoryWhenTheSourceCannotBeCopiedFrom) {
  EXPECT_EQ(CopyOut([this](const std::string& input) {
              FileBytes bytes = ReadWholeFile(input);
              // Write-only: copy_file_range refuses it.
              const int writeOnly = ::open(folder_.Path("other.txt").c_str(), O_WRONLY | O_CREAT, 0600);
              bytes.KeepSource(writeOnly, [](std::intptr_t fd) { ::close(static_cast<int>(fd)); });
              return bytes;
            }),
            "<3456789abcde>");
}

TEST(CopyFromOnFullDisk, FailsWithStreamWriteErrorAndLeavesNoPartialFile) {
  TempFolder folder;
  WriteBytes(folder.Path("in.txt"), std::string(100000, 'x'));
  EXPECT_EQ(SaveWithFileSizeLimit(4096, [&] {
              const FileBytes bytes = ReadWholeFile(folder.Path("in.txt"));
              Directory output(folder.Folder());
              AtomicFileWriter file(output, "out.txt", 0644);
              file.CopyFrom(bytes, 0, 100000);
              file.Commit();
            }),
            "Stream write error");
  EXPECT_EQ(ReadBytes(folder.Path("out.txt")), std::nullopt);
  EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
}

// CommitNew puts a new file at a free name, and leaves whatever took the name while the file
// was written: a file another program created meanwhile is never replaced.
TEST(CommitNew, PlacesTheFileAtAFreeName) {
  TempFolder folder;
  const Directory output(folder.Folder());
  AtomicFileWriter file(NewFile{}, output, "new.txt");
  file.Write("example\r\n");
  EXPECT_TRUE(file.CommitNew());
  EXPECT_EQ(ReadBytes(folder.Path("new.txt")), "example\r\n");
  EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
}

const Obstacle kNameTaken[] = {
    {"File", [](const std::string& path) { WriteBytes(path, "mine\n"); }, ""},
    {"ReadOnlyFile", [](const std::string& path) { MakeReadOnlyFile(path, "mine\n"); }, ""},
    {"Folder", MakeFolder, ""},
    {"LinkToNothing", [](const std::string& path) { MakeLink("nowhere", path); }, ""},
};

class CommitNewKeeps : public ::testing::TestWithParam<Obstacle> {};

TEST_P(CommitNewKeeps, WhatTookTheNameWhileTheFileWasWritten) {
  TempFolder folder;
  const std::string path = folder.Path("new.txt");
  const Directory output(folder.Folder());
  AtomicFileWriter file(NewFile{}, output, "new.txt");
  file.Write("example\r\n");
  GetParam().make(path);
  struct stat before {};
  ASSERT_EQ(::lstat(path.c_str(), &before), 0);
  EXPECT_FALSE(file.CommitNew());
  struct stat after {};
  ASSERT_EQ(::lstat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  if (S_ISREG(after.st_mode)) {
    EXPECT_EQ(ReadBytes(path), "mine\n");
  }
  EXPECT_EQ(PartialFilesIn(folder.Folder()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CommitNewKeeps, ::testing::ValuesIn(kNameTaken),
                         test::CaseName());

}  // namespace
}  // namespace korvane
