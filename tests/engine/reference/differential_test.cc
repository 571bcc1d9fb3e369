// The real run must agree with the literal model to the byte: same listener calls, same totals,
// same output files, same error. Random small workspaces from a tiny alphabet make blocks match,
// overlap and repeat often; block list files mix duplicate ids, empty blocks, missing end markers
// and the id "0", and input files mix CR, LF, CR LF and NUL.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/run.h"
#include "tests/engine/recording_listener.h"
#include "tests/engine/reference/literal_run.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string transcript;
  std::string error;
  std::map<std::string, std::string> output;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

template <typename Run>
Outcome RunOnce(const fs::path& workspace, Run run) {
  Outcome outcome;
  test::RecordingListener listener;
  try {
    run(workspace.string(), listener);
  } catch (const std::exception& error) {
    outcome.error = error.what();
  }
  outcome.transcript = listener.Transcript();
  for (const auto& entry : fs::directory_iterator(workspace / "Output")) {
    outcome.output[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return outcome;
}

class RandomWorkspace {
 public:
  explicit RandomWorkspace(unsigned seed) : random_(seed) {}

  void WriteTo(const fs::path& root) {
    fs::create_directories(root / "Input");
    fs::create_directories(root / "Output");
    fs::create_directories(root / "Replacement");
    WriteBytes(root / "Replacement" / "ItemsToBeReplaced.txt", BlockFile(1));
    WriteBytes(root / "Replacement" / "Replacement.txt", BlockFile(0));
    const int files = Pick(5);
    for (int f = 0; f < files; ++f) WriteBytes(root / "Input" / ("f" + std::to_string(f)), InputFile());
  }

 private:
  int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Line() {
    static const char* const kLines[] = {"a", "b", "c", "", "a ", "A"};
    return kLines[Pick(6)];
  }

  std::string Break() {
    static const char* const kBreaks[] = {"\r\n", "\n", "\r", "\r\n"};
    return kBreaks[Pick(4)];
  }

  std::string Id() {
    static const char* const kIds[] = {"1", "2", "3", "0", "1 "};
    return kIds[Pick(5)];
  }

  // `lineBias` > 0 favours short blocks, which find more matches in the input files.
  std::string BlockFile(int lineBias) {
    std::string text;
    const int blocks = Pick(5);
    for (int b = 0; b < blocks; ++b) {
      if (Chance(20)) text += Line() + Break();  // an outside line
      const std::string id = Id();
      text += "UPDATE_BEGIN_" + id + Break();
      const int lines = Pick(4 - lineBias) + (Chance(80) ? 1 : 0);
      for (int l = 0; l < lines; ++l) text += Line() + Break();
      if (Chance(90)) text += "UPDATE_END_" + id + Break();
    }
    return text;
  }

  std::string InputFile() {
    std::string text;
    const int lines = Pick(12);
    for (int l = 0; l < lines; ++l) {
      text += Line();
      if (l + 1 < lines || Chance(70)) text += Break();
    }
    if (Chance(5)) text.insert(static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
    return text;
  }

  std::mt19937 random_;
};

TEST(Differential, RealRunAgreesWithTheLiteralModel) {
  const fs::path root = fs::temp_directory_path() / ("korvane-diff-" + std::to_string(::getpid()));
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    fs::remove_all(root);
    RandomWorkspace(seed).WriteTo(root);
    const Outcome expected = RunOnce(root, reference::RunReplacementLiterally);
    const Outcome actual = RunOnce(
        root, [](const std::string& folder, RunListener& listener) { RunReplacement(folder, listener); });
    ASSERT_EQ(expected.transcript, actual.transcript) << "seed " << seed;
    ASSERT_EQ(expected.error, actual.error) << "seed " << seed;
    ASSERT_EQ(expected.output, actual.output) << "seed " << seed;

    // A dry run reports the same and hands over the same bytes, while Output keeps what the real
    // run left there.
    std::map<std::string, std::string> wouldWrite;
    RunOptions dryRun;
    dryRun.DryRun = true;
    dryRun.OutputWritten = [&wouldWrite](const std::string& name, std::string_view, std::string_view bytes) {
      wouldWrite[name] = std::string(bytes);
    };
    const Outcome dry = RunOnce(root, [&dryRun](const std::string& folder, RunListener& listener) {
      RunReplacement(folder, listener, dryRun);
    });
    ASSERT_EQ(expected.transcript, dry.transcript) << "seed " << seed;
    ASSERT_EQ(expected.error, dry.error) << "seed " << seed;
    ASSERT_EQ(expected.output, dry.output) << "seed " << seed;
    if (expected.error.empty()) {
      ASSERT_EQ(expected.output, wouldWrite) << "seed " << seed;
    }
    // Without anyone taking the bytes, a dry run still writes nothing.
    const Outcome silent = RunOnce(root, [](const std::string& folder, RunListener& listener) {
      RunReplacement(folder, listener, RunOptions{.DryRun = true, .OutputWritten = {}});
    });
    ASSERT_EQ(expected.transcript, silent.transcript) << "seed " << seed;
    ASSERT_EQ(expected.output, silent.output) << "seed " << seed;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace korvane
