// Faults injected into real workspaces, end to end through the built korvane-run. Each case
// breaks one thing, runs, and checks the message, the exit status, what Output holds afterwards
// and that nothing outside Output changed by a single byte, name or mode.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/settings_file.h"
#include "tests/runner/fault_fixture.h"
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

using test::kInput;
using test::kItems;
using test::kOutput;
using test::kReplacement;
using test::TotalsText;
const char* const kSettings = "lang=EN\r\ndetails=-1\r\n";
const char* const kItemsPath = "Replacement/ItemsToBeReplaced.txt";
const char* const kReplacementPath = "Replacement/Replacement.txt";


// The report lines of Input/a.txt as the number-th entry.
std::string LinesOfA(std::size_t number) {
  return std::to_string(number) + ". a.txt\n    1 - found & replaced\n    2 - not\n";
}

// `size` bytes from a fixed seed, none of them in `excluded`.
std::string Noise(std::size_t size, std::string_view excluded, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    const char c = static_cast<char>(byte(generator));
    if (excluded.find(c) == std::string_view::npos) bytes += c;
  }
  return bytes;
}

// Lines of noise without NUL or line breaks, so every line is read and none is empty.
std::string NoiseLines(std::size_t size, unsigned seed) {
  const std::string noise = Noise(size, std::string_view("\0\r\n", 3), seed);
  std::string text;
  text.reserve(size + size / 32);
  std::mt19937 generator(seed);
  std::uniform_int_distribution<std::size_t> length(1, 120);
  for (std::size_t at = 0; at < noise.size();) {
    const std::size_t take = std::min(length(generator), noise.size() - at);
    text.append(noise, at, take);
    text += "\r\n";
    at += take;
  }
  return text;
}

// Blocks with the ids first, first + 1, ...: each with one line of its own, or empty.
std::string ManyBlocks(int first, int count, bool withLines) {
  std::string text;
  for (int id = first; id < first + count; ++id) {
    const std::string number = std::to_string(id);
    text += "UPDATE_BEGIN_" + number + "\r\n";
    if (withLines) text += "filler " + number + "\r\n";
    text += "UPDATE_END_" + number + "\r\n";
  }
  return text;
}

// The workspace a case starts from and breaks: both block lists, Input/a.txt, a stale file in
// Output and the settings.
class Workspace {
 public:
  explicit Workspace(fs::path folder) : folder_(std::move(folder)) {
    Put(kItemsPath, kItems);
    Put(kReplacementPath, kReplacement);
    Put("Input/a.txt", kInput);
    Put("Output/stale.txt", "left by an earlier run\r\n");
    Put("Settings.txt", kSettings);
  }

  const fs::path& Folder() const { return folder_; }
  fs::path operator/(const std::string& path) const { return folder_ / path; }

  void Put(const std::string& path, std::string_view bytes) const {
    test::WriteBytes(folder_ / path, bytes);
  }

  void Remove(const std::string& path) const { fs::remove_all(folder_ / path); }

  // Replaces whatever is at `path` with a folder holding one file, so a run that descends into
  // it or removes it shows.
  void MakeFolder(const std::string& path) const {
    Remove(path);
    Put(path + "/inner.txt", "old one\n");
  }

  void MakeLink(const std::string& path, const std::string& target) const {
    Remove(path);
    test::MakeLink(target, (folder_ / path).string());
  }

