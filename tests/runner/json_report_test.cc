/*
 * Feeds JsonReport the calls a run makes and checks the JSON it hands to its sink. The sink
 * appends to a string, which the tests read only after Finish, when the document is closed. A file
 * goes through FileStarted, its BlockChecked calls, FileWritten if it was written, then
 * FileFinished. Two tests compare parsed values, where member order does not count; the third
 * compares raw bytes with nlohmann's own dump.
 */
#include "runner/json_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "report/utf8.h"

namespace korvane {
namespace {

// A JsonReport whose document is gathered in a string.
struct StreamedReport {
  // The sink captures this, so a copied or moved StreamedReport would hold a report still writing
  // to the old object's text. Build it in place and leave it there.
  explicit StreamedReport(bool dryRun)
      : report(dryRun, [this](std::string_view bytes) { text += bytes; }) {}
  // Declared before report, so it is built first and destroyed last, and the sink has a live
  // string for as long as report exists.
  std::string text;
  JsonReport report;
};

TEST(JsonReport, ClassifiesFilesAsTheReportDoes) {
  StreamedReport streamed(true);
  JsonReport& report = streamed.report;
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
    // Being written does not decide the class: the fourth file is never written, yet is expected
    // under fully_updated, as it has no block that was missed.
    if (file.written) report.FileWritten();
    report.FileFinished();
  }
  // These figures go out as given and are not counted from the calls above: those check 2 + 2 + 2
  // + 0 = 6 blocks, yet blocks_total must read 8.
  report.RunFinished({2, 4, 3, 8});
  report.Finish();
  const nlohmann::json document = nlohmann::json::parse(streamed.text);
  EXPECT_EQ(document["dry_run"], true);
  EXPECT_EQ(document["files"][1], nlohmann::json::parse(R"({"number": 2, "name": "some",
      "blocks": [{"id": "1", "found": false}, {"id": "1", "found": true}], "written": true})"));
  EXPECT_EQ(document["files"][2]["written"], false);
  EXPECT_EQ(document["totals"], nlohmann::json::parse(R"({"files_updated": 2, "files_total": 4,
      "blocks_found": 3, "blocks_total": 8})"));
  EXPECT_EQ(document["fully_updated"], nlohmann::json::parse("[1, 4]"));
  EXPECT_EQ(document["partially_updated"], nlohmann::json::parse("[2]"));
  EXPECT_EQ(document["not_updated"], nlohmann::json::parse("[3]"));
}

// File 2 never gets its FileFinished, so it must not appear at all, not even with the block
// already checked. The error closes the document without totals or lists.
TEST(JsonReport, AfterAFailureKeepsTheFinishedFilesAndTheError) {
  StreamedReport streamed(false);
  JsonReport& report = streamed.report;
  report.RunStarted(1);
  report.FileStarted(1, "done");
  report.FileFinished();
  report.FileStarted(2, "cut off");
  report.BlockChecked("1", true);
  report.Finish("Stream write error");
  report.Finish("a second failure adds nothing");
  EXPECT_EQ(nlohmann::json::parse(streamed.text), nlohmann::json::parse(R"({"dry_run": false,
                "files": [{"number": 1, "name": "done", "blocks": [], "written": false}],
                "error": "Stream write error"})"));
}

// The document written file by file reads byte for byte as the whole document pretty-printed at
// once, whatever members it has and however many files.
TEST(JsonReport, StreamsTheBytesOfTheWholeDocument) {
  using Json = nlohmann::ordered_json;
  // ordered_json keeps members in the order they are added, while nlohmann::json sorts them by
  // key. The order here must therefore be the one the report writes.
  const Json fileA = {{"number", 1},
                      {"name", "a\n\"b\".txt"},
                      {"blocks", {{{"id", "1"}, {"found", true}}, {{"id", "2"}, {"found", false}}}},
                      {"written", true}};
  // The byte FF is not valid UTF-8, so name shows the replacement character and name_hex keeps the
  // real byte.
  const Json fileB = {{"number", 2},
                      {"name", "\ufffd"},
                      {"name_hex", "ff"},
                      {"blocks", Json::array()},
                      {"written", false}};
  const Json totals = {
      {"files_updated", 1}, {"files_total", 2}, {"blocks_found", 1}, {"blocks_total", 2}};
  const std::vector<Finding> warnings = {{"Replacement/Replacement.txt", 4, {"w\tone", ""}},
                                         {"", 0, {"two", ""}}};
  const Json warningsJson = {
      {{"file", "Replacement/Replacement.txt"}, {"line", 4}, {"text", "w\tone"}},
      {{"text", "two"}}};
  struct Case {
    std::string name;
    bool withWarnings;
    int files;  // how many of fileA, fileB are finished
    bool finished;
    std::optional<std::string> error;
  };
  const Case cases[] = {{"TwoFiles", true, 2, true, std::nullopt},
                        {"NoFiles", true, 0, true, std::nullopt},
                        {"NoWarnings", false, 1, true, std::nullopt},
                        {"ErrorMidRun", true, 1, false, "Stream write error"},
                        {"ErrorBeforeAnyFile", false, 0, false, "bad \xFF settings"},
                        {"ErrorAfterTheLastFile", true, 2, true, "Cannot write"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamedReport streamed(false);
    Json expected = {{"dry_run", false}};
    if (c.withWarnings) {
      streamed.report.SetWarnings(warnings);
      expected["warnings"] = warningsJson;
    }
    // Set even when no file follows: "NoFiles" must show an empty array, and a member merely
    // created by name would be null.
    expected["files"] = Json::array();
    streamed.report.RunStarted(2);
    if (c.files >= 1) {
      streamed.report.FileStarted(1, "a\n\"b\".txt");
      streamed.report.BlockChecked("1", true);
      streamed.report.BlockChecked("2", false);
      streamed.report.FileWritten();
      streamed.report.FileFinished();
      expected["files"].push_back(fileA);
    }
    if (c.files >= 2) {
      streamed.report.FileStarted(2, "\xFF");
      streamed.report.FileFinished();
      expected["files"].push_back(fileB);
    }
    if (c.finished) streamed.report.RunFinished({1, 2, 1, 2});
    // "ErrorAfterTheLastFile" has had its RunFinished, but an error given to Finish still keeps
    // out the totals and the three lists.
    if (c.finished && !c.error) {
      expected["totals"] = totals;
      // A file tried with no block counts as fully updated, as in the report.
      expected["fully_updated"] = c.files >= 2 ? Json::array({2}) : Json::array();
      expected["partially_updated"] = c.files >= 1 ? Json::array({1}) : Json::array();
      expected["not_updated"] = Json::array();
    }
    // dump throws on a string that is not valid UTF-8, so the expected message has to be the
    // repaired one.
    if (c.error) expected["error"] = ValidUtf8(*c.error);
    // Two hex digits for each byte of the message, with ff in fifth place for the byte that breaks
    // UTF-8. The digits are written out for that one case, so another invalid message would need
    // its own.
    if (c.error && !IsValidUtf8(*c.error)) expected["error_hex"] = "62616420ff2073657474696e6773";
    streamed.report.Finish(c.error);
    EXPECT_EQ(streamed.text, expected.dump(2) + "\n");
  }
}

}  // namespace
}  // namespace korvane
