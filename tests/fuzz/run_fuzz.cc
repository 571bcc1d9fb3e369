// The real run against the literal model over one workspace decoded from the bytes: the same
// listener calls with the same totals, the same error and the same Output files, byte for byte;
// once replacing the first occurrence of each block and once every occurrence.
//
// The bytes are cut at every '|': the first piece becomes ItemsToBeReplaced.txt, the second
// Replacement.txt (missing when there is no second piece, which makes both runs fail), and each
// further piece, up to six, an input file. '|' itself never reaches a file; every other byte,
// CR, LF and NUL included, does.
//
// When a piece starts with a UTF-16 byte-order mark, the run with RunOptions::DecodeUtf16 is
// checked too, against the model over the workspace with every such piece that is valid UTF-16
// converted to UTF-8 by the tests' own conversion, its outputs converted back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run.h"
#include "tests/engine/reference/literal_run.h"
#include "tests/engine/reference/run_outcome.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/files.h"
#include "tests/support/utf16_bytes.h"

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

// The byte order of a piece that is UTF-16 behind its mark (FF FE 00 00 is UTF-32's mark).
std::optional<test::ByteOrder> Utf16OrderOf(std::string_view piece) {
  if (piece.starts_with("\xFE\xFF")) return test::ByteOrder::Big;
  if (piece.starts_with("\xFF\xFE") && !piece.substr(2).starts_with(std::string_view("\0\0", 2))) {
    return test::ByteOrder::Little;
  }
  return std::nullopt;
}

// The piece as a run with DecodeUtf16 reads it: its UTF-8 when it is valid UTF-16 with a mark.
std::optional<std::string> DecodedPiece(std::string_view piece) {
  if (!Utf16OrderOf(piece)) return std::nullopt;
  try {
    return test::Utf8Of(piece);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// Writes the workspace of `bytes`; with `decoded`, each piece as DecodedPiece reads it. Returns
// the byte order of each Input file that was decoded so.
std::map<std::string, test::ByteOrder> WriteWorkspace(const fs::path& root, std::string_view bytes,
                                                      bool decoded = false) {
  fs::remove_all(root);
  fs::create_directories(root / "Input");
  fs::create_directories(root / "Output");
  fs::create_directories(root / "Replacement");
  std::map<std::string, test::ByteOrder> orders;
  const auto write = [decoded, &orders](const fs::path& path, std::string_view piece) {
    const std::optional<std::string> text = decoded ? DecodedPiece(piece) : std::nullopt;
    test::WriteBytes(path, text ? std::string_view(*text) : piece);
    if (text) orders[path.filename().string()] = *Utf16OrderOf(piece);
  };
  const std::vector<std::string_view> pieces = Pieces(bytes);
  write(root / "Replacement" / "ItemsToBeReplaced.txt", pieces[0]);
  if (pieces.size() > 1) write(root / "Replacement" / "Replacement.txt", pieces[1]);
  for (std::size_t i = 2; i < pieces.size() && i < 2 + kMostInputFiles; ++i) {
    write(root / "Input" / ("f" + std::to_string(i - 1)), pieces[i]);
  }
  return orders;
}

bool AnyUtf16(std::string_view bytes) {
  for (const std::string_view piece : Pieces(bytes)) {
    if (Utf16OrderOf(piece)) return true;
  }
  return false;
}

void Compare(std::string_view bytes, const Outcome& expected, const Outcome& actual,
             const char* what) {
  if (actual.transcript != expected.transcript || actual.errorType != expected.errorType ||
      actual.error != expected.error || actual.output != expected.output) {
    Fail(std::string(what) + " differs from the literal model on\n" + Escape(bytes) +
         "\n---- literal model ----\n" + Show(expected) + "---- run ----\n" + Show(actual));
  }
}

// The run with DecodeUtf16 over the workspace of `bytes` against the model over its decoded copy,
// written at the same place so that the errors name the same paths.
void CheckUtf16Run(const fs::path& workspace, std::string_view bytes) {
  WriteWorkspace(workspace, bytes);
  RunOptions options;
  options.DecodeUtf16 = true;
  const Outcome actual =
      test::RecordRun(workspace, [&options](const std::string& folder, RunListener& listener) {
        RunReplacement(folder, listener, options);
      });
  const std::map<std::string, test::ByteOrder> orders = WriteWorkspace(workspace, bytes, true);
  Outcome expected = test::RecordRun(workspace, reference::RunReplacementLiterally);
  // Lines put in that are not UTF-8 cannot go into a UTF-16 file: the run stops there instead.
  if (actual.error.ends_with("as UTF-16: a line put in from Replacement.txt is not UTF-8 text")) {
    try {
      test::Utf16Of(test::ReadBytes(workspace / "Replacement" / "Replacement.txt").value_or(""),
                    test::ByteOrder::Little);
    } catch (const std::invalid_argument&) {
      return;
    }
    Fail("the run reading UTF-16 refused a Replacement.txt that is UTF-8 on\n" + Escape(bytes));
  }
  for (auto& [name, output] : expected.output) {
    if (const auto order = orders.find(name); order != orders.end()) {
      output = test::Utf16Of(output, order->second);
    }
  }
  Compare(bytes, expected, actual, "the run reading UTF-16");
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
  if (fuzz::AnyUtf16(bytes)) fuzz::CheckUtf16Run(workspace, bytes);
  return 0;
}