  void MakeReadOnly(const std::string& path) const {
    fs::permissions(folder_ / path,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  void MakeFifo(const std::string& path) const { test::MakeFifo((folder_ / path).string()); }

  void MakeSocket(const std::string& path) const { test::MakeSocket((folder_ / path).string()); }

 private:
  fs::path folder_;
};

// What Output holds: the folder and the named entries in it.
Snapshot OutputHolding(std::initializer_list<std::pair<std::string, EntryState>> entries) {
  Snapshot snapshot{{"Output", Folder()}};
  for (const auto& [name, entry] : entries) snapshot.emplace("Output/" + name, entry);
  return snapshot;
}

const Snapshot kOutputMissing{};
const Snapshot kOutputEmptied = OutputHolding({});
const Snapshot kOutputUpdated = OutputHolding({{"a.txt", File(kOutput)}});
const Snapshot kOutputUntouched =
    OutputHolding({{"stale.txt", File("left by an earlier run\r\n")}});

struct FaultCase {
  std::string name{};
  std::function<void(const Workspace&)> apply{};
  int status = 0;
  std::string err{};     // standard error, exactly; "{ws}" stands for the workspace folder
  std::string totals{};  // a completed run: the end of standard output
  Snapshot output{};  // Output afterwards, apart from the file of a.txt finished before `stopsAt`
  // The Input entry the run stops at. Entries listed before it are finished: when that includes
  // a.txt, its report lines are on standard output and its file is in Output.
  std::string stopsAt{};
  rlim_t fileSizeLimit = RLIM_INFINITY;
  bool inMemory = false;  // the workspace goes on a memory file system when one has room
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FaultCases : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultCases, NothingOutsideOutputChanges) {
  const FaultCase& c = GetParam();
  ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
  const test::TempFolder temp(c.inMemory ? RoomInMemory(std::uintmax_t{2} << 30) : fs::path());
  const Workspace workspace(temp.Folder());
  c.apply(workspace);
  const std::vector<std::string> inputOrder = test::ListingOf(workspace / "Input");
  const Snapshot before = TakeSnapshot(workspace.Folder());

  ProcessSetup setup;
  setup.fileSizeLimit = c.fileSizeLimit;
  const std::string folder = workspace.Folder().string();
  // --quiet: standard error holds the fault's message alone; the warnings and the line on the
  // files written are the runner tests' matter.
  const ProcessResult result =
      RunProcess(RunnerPath(), {"--quiet", "--details", "off", folder}, setup);
  const Snapshot after = TakeSnapshot(workspace.Folder());

  Snapshot expectedOutput = c.output;
  std::string expectedOut;
  if (!c.stopsAt.empty()) {
    const auto a = std::find(inputOrder.begin(), inputOrder.end(), "a.txt");
    const auto stop = std::find(inputOrder.begin(), inputOrder.end(), c.stopsAt);
    ASSERT_NE(stop, inputOrder.end()) << "no Input entry " << c.stopsAt;
    if (a < stop) {
      expectedOut = LinesOfA(static_cast<std::size_t>(a - inputOrder.begin()) + 1);
      expectedOutput["Output/a.txt"] = File(kOutput);
    }
  }

  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(result.err, Expand(c.err, folder));
  if (c.status == 0) {
    EXPECT_TRUE(result.out.ends_with(c.totals))
        << "standard output ends with:\n"
        << result.out.substr(result.out.size() - std::min<std::size_t>(result.out.size(), 400));
  } else {
    EXPECT_EQ(result.out, expectedOut);
  }
  EXPECT_EQ(Differences(expectedOutput, Within(after, "Output")), "") << "in Output";
  EXPECT_EQ(Differences(Outside(before, "Output"), Outside(after, "Output")), "")
      << "outside Output";
}

const std::string kOneUpdated = TotalsText({1, 1, 1, 2});
const std::string kOneOfTwoUpdated = TotalsText({1, 2, 1, 4});
const std::string kTwoUpdated = TotalsText({2, 2, 2, 4});

constexpr int kSmallFiles = 100000;

std::string SmallFileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "f%06d.txt", i);
  return name;
}

// Output after the many small files: a.txt and every tenth small file.
Snapshot EveryTenthSmallFileUpdated() {
  Snapshot snapshot = kOutputUpdated;
  for (int i = 0; i < kSmallFiles; i += 10)
    snapshot.emplace("Output/" + SmallFileName(i), File("x\r\nnew one\r\n"));
  return snapshot;
}

// An Input file holding block 1 under an awkward name is written to Output under that name.
FaultCase AwkwardName(std::string caseName, const std::string& fileName) {
  return {.name = std::move(caseName),
          .apply = [fileName](const Workspace& w) { w.Put("Input/" + fileName, kInput); },
          .totals = kTwoUpdated,
          .output = OutputHolding({{"a.txt", File(kOutput)}, {fileName, File(kOutput)}})};
}

