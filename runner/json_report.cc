/*
 * Turns the calls of a run into JSON text that is written piece by piece. Calls about a file fill
 * one record, and finishing the file dumps that record and hands it to the writer. The opening
 * members go out before the first file or, when there is none, at the end, so warnings have to be
 * set before then. File numbers and totals are kept for the closing members. Since the pieces are
 * cut from separate dumps, the code adjusts braces, commas and indentation by hand to make one
 * document.
 */
#include "runner/json_report.h"

#include <nlohmann/json.hpp>

#include "report/file_update.h"
#include "report/run_report.h"
#include "report/utf8.h"

namespace korvane {
namespace {

using Json = nlohmann::ordered_json;

// The casts matter where char is signed: a byte such as 0xff would otherwise be negative and index
// outside the digits. It gives "ff".
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 0xF];
  }
  return hex;
}

// Sets `object[key]` to `bytes` by the scheme in the header.
void PutString(Json& object, const std::string& key, std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    object[key] = std::string(bytes);
    return;
  }
  // The JSON library's dump throws on a string that is not UTF-8, so the raw bytes must not go in
  // as they are.
  object[key] = ValidUtf8(bytes);
  object[key + "_hex"] = Hex(bytes);
}

}  // namespace

JsonReport::JsonReport(bool dryRun, Writer write) : dryRun_(dryRun), write_(std::move(write)) {}

void JsonReport::FileStarted(int number, const std::string& name) {
  // Replaces the whole record, so that no block, count or warning of the previous file carries
  // over.
  current_ = File{number, name, {}, {}, false, {}};
}

void JsonReport::BlockChecked(const std::string& id, bool found) {
  current_.blocks.emplace_back(id, found);
}

void JsonReport::AddWarning(Finding warning) {
  // No list means no "warnings" member, while a list that was set but is empty gives an empty
  // array.
  if (!warnings_) warnings_.emplace();
  warnings_->push_back(std::move(warning));
}

void JsonReport::StartFiles() {
  if (started_) return;
  Json head = Json::object();
  head["dry_run"] = dryRun_;
  if (warnings_) {
    Json warnings = Json::array();
    for (const Finding& finding : *warnings_) {
      Json warning = Json::object();
      if (!finding.File.empty()) PutString(warning, "file", finding.File);
      if (finding.Line != 0) warning["line"] = finding.Line;
      PutString(warning, "text", finding.What.English);
      warnings.push_back(std::move(warning));
    }
    head["warnings"] = std::move(warnings);
  }
  // The head always holds "dry_run", so its dump ends in a line break and a brace. Those two
  // characters are cut off to let "files" follow as a further member.
  std::string text = head.dump(2);
  text.resize(text.size() - 2);  // "\n}": the document goes on
  text += ",\n  \"files\": [";
  write_(text);
  started_ = true;
}

// Also opens the document when this is the first file. The record is dumped here, and only its
// number is kept afterwards, in one of the three lists.
void JsonReport::FileFinished() {
  StartFiles();
  Json entry = Json::object();
  entry["number"] = current_.number;
  PutString(entry, "name", current_.name);
  Json blocks = Json::array();
  std::int64_t notFound = 0;
  for (std::size_t b = 0; b < current_.blocks.size(); ++b) {
    const auto& [id, found] = current_.blocks[b];
    Json block = Json::object();
    PutString(block, "id", id);
    block["found"] = found;
    // Counts are matched to blocks by position, so they have to arrive in the order of the blocks.
    // A block without a count gets no member.
    if (b < current_.occurrences.size()) block["occurrences"] = current_.occurrences[b];
    blocks.push_back(std::move(block));
    if (!found) ++notFound;
  }
  entry["blocks"] = std::move(blocks);
  entry["written"] = current_.written;
  if (!current_.warnings.empty()) {
    Json warnings = Json::array();
    for (const std::string& text : current_.warnings) {
      Json warning = Json::object();
      PutString(warning, "text", text);
      warnings.push_back(std::move(warning));
    }
    entry["warnings"] = std::move(warnings);
  }
  // The object as an element of "files", two levels in.
  std::string text = filesWritten_ == 0 ? "\n    " : ",\n    ";
  // The dump indents as if the object stood alone; four more spaces after each line break move its
  // members from column 2 to column 6.
  for (const char byte : entry.dump(2)) {
    text += byte;
    if (byte == '\n') text += "    ";  // the dump escapes every line break within a string
  }
  const FileUpdate update =
      ClassifyFileUpdate(static_cast<std::int64_t>(current_.blocks.size()), notFound);
  std::vector<int>& section = update == FileUpdate::Fully       ? fully_
                              : update == FileUpdate::Partially ? partially_
                                                                : notUpdated_;
  section.push_back(current_.number);
  write_(text);
  ++filesWritten_;
}

void JsonReport::RunFinished(const RunTotals& totals) { totals_ = totals; }

void JsonReport::RunStopped(std::int64_t filesDone, std::int64_t filesTotal) {
  stoppedLine_ = StoppedRunText(filesDone, filesTotal).English;
}

// The totals and lists need both a finished run and no error. With neither totals nor error, only
// the brackets are closed.
void JsonReport::Finish(const std::optional<std::string>& error) {
  if (finished_) return;
  StartFiles();
  Json tail = Json::object();
  if (totals_ && !error) {
    tail["totals"] = {{"files_updated", totals_->FilesUpdated},
                      {"files_total", totals_->FilesTotal},
                      {"blocks_found", totals_->BlocksFound},
                      {"blocks_total", totals_->BlocksTotal}};
    tail["fully_updated"] = fully_;
    tail["partially_updated"] = partially_;
    tail["not_updated"] = notUpdated_;
  }
  if (error) PutString(tail, "error", *error);
  // Without files the bracket closes on the same line, giving [] as a dump of an empty array does.
  std::string text = filesWritten_ == 0 ? "]" : "\n  ]";
  if (tail.empty()) {
    text += "\n}\n";
  } else {
    // The closing brace of the tail's dump stays and ends the whole document.
    text += ",\n" + tail.dump(2).substr(2) + "\n";  // without its "{\n": the document's own members
  }
  write_(text);
  finished_ = true;
}

}  // namespace korvane
