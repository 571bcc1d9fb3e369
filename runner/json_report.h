// --json: a run told as one JSON document instead of the report's lines.
//
// Names, ids and messages are byte strings that need not be UTF-8, and JSON text must be. A string
// that is valid UTF-8 goes in as it is. Any other string goes in with each byte that is not part
// of a valid UTF-8 sequence replaced by U+FFFD, and beside it a member of the same name plus
// "_hex" holds all of its bytes as lowercase hex digits, so nothing is lost:
//   {"name": "b\ufffd.txt", "name_hex": "62ff2e747874"}
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/run_listener.h"
#include "findings/finding.h"

namespace korvane {

// The document, pretty-printed:
//   {"dry_run": bool,
//    "warnings": [{"file": str, "line": int, "text": str}, ...],
//    "files": [{"number": int, "name": str, "blocks": [{"id": str, "found": bool}, ...],
//               "written": bool, "warnings": [{"text": str}, ...]}, ...],
//    "totals": {"files_updated": int, "files_total": int, "blocks_found": int,
//               "blocks_total": int},
//    "fully_updated": [file number, ...], "partially_updated": [...], "not_updated": [...]}
// A block's "occurrences": int follows "found" in a run that replaces every occurrence (told by
// BlockOccurrences), and only there. "warnings" is there only when SetWarnings or AddWarning was
// called; each warning's text is the
// English one, and "file" and "line" are left out when the finding has none.
// A file's own "warnings" are there only when AddFileWarning was called during it (a run with
// --utf16 tells so of a UTF-16 file it leaves as bytes).
// "written" is true for a file whose output was written (in a dry run: would have been). The
// three lists classify the files as the report's sections do. After a failure, "totals" and the
// lists are missing, "files" holds the files finished before it, and "error" holds the message;
// so too after a stop, with the stopped line as the message.
//
// The document goes out as the run goes: each file's object as soon as the file is finished, so
// that a run over many files holds one file's object at a time, never the whole document. The
// bytes are those of the whole document indented by two spaces, ended by a line break.
class JsonReport : public RunListener {
 public:
  // Receives the document piece by piece, in order.
  using Writer = std::function<void(std::string_view bytes)>;

  JsonReport(bool dryRun, Writer write);

  void RunStarted(std::int64_t /*inputEntries*/) override {}
  void FileStarted(int number, const std::string& name) override;
  void BlockChecked(const std::string& id, bool found) override;
  void BlockOccurrences(std::int64_t count) override { current_.occurrences.push_back(count); }
  void FileWritten() override { current_.written = true; }
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;
  // Keeps the stopped line for StoppedLine; the document is finished by Finish as after a failure.
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override;

  // The English stopped line (StoppedRunText) once the run was stopped, for Finish's `error`.
  const std::optional<std::string>& StoppedLine() const { return stoppedLine_; }

  // The warnings that the document's "warnings" holds; before the first file.
  void SetWarnings(std::vector<Finding> warnings) { warnings_ = std::move(warnings); }
  // Adds `warning` to them: one known once the run has begun, which the document can still take
  // until the first file is finished.
  void AddWarning(Finding warning);
  // Adds `warning` to the "warnings" of the file under way.
  void AddFileWarning(const Finding& warning) { current_.warnings.push_back(warning.What.English); }

  // Writes the rest of the document: the totals and the lists after RunFinished, and "error":
  // `error` when one is given. Does nothing once the document is finished.
  void Finish(const std::optional<std::string>& error = std::nullopt);

 private:
  struct File {
    int number = 0;
    std::string name;
    std::vector<std::pair<std::string, bool>> blocks;  // id, found
    std::vector<std::int64_t> occurrences;             // by block, when they are told
    bool written = false;
    std::vector<std::string> warnings;
  };

  // Writes the members before "files" and opens it, unless that was done.
  void StartFiles();

  const bool dryRun_;
  const Writer write_;
  File current_;
  bool started_ = false;
  bool finished_ = false;
  std::int64_t filesWritten_ = 0;                    // file objects in the document so far
  std::vector<int> fully_, partially_, notUpdated_;  // file numbers, as in the three lists
  std::optional<RunTotals> totals_;
  std::optional<std::string> stoppedLine_;
  std::optional<std::vector<Finding>> warnings_;
};

}  // namespace korvane