INSTANTIATE_TEST_SUITE_P(
    Input, FaultCases,
    testing::Values(
        FaultCase{.name = "Subfolder",
                  .apply = [](const Workspace& w) { w.MakeFolder("Input/sub"); },
                  .status = 1,
                  .err = "Cannot open file \"{ws}/Input/sub\". Is a directory\n",
                  .output = kOutputEmptied,
                  .stopsAt = "sub"},
        // Opening a FIFO without a writer must neither block nor be read.
        FaultCase{.name = "Fifo",
                  .apply = [](const Workspace& w) { w.MakeFifo("Input/pipe"); },
                  .status = 1,
                  .err = "Cannot open file \"{ws}/Input/pipe\". Not a regular file\n",
                  .output = kOutputEmptied,
                  .stopsAt = "pipe"},
        FaultCase{.name = "Socket",
                  .apply = [](const Workspace& w) { w.MakeSocket("Input/sock"); },
                  .status = 1,
                  .err = "Cannot open file \"{ws}/Input/sock\". No such device or address\n",
                  .output = kOutputEmptied,
                  .stopsAt = "sock"},
        FaultCase{.name = "DanglingLink",
                  .apply = [](const Workspace& w) { w.MakeLink("Input/gone", "missing.txt"); },
                  .status = 1,
                  .err = "Cannot open file \"{ws}/Input/gone\". No such file or directory\n",
                  .output = kOutputEmptied,
                  .stopsAt = "gone"},
        FaultCase{.name = "LinkToFolder",
                  .apply = [](const Workspace& w) { w.MakeLink("Input/dir", "../Replacement"); },
                  .status = 1,
                  .err = "Cannot open file \"{ws}/Input/dir\". Is a directory\n",
                  .output = kOutputEmptied,
                  .stopsAt = "dir"},
        // A device read to its end would never end.
        FaultCase{.name = "LinkToDevZero",
                  .apply = [](const Workspace& w) { w.MakeLink("Input/zero", "/dev/zero"); },
                  .status = 1,
                  .err = "Cannot open file \"{ws}/Input/zero\". Not a regular file\n",
                  .output = kOutputEmptied,
                  .stopsAt = "zero"},
        FaultCase{.name = "EmptyFile",
                  .apply = [](const Workspace& w) { w.Put("Input/empty.txt", ""); },
                  .totals = kOneOfTwoUpdated,
                  .output = kOutputUpdated},
        // NUL bytes belong to their line: the block behind them is found and none of them is lost.
        FaultCase{.name = "FileOfNuls",
                  .apply =
                      [](const Workspace& w) {
                        w.Put("Input/nuls.txt",
                              std::string(65536, '\0') + std::string("\nold two\nx\0y", 12));
                      },
                  .totals = kTwoUpdated,
                  .output = OutputHolding(
                      {{"a.txt", File(kOutput)},
                       {"nuls.txt", File(std::string(65536, '\0') + "\r\nnew two\r\nx" +
                                         std::string(1, '\0') + "y\r\n")}})},
        FaultCase{
            .name = "SingleLineOf64MB",
            .apply =
                [](const Workspace& w) { w.Put("Input/long.txt", std::string(64 << 20, 'x')); },
            .totals = kOneOfTwoUpdated,
            .output = kOutputUpdated},
        AwkwardName("NameWithSpaces", " a  b .txt"),
        AwkwardName("NameWithNewline", "line\nbreak.txt"),
        AwkwardName("NameOfInvalidUtf8", "\xff\xfe\xc3(.txt"),
        AwkwardName("NameWithLeadingDash", "--help"),
        // Every tenth file holds block 1: the listing, numbering and reading of many entries is
        // what this shows; writing all 100,000 would mostly measure the disk, and so would
        // deleting them afterwards (see RoomInMemory).
        FaultCase{.name = "HundredThousandSmallFiles",
                  .apply =
                      [](const Workspace& w) {
                        for (int i = 0; i < kSmallFiles; ++i) {
                          w.Put("Input/" + SmallFileName(i),
                                i % 10 == 0 ? "x\nold one\n" : "x\nold three\n");
                        }
                      },
                  .totals = TotalsText({kSmallFiles / 10 + 1, kSmallFiles + 1,
                                          kSmallFiles / 10 + 1, 2 * (kSmallFiles + 1)}),
                  .output = EveryTenthSmallFileUpdated(),
                  .inMemory = true}),
    test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Output, FaultCases,
    testing::Values(
        // A read-only file survives the emptying, and the run must not write through it.
        FaultCase{.name = "ReadOnlyFileOfAnInputName",
                  .apply =
                      [](const Workspace& w) {
                        w.Put("Output/a.txt", "written by hand\r\n");
                        w.MakeReadOnly("Output/a.txt");
                      },
                  .status = 1,
                  .err = "Cannot create file \"{ws}/Output/a.txt\". Permission denied\n",
                  .output = OutputHolding({{"a.txt", ReadOnlyFile("written by hand\r\n")}})},
        FaultCase{
            .name = "SubfolderOfAnInputName",
            .apply = [](const Workspace& w) { w.MakeFolder("Output/a.txt"); },
            .status = 1,
            .err = "Cannot create file \"{ws}/Output/a.txt\". Is a directory\n",
            .output = OutputHolding({{"a.txt", Folder()}, {"a.txt/inner.txt", File("old one\n")}})},
        // The emptying removes the link itself; following it would overwrite the input file.
        FaultCase{.name = "LinkOfAnInputNameToThatInput",
                  .apply = [](const Workspace& w) { w.MakeLink("Output/a.txt", "../Input/a.txt"); },
                  .totals = kOneUpdated,
                  .output = kOutputUpdated},
        // Nothing to list or empty in a file; the first output file can't be created below it.
        FaultCase{.name = "FileInItsPlace",
                  .apply =
                      [](const Workspace& w) {
                        w.Remove("Output");
                        w.Put("Output", "not a folder\r\n");
                      },
                  .status = 1,
                  .err = "Cannot create file \"{ws}/Output/a.txt\". Not a directory\n",
                  .output = {{"Output", File("not a folder\r\n")}}},
        FaultCase{.name = "Missing",
                  .apply = [](const Workspace& w) { w.Remove("Output"); },
                  .status = 1,
                  .err = "Cannot create file \"{ws}/Output/a.txt\". No such file or directory\n",
                  .output = kOutputMissing}),
    test::CaseName());

