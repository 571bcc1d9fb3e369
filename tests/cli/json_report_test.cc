/*
 * Checks the JSON document of a run and the replacement of bytes that are not valid UTF-8. The
 * report tests play the part of the engine: they call RunStarted, then for each file FileStarted,
 * its BlockChecked calls, FileWritten if it was written, and FileFinished. They parse what
 * Document() returns, so the layout of the text does not matter.
 */
#include "cli/json_report.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace korvane {
namespace {

// Each byte that belongs to no valid sequence gives a U+FFFD of its own, so the three bytes of an
// overlong "/" give three. Valid text, a zero byte included, comes back unchanged.
TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string text;
  };
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const Case cases[] = {
      {"", true, ""},
      {"plain.txt", true, "plain.txt"},
      {"файл €𝄞", true, "файл €𝄞"},
      {std::string("a\0b", 3), true, std::string("a\0b", 3)},
      {"b\xFF.txt", false, "b" + r + ".txt"},
      {"\xC3", false, r},                          // cut short at the end
      {"\xE2\x82x", false, r + r + "x"},           // cut short before a plain byte
      {"\xC0\xAF", false, r + r},                  // overlong "/"
      {"\xE0\x80\xAF", false, r + r + r},          // overlong "/" in three bytes
      {"\xED\xA0\x80", false, r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", false, r + r + r + r},  // above U+10FFFF
      {"\x80x", false, r + "x"},                   // a lone continuation byte
      {"\xD0\x9F\xF0\x9F\x98\x80", true, "\xD0\x9F\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(ValidUtf8(c.bytes), c.text);
  }
}

TEST(JsonReport, ClassifiesFilesAsTheReportDoes) {
  JsonReport report(true);
  report.RunStarted(1);
  const struct {
    const char* name;
    std::vector<bool> found;
    bool written;
  } files[] = {{"all", {true, true}, true},
               {"some", {false, true}, true},
               {"none", {false, false}, false},
               {"no blocks", {}, false}};
  int number = 0;
  for (const auto& file : files) {
    report.FileStarted(++number, file.name);
    for (const bool found : file.found) report.BlockChecked("1", found);
    if (file.written) report.FileWritten();
    report.FileFinished();
  }
  // The totals are taken as given: only six blocks were checked above, yet blocks_total must come
  // out as 8.
  report.RunFinished({2, 4, 3, 8});
  const nlohmann::json document = nlohmann::json::parse(report.Document());
  EXPECT_EQ(document["dry_run"], true);
  EXPECT_EQ(document["files"][1], nlohmann::json::parse(R"({"number": 2, "name": "some",
      "blocks": [{"id": "1", "found": false}, {"id": "1", "found": true}], "written": true})"));
  EXPECT_EQ(document["files"][2]["written"], false);
  EXPECT_EQ(document["totals"], nlohmann::json::parse(R"({"files_updated": 2, "files_total": 4,
      "blocks_found": 3, "blocks_total": 8})"));
  // File 4 had no block to miss, so it counts as fully updated although it was never written.
  EXPECT_EQ(document["fully_updated"], nlohmann::json::parse("[1, 4]"));
  EXPECT_EQ(document["partially_updated"], nlohmann::json::parse("[2]"));
  EXPECT_EQ(document["not_updated"], nlohmann::json::parse("[3]"));
}

// File 2 was started but not finished, so it is left out together with its checked block. Without
// RunFinished there are no totals and no lists of updated files.
TEST(JsonReport, AfterAFailureKeepsTheFinishedFilesAndTheError) {
  JsonReport report(false);
  report.RunStarted(1);
  report.FileStarted(1, "done");
  report.FileFinished();
  report.FileStarted(2, "cut off");
  report.BlockChecked("1", true);
  EXPECT_EQ(nlohmann::json::parse(report.Document("Stream write error")),
            nlohmann::json::parse(R"({"dry_run": false,
                "files": [{"number": 1, "name": "done", "blocks": [], "written": false}],
                "error": "Stream write error"})"));
}

}  // namespace
}  // namespace korvane
