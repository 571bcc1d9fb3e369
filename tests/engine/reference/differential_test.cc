// The real run must agree with the literal model to the byte: same listener calls, same totals,
// same output files, same error, over the random small workspaces of random_workspace.h, where
// blocks match, overlap and repeat often; also when every kept run of the input is copied by the
// system instead of written, with output files that keep their input's line breaks, and with every
// occurrence of each block replaced, also over workspaces whose blocks occur many times a file. A
// run that reads UTF-16 as text must agree with the model over the same files in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/run.h"
#include "tests/engine/reference/literal_run.h"
#include "tests/engine/reference/random_utf16_workspace.h"
#include "tests/engine/reference/random_workspace.h"
#include "tests/engine/reference/run_outcome.h"
#include "tests/support/outputs_taker.h"
#include "tests/support/temp_folder.h"
#include "tests/support/utf16_bytes.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using Outcome = test::RunOutcome;

// The literal model's run with output files that keep their line breaks or not, replacing the
// first occurrence of each block or every one.
Outcome ModelOutcome(const fs::path& root, bool keepLineEndings, bool everyOccurrence) {
  if (everyOccurrence) {
    return test::RecordRun(
        root, [keepLineEndings](const std::string& folder, RunListener& listener) {
          reference::RunReplacementOfEveryOccurrenceLiterally(folder, listener, keepLineEndings);
        });
  }
  return test::RecordRun(root, keepLineEndings
                                   ? reference::RunReplacementKeepingLineEndingsLiterally
                                   : reference::RunReplacementLiterally);
}

// Runs the model and the real run in the ways that must agree with it over the workspace at
// `root`, with output files that keep their line breaks or not, replacing the first occurrence of
// each block or every one.
void ExpectAgreement(const fs::path& root, unsigned seed, bool keepLineEndings,
                     bool everyOccurrence) {
  SCOPED_TRACE("seed " + std::to_string(seed) +
               (keepLineEndings ? ", line endings kept" : ", every line ending in CR LF") +
               (everyOccurrence ? ", every occurrence" : ""));
  const Outcome expected = ModelOutcome(root, keepLineEndings, everyOccurrence);
  RunOptions plain;
  plain.KeepLineEndings = keepLineEndings;
  plain.EveryOccurrence = everyOccurrence;
  const Outcome actual =
      test::RecordRun(root, [&plain](const std::string& folder, RunListener& listener) {
        RunReplacement(folder, listener, plain);
      });
  ASSERT_EQ(expected.transcript, actual.transcript);
  ASSERT_EQ(expected.error, actual.error);
  ASSERT_EQ(expected.output, actual.output);

  RunOptions copyAll = plain;
  copyAll.SystemCopyMinimum = 1;
  copyAll.ReadAheadBytes = 1;  // and each file is read only once the one before is done
  const Outcome copied =
      test::RecordRun(root, [&copyAll](const std::string& folder, RunListener& listener) {
        RunReplacement(folder, listener, copyAll);
      });
  ASSERT_EQ(expected.transcript, copied.transcript);
  ASSERT_EQ(expected.error, copied.error);
  ASSERT_EQ(expected.output, copied.output);

  // A dry run reports the same and hands over the same bytes, while Output keeps what the real
  // run left there.
  std::map<std::string, std::string> wouldWrite;
  RunOptions dryRun = plain;
  dryRun.DryRun = true;
  const Outcome dry = test::RecordRun(
      root, [&dryRun, &wouldWrite](const std::string& folder, RunListener& listener) {
        test::OutputsTaker taker(listener);
        RunReplacement(folder, taker, dryRun);
        wouldWrite = taker.Outputs();
      });
  ASSERT_EQ(expected.transcript, dry.transcript);
  ASSERT_EQ(expected.error, dry.error);
  ASSERT_EQ(expected.output, dry.output);
  if (expected.error.empty()) {
    ASSERT_EQ(expected.output, wouldWrite);
  }
  // Without anyone taking the bytes, a dry run still writes nothing.
  RunOptions silentDryRun = plain;
  silentDryRun.DryRun = true;
  const Outcome silent =
      test::RecordRun(root, [&silentDryRun](const std::string& folder, RunListener& listener) {
        RunReplacement(folder, listener, silentDryRun);
      });
  ASSERT_EQ(expected.transcript, silent.transcript);
  ASSERT_EQ(expected.output, silent.output);
}