// Both block list files are read after the emptying and before the first input file.
FaultCase CannotOpenBlockList(std::string caseName, const std::string& path,
                              std::function<void(const Workspace&)> apply,
                              const std::string& reason) {
  return {.name = std::move(caseName),
          .apply = std::move(apply),
          .status = 1,
          .err = "Cannot open file \"{ws}/" + path + "\". " + reason + "\n",
          .output = kOutputEmptied};
}

constexpr int kManyBlocks = 200000;

INSTANTIATE_TEST_SUITE_P(
    BlockLists, FaultCases,
    testing::Values(
        CannotOpenBlockList(
            "ItemsMissing", kItemsPath, [](const Workspace& w) { w.Remove(kItemsPath); },
            "No such file or directory"),
        CannotOpenBlockList(
            "ReplacementMissing", kReplacementPath,
            [](const Workspace& w) { w.Remove(kReplacementPath); }, "No such file or directory"),
        CannotOpenBlockList(
            "ItemsFolder", kItemsPath, [](const Workspace& w) { w.MakeFolder(kItemsPath); },
            "Is a directory"),
        CannotOpenBlockList(
            "ReplacementFolder", kReplacementPath,
            [](const Workspace& w) { w.MakeFolder(kReplacementPath); }, "Is a directory"),
        FaultCase{.name = "ItemsEmpty",
                  .apply = [](const Workspace& w) { w.Put(kItemsPath, ""); },
                  .totals = TotalsText({0, 1, 0, 2}),
                  .output = kOutputEmptied},
        // Block 1 is found and replaced by nothing; no block of Replacement.txt makes no texts.
        FaultCase{.name = "ReplacementEmpty",
                  .apply = [](const Workspace& w) { w.Put(kReplacementPath, ""); },
                  .totals = TotalsText({1, 1, 1, 0}),
                  .output = OutputHolding({{"a.txt", File("keep\r\nend\r\n")}})},
        // Noise without NUL, so all of it is read as lines; it holds no marker.
        FaultCase{.name = "ItemsBinaryGarbage",
                  .apply =
                      [](const Workspace& w) {
                        w.Put(kItemsPath, Noise(1 << 20, std::string_view("\0", 1), 1));
                      },
                  .totals = TotalsText({0, 1, 0, 2}),
                  .output = kOutputEmptied},
        FaultCase{.name = "ReplacementBinaryGarbage",
                  .apply =
                      [](const Workspace& w) {
                        w.Put(kReplacementPath, Noise(1 << 20, std::string_view("\0", 1), 2));
                      },
                  .totals = TotalsText({1, 1, 1, 0}),
                  .output = OutputHolding({{"a.txt", File("keep\r\nend\r\n")}})},
        // Without its end the block runs to the end of the file, so it takes "end" too.
        FaultCase{.name = "ItemsBeginWithoutEnd",
                  .apply =
                      [](const Workspace& w) {
                        w.Put(kItemsPath, "UPDATE_BEGIN_1\r\nold one\r\nend\r\n");
                      },
                  .totals = TotalsText({1, 1, 1, 2}),
                  .output = OutputHolding({{"a.txt", File("keep\r\nnew one\r\n")}})},
        FaultCase{
            .name = "ReplacementBeginWithoutEnd",
            .apply =
                [](const Workspace& w) {
                  w.Put(kReplacementPath,
                        "UPDATE_BEGIN_1\r\nnew one\r\nUPDATE_BEGIN_2\r\nnew two\r\n");
                },
            .totals = TotalsText({1, 1, 1, 1}),
            .output = OutputHolding(
                {{"a.txt", File("keep\r\nnew one\r\nUPDATE_BEGIN_2\r\nnew two\r\nend\r\n")}})},
        // About 11 MB: 200,000 blocks of one line each, every one tried on every file.
        FaultCase{.name = "ItemsTenMegabytesOfMarkers",
                  .apply =
                      [](const Workspace& w) {
                        w.Put(kItemsPath, kItems + ManyBlocks(3, kManyBlocks, true));
                      },
                  .totals = kOneUpdated,
                  .output = kOutputUpdated},
        // About 10 MB: 200,000 more blocks, empty, each counted in the texts to replace.
        FaultCase{.name = "ReplacementTenMegabytesOfMarkers",
                  .apply =
                      [](const Workspace& w) {
                        w.Put(kReplacementPath,
                              kReplacement + ManyBlocks(3, kManyBlocks + 50000, false));
                      },
                  .totals = TotalsText({1, 1, 1, 2 + kManyBlocks + 50000}),
                  .output = kOutputUpdated}),
    test::CaseName());

