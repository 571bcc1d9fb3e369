// The real run against the literal model over one workspace decoded from the bytes: the same
// listener calls with the same totals, the same error and the same Output files, byte for byte;
// once replacing the first occurrence of each block and once every occurrence.
//
// The bytes are cut at every '|': the first piece becomes ItemsToBeReplaced.txt, the second
// Replacement.txt (missing when there is no second piece, which makes both runs fail), and each
// further piece, up to six, an input file. '|' itself never reaches a file; every other byte,
// CR, LF and NUL included, does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run.h"
#include "tests/engine/reference/literal_run.h"
#include "tests/engine/reference/run_outcome.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/files.h"

namespace korvane::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr char kPieceSeparator = '|';
constexpr std::size_t kMostInputFiles = 6;

using Outcome = test::RunOutcome;

std::string Show(const Outcome& outcome) {
  std::string text = outcome.transcript + "error: ";
  if (!outcome.errorType.empty()) text += outcome.errorType + ": ";
  text += outcome.error + "\n";
  for (const auto& [name, bytes] : outcome.output) {
    text += "Output/" + name + ":\n" + Escape(bytes) + "\n";
  }
  return text;
}

std::vector<std::string_view> Pieces(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t separator = bytes.find(kPieceSeparator, start);
    pieces.push_back(bytes.substr(start, separator - start));
    if (separator == std::string_view::npos) return pieces;
    start = separator + 1;
  }
}

void WriteWorkspace(const fs::path& root, std::string_view bytes) {
  fs::remove_all(root);
  fs::create_directories(root / "Input");
  fs::create_directories(root / "Output");
  fs::create_directories(root / "Replacement");
  const std::vector<std::string_view> pieces = Pieces(bytes);
  test::WriteBytes(root / "Replacement" / "ItemsToBeReplaced.txt", pieces[0]);
  if (pieces.size() > 1) test::WriteBytes(root / "Replacement" / "Replacement.txt", pieces[1]);
  for (std::size_t i = 2; i < pieces.size() && i < 2 + kMostInputFiles; ++i) {
    test::WriteBytes(root / "Input" / ("f" + std::to_string(i - 1)), pieces[i]);
  }
}

}  // namespace
}  // namespace korvane::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvane::fuzz::SetUpProcess("run");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path workspace = fuzz::ScratchFolder() / "workspace";
  fuzz::WriteWorkspace(workspace, bytes);
  for (const bool everyOccurrence : {false, true}) {
    const fuzz::Outcome expected = test::RecordRun(
        workspace, [everyOccurrence](const std::string& folder, RunListener& listener) {
          if (everyOccurrence) {
            reference::RunReplacementOfEveryOccurrenceLiterally(folder, listener, false);
          } else {
            reference::RunReplacementLiterally(folder, listener);
          }
        });
    RunOptions options;
    options.EveryOccurrence = everyOccurrence;
    const fuzz::Outcome actual =
        test::RecordRun(workspace, [&options](const std::string& folder, RunListener& listener) {
          RunReplacement(folder, listener, options);
        });
    if (actual.transcript != expected.transcript || actual.errorType != expected.errorType ||
        actual.error != expected.error || actual.output != expected.output) {
      fuzz::Fail(std::string("the run") + (everyOccurrence ? " of every occurrence" : "") +
                 " differs from the literal model on\n" + fuzz::Escape(bytes) +
                 "\n---- literal model ----\n" + fuzz::Show(expected) + "---- run ----\n" +
                 fuzz::Show(actual));
    }
  }
  return 0;
}