TEST(Differential, RealRunAgreesWithTheLiteralModel) {
  const test::TempFolder temp;
  const fs::path root = temp.Path("ws");
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    fs::remove_all(root);
    test::RandomWorkspace(seed).WriteTo(root);
    for (const bool keepLineEndings : {false, true}) {
      for (const bool everyOccurrence : {false, true}) {
        ExpectAgreement(root, seed, keepLineEndings, everyOccurrence);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(Differential, EveryOccurrenceAgreesWhereBlocksRepeat) {
  const test::TempFolder temp;
  const fs::path root = temp.Path("ws");
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    fs::remove_all(root);
    test::RandomWorkspace(seed, true).WriteTo(root);
    for (const bool keepLineEndings : {false, true}) {
      ExpectAgreement(root, seed, keepLineEndings, true);
      if (HasFatalFailure()) return;
    }
  }
}

// The outputs that the model gives for the UTF-8 copy, each in the byte order its input has in
// the UTF-16 copy.
std::map<std::string, std::string> InTheirUtf16(
    const std::map<std::string, std::string>& outputs,
    const std::map<std::string, test::ByteOrder>& orders) {
  std::map<std::string, std::string> converted;
  for (const auto& [name, bytes] : outputs) {
    const auto order = orders.find(name);
    converted[name] = order == orders.end() ? bytes : test::Utf16Of(bytes, order->second);
  }
  return converted;
}

// A run with DecodeUtf16 over UTF-16 files does what the model does over the same files in UTF-8,
// its outputs converted back: the same calls, and the same text handed to a listener that takes
// the outputs.
TEST(Differential, Utf16RunAgreesWithTheLiteralModelOverTheSameText) {
  const test::TempFolder temp;
  const fs::path utf8Root = temp.Path("utf8");
  const fs::path utf16Root = temp.Path("utf16");
  for (unsigned seed = 1; seed <= 600; ++seed) {
    fs::remove_all(utf8Root);
    fs::remove_all(utf16Root);
    const std::map<std::string, test::ByteOrder> orders =
        test::RandomUtf16Workspace(seed).WriteTo(utf8Root, utf16Root);
    for (const bool keepLineEndings : {false, true}) {
      SCOPED_TRACE("seed " + std::to_string(seed) +
                   (keepLineEndings ? ", line endings kept" : ", every line ending in CR LF"));
      const Outcome expected = test::RecordRun(
          utf8Root, keepLineEndings ? reference::RunReplacementKeepingLineEndingsLiterally
                                    : reference::RunReplacementLiterally);
      ASSERT_EQ(expected.error, "");
      RunOptions options;
      options.DecodeUtf16 = true;
      options.KeepLineEndings = keepLineEndings;
      for (const std::size_t copyMinimum : {options.SystemCopyMinimum, std::size_t{1}}) {
        options.SystemCopyMinimum = copyMinimum;
        const Outcome actual = test::RecordRun(
            utf16Root, [&options](const std::string& folder, RunListener& listener) {
              RunReplacement(folder, listener, options);
            });
        ASSERT_EQ(expected.transcript, actual.transcript);
        ASSERT_EQ(actual.error, "");
        ASSERT_EQ(InTheirUtf16(expected.output, orders), actual.output);
      }
      std::map<std::string, std::string> handedOut;
      RunOptions dryRun = options;
      dryRun.DryRun = true;
      test::RecordRun(utf16Root,
                      [&dryRun, &handedOut](const std::string& folder, RunListener& listener) {
                        test::OutputsTaker taker(listener);
                        RunReplacement(folder, taker, dryRun);
                        handedOut = taker.Outputs();
                      });
      ASSERT_EQ(expected.output, handedOut);
    }
  }
}

}  // namespace
}  // namespace korvane