// The runner reads Settings.txt before it touches Output, and never writes it.
INSTANTIATE_TEST_SUITE_P(
    Settings, FaultCases,
    testing::Values(FaultCase{.name = "Empty",
                              .apply = [](const Workspace& w) { w.Put("Settings.txt", ""); },
                              .totals = kOneUpdated,
                              .output = kOutputUpdated},
                    FaultCase{.name = "EmptyLine",
                              .apply =
                                  [](const Workspace& w) {
                                    w.Put("Settings.txt", "lang=RU\r\n\r\ndetails=0\r\n");
                                  },
                              .status = 1,
                              .err = "Settings file \"{ws}/Settings.txt\", line 2: Range check "
                                     "error\n",
                              .output = kOutputUntouched},
                    // A line of NULs is a line like any other; the language after it is read.
                    FaultCase{.name = "Nuls",
                              .apply =
                                  [](const Workspace& w) {
                                    w.Put("Settings.txt",
                                          std::string(4096, '\0') + "\r\nlang=RU\r\n");
                                  },
                              .totals = TotalsText({1, 1, 1, 2}, "RU"),
                              .output = kOutputUpdated},
                    // A NUL is part of the value: "RU" and a NUL is neither language, so the
                    // report speaks no language and only the numbered file lines remain.
                    FaultCase{.name = "NulInTheLanguage",
                              .apply =
                                  [](const Workspace& w) {
                                    w.Put("Settings.txt", std::string("lang=RU\0\r\n", 10));
                                  },
                              .totals = "1. a.txt\n",
                              .output = kOutputUpdated},
                    // Every line of the noise is read, and the last line still sets the language.
                    FaultCase{.name = "TenMegabytesOfGarbage",
                              .apply =
                                  [](const Workspace& w) {
                                    w.Put("Settings.txt", NoiseLines(10 << 20, 3) + "lang=RU\r\n");
                                  },
                              .totals = TotalsText({1, 1, 1, 2}, "RU"),
                              .output = kOutputUpdated},
                    FaultCase{.name = "Folder",
                              .apply = [](const Workspace& w) { w.MakeFolder("Settings.txt"); },
                              .totals = kOneUpdated,
                              .output = kOutputUpdated},
                    FaultCase{.name = "ReadOnly",
                              .apply =
                                  [](const Workspace& w) {
                                    w.Put("Settings.txt", "lang=RU\r\ndetails=0\r\n");
                                    w.MakeReadOnly("Settings.txt");
                                  },
                              .totals = TotalsText({1, 1, 1, 2}, "RU"),
                              .output = kOutputUpdated}),
    test::CaseName());

