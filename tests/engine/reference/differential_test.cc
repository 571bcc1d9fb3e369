// The real run must agree with the literal model to the byte: same listener calls, same totals,
// same output files, same error, over the random small workspaces of random_workspace.h, where
// blocks match, overlap and repeat often; also when every kept run of the input is copied by the
// system instead of written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/run.h"
#include "tests/engine/reference/literal_run.h"
#include "tests/engine/reference/random_workspace.h"
#include "tests/engine/reference/run_outcome.h"
#include "tests/support/temp_folder.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

using Outcome = test::RunOutcome;

TEST(Differential, RealRunAgreesWithTheLiteralModel) {
  const test::TempFolder temp;
  const fs::path root = temp.Path("ws");
  for (unsigned seed = 1; seed <= 1500; ++seed) {
    fs::remove_all(root);
    test::RandomWorkspace(seed).WriteTo(root);
    const Outcome expected = test::RecordRun(root, reference::RunReplacementLiterally);
    const Outcome actual = test::RecordRun(
        root, [](const std::string& folder, RunListener& listener) { RunReplacement(folder, listener); });
    ASSERT_EQ(expected.transcript, actual.transcript) << "seed " << seed;
    ASSERT_EQ(expected.error, actual.error) << "seed " << seed;
    ASSERT_EQ(expected.output, actual.output) << "seed " << seed;

    RunOptions copyAll;
    copyAll.SystemCopyMinimum = 1;
    const Outcome copied = test::RecordRun(root, [&copyAll](const std::string& folder, RunListener& listener) {
      RunReplacement(folder, listener, copyAll);
    });
    ASSERT_EQ(expected.transcript, copied.transcript) << "seed " << seed;
    ASSERT_EQ(expected.error, copied.error) << "seed " << seed;
    ASSERT_EQ(expected.output, copied.output) << "seed " << seed;

    // A dry run reports the same and hands over the same bytes, while Output keeps what the real
    // run left there.
    std::map<std::string, std::string> wouldWrite;
    RunOptions dryRun;
    dryRun.DryRun = true;
    dryRun.OutputWritten = [&wouldWrite](const std::string& name, std::string_view, std::string_view bytes) {
      wouldWrite[name] = std::string(bytes);
    };
    const Outcome dry = test::RecordRun(root, [&dryRun](const std::string& folder, RunListener& listener) {
      RunReplacement(folder, listener, dryRun);
    });
    ASSERT_EQ(expected.transcript, dry.transcript) << "seed " << seed;
    ASSERT_EQ(expected.error, dry.error) << "seed " << seed;
    ASSERT_EQ(expected.output, dry.output) << "seed " << seed;
    if (expected.error.empty()) {
      ASSERT_EQ(expected.output, wouldWrite) << "seed " << seed;
    }
    // Without anyone taking the bytes, a dry run still writes nothing.
    const Outcome silent = test::RecordRun(root, [](const std::string& folder, RunListener& listener) {
      RunOptions silentDryRun;
      silentDryRun.DryRun = true;
      RunReplacement(folder, listener, silentDryRun);
    });
    ASSERT_EQ(expected.transcript, silent.transcript) << "seed " << seed;
    ASSERT_EQ(expected.output, silent.output) << "seed " << seed;
  }
}

}  // namespace
}  // namespace korvane
