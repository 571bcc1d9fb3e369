#include "cli/json_report.h"

#include <nlohmann/json.hpp>

#include "report/file_update.h"
#include "report/utf8.h"

namespace korvane {
namespace {

using Json = nlohmann::ordered_json;

// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
  const Utf8Character character = DecodeUtf8(bytes.substr(at));
  return character.Valid ? static_cast<std::size_t>(character.Length) : 0;
}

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
  object[key] = ValidUtf8(bytes);
  object[key + "_hex"] = Hex(bytes);
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = SequenceLength(bytes, at);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      ++at;
    } else {
      text += bytes.substr(at, length);
      at += length;
    }
  }
  return text;
}

JsonReport::JsonReport(bool dryRun) : dryRun_(dryRun) {}

void JsonReport::FileStarted(int number, const std::string& name) {
  current_ = File{number, name, {}, false};
}

void JsonReport::BlockChecked(const std::string& id, bool found) {
  current_.blocks.emplace_back(id, found);
}

void JsonReport::FileFinished() { files_.push_back(std::move(current_)); }

void JsonReport::RunFinished(const RunTotals& totals) { totals_ = totals; }

std::string JsonReport::Document(const std::optional<std::string>& error) const {
  Json document = Json::object();
  document["dry_run"] = dryRun_;
  if (warnings_) {
    Json warnings = Json::array();
    for (const Finding& finding : *warnings_) {
      Json warning = Json::object();
      if (!finding.File.empty()) PutString(warning, "file", finding.File);
      if (finding.Line != 0) warning["line"] = finding.Line;
      PutString(warning, "text", finding.What.English);
      warnings.push_back(std::move(warning));
    }
    document["warnings"] = std::move(warnings);
  }
  Json files = Json::array();
  Json fully = Json::array(), partially = Json::array(), notUpdated = Json::array();
  for (const File& file : files_) {
    Json entry = Json::object();
    entry["number"] = file.number;
    PutString(entry, "name", file.name);
    Json blocks = Json::array();
    std::int64_t notFound = 0;
    for (const auto& [id, found] : file.blocks) {
      Json block = Json::object();
      PutString(block, "id", id);
      block["found"] = found;
      blocks.push_back(std::move(block));
      if (!found) ++notFound;
    }
    entry["blocks"] = std::move(blocks);
    entry["written"] = file.written;
    files.push_back(std::move(entry));
    const FileUpdate update =
        ClassifyFileUpdate(static_cast<std::int64_t>(file.blocks.size()), notFound);
    Json& section = update == FileUpdate::Fully       ? fully
                    : update == FileUpdate::Partially ? partially
                                                      : notUpdated;
    section.push_back(file.number);
  }
  document["files"] = std::move(files);
  if (totals_ && !error) {
    document["totals"] = {{"files_updated", totals_->FilesUpdated},
                          {"files_total", totals_->FilesTotal},
                          {"blocks_found", totals_->BlocksFound},
                          {"blocks_total", totals_->BlocksTotal}};
    document["fully_updated"] = std::move(fully);
    document["partially_updated"] = std::move(partially);
    document["not_updated"] = std::move(notUpdated);
  }
  if (error) PutString(document, "error", *error);
  return document.dump(2);
}

}  // namespace korvane