// RLIMIT_FSIZE of 1.5 MB in the runner's process: a.txt's output fits, and the limit falls in
// the middle of b.txt's output of over 3 MB.
FaultCase FullDiskMidOutputFile() {
  return {.name = "MidOutputFile",
          .apply =
              [](const Workspace& w) {
                std::string text = "old two\n";
                while (text.size() < (3 << 20)) text += "a line of some length\n";
                w.Put("Input/b.txt", text);
              },
          .status = 1,
          .err = "Stream write error\n",
          .output = kOutputEmptied,
          .stopsAt = "b.txt",
          .fileSizeLimit = 3 << 19};
}

INSTANTIATE_TEST_SUITE_P(FullDisk, FaultCases, testing::Values(FullDiskMidOutputFile()),
                         test::CaseName());

// SaveSettings, the window's writer of Settings.txt, failing in a child process so the file-size
// limit and the ignored SIGXFSZ stay there. The old settings must survive whole, beside no
// temporary file.
struct SaveCase {
  std::string name;
  std::function<void(const fs::path& settings)> apply;
  rlim_t fileSizeLimit;
  std::string error;  // "{ws}" stands for the folder of Settings.txt
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SaveSettingsFaults : public testing::TestWithParam<SaveCase> {};

// Runs SaveSettings in a child and returns the message it failed with, "" when it did not fail.
std::string SaveInChild(const std::string& path, rlim_t fileSizeLimit) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    std::string message;
    try {
      SaveSettings(path, "RU", false);
    } catch (const std::exception& error) {
      message = error.what();
    }
    const bool sent =
        ::write(fds[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    ::_exit(sent ? 0 : 125);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    message.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "child ended with status " + std::to_string(status);
  return message;
}

TEST_P(SaveSettingsFaults, OldSettingsSurvive) {
  const SaveCase& c = GetParam();
  const test::TempFolder temp;
  const fs::path settings = temp.Path("Settings.txt");
  test::WriteBytes(settings, "lang=EN\r\ndetails=-1\r\n");
  c.apply(settings);
  const Snapshot before = TakeSnapshot(temp.Folder());

  EXPECT_EQ(SaveInChild(settings.string(), c.fileSizeLimit), Expand(c.error, temp.Folder()));
  EXPECT_EQ(Differences(before, TakeSnapshot(temp.Folder())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveSettingsFaults,
    testing::Values(
        SaveCase{"FullDisk", [](const fs::path&) {}, 8, "Stream write error"},
        SaveCase{"ReadOnly",
                 [](const fs::path& settings) {
                   fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read |
                                                 fs::perms::others_read);
                 },
                 RLIM_INFINITY, "Cannot create file \"{ws}/Settings.txt\". Permission denied"},
        SaveCase{"FolderInItsPlace",
                 [](const fs::path& settings) {
                   fs::remove(settings);
                   test::WriteBytes(settings / "inner.txt", "lang=EN\r\n");
                 },
                 RLIM_INFINITY, "Cannot create file \"{ws}/Settings.txt\". Is a directory"}),
    test::CaseName());

}  // namespace
}  // namespace korvane
