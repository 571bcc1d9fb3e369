// End-to-end runs of korvane-run with --utf16: a UTF-16 file and block list matched as text and
// written back in UTF-16, a broken one left as bytes with a warning on standard error or in its
// file's "warnings" with --json, and --diff in UTF-8.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/runner/process.h"
#include "tests/runner/sample_blocks.h"
#include "tests/support/report_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/utf16_bytes.h"

namespace korvane {
namespace {

using namespace std::string_literals;
using test::ByteOrder;
using test::kInput;
using test::kItems;
using test::kOutput;
using test::kReplacement;
using test::Utf16Of;

// a.txt in UTF-16LE and its block list files as Notepad saves "Unicode"; b.txt claims UTF-16 by
// its mark but ends on a lone high surrogate.
class Utf16OptionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(RunnerPath().empty()) << "KORVANE_BIN_DIR is not set";
    workspace_.Lay({{"Replacement/ItemsToBeReplaced.txt", Utf16Of(kItems, ByteOrder::Little)},
                    {"Replacement/Replacement.txt", Utf16Of(kReplacement, ByteOrder::Little)},
                    {"Input/a.txt", Utf16Of(kInput, ByteOrder::Little)},
                    {"Input/b.txt", "\xFF\xFE" + "o\0l\0d\0\x3D\xD8"s},
                    {"Output/", ""}});
  }

  ProcessResult Run(std::vector<std::string> arguments) const {
    arguments.push_back(workspace_.Folder());
    return RunProcess(RunnerPath(), arguments);
  }

  test::Workspace workspace_;
};

const std::string kBrokenWarning =
    "warning: Input/b.txt: is UTF-16LE text (by its byte-order mark): no block can match in it, "
    "since lines are compared byte for byte; --utf16 leaves it as bytes, since it is not valid "
    "UTF-16: a lone surrogate at byte 8\n";

TEST_F(Utf16OptionTest, ReadsAndWritesUtf16) {
  const ProcessResult result = Run({"--utf16", "--details", "off", "--lang", "EN"});
  ASSERT_EQ(result.status, 0) << result.err;
  // b.txt is second or first in the listing; its warning comes right after its start.
  EXPECT_NE(result.out.find("a.txt\n    1 - found & replaced\n    2 - not\n"), std::string::npos)
      << result.out;
  EXPECT_EQ(result.err, kBrokenWarning + "1 file written to " + workspace_.Folder() + "/Output\n");
  EXPECT_EQ(workspace_.Output(),
            (std::map<std::string, std::string>{{"a.txt", Utf16Of(kOutput, ByteOrder::Little)}}));
}

TEST_F(Utf16OptionTest, DiffsTheTextInUtf8) {
  const ProcessResult result = Run({"--utf16", "--diff", "--dry-run", "--quiet"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("--- Input/a.txt\n+++ Output/a.txt\n@@ -1,3 +1,3 @@\n-keep\n-old one\n"
                            "-end\n\\ No newline at end of file\n+keep\r\n+new one\r\n+end\r\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.err, "");
}

TEST_F(Utf16OptionTest, JsonPutsTheWarningInItsFile) {
  const ProcessResult result = Run({"--utf16", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const nlohmann::json document = nlohmann::json::parse(result.out);
  // None before the run: the block list files are read as text.
  EXPECT_EQ(document["warnings"], nlohmann::json::array());
  std::map<std::string, nlohmann::json> files;
  for (const nlohmann::json& file : document["files"])
    files[file["name"].get<std::string>()] = file;
  EXPECT_EQ(files["a.txt"]["written"], true);
  EXPECT_FALSE(files["a.txt"].contains("warnings"));
  const std::string warning = kBrokenWarning.substr(std::string("warning: Input/b.txt: ").size());
  EXPECT_EQ(
      files["b.txt"]["warnings"],
      nlohmann::json::parse(R"([{"text": ")" + warning.substr(0, warning.size() - 1) + R"("}])"));
}

}  // namespace
}  // namespace korvane
