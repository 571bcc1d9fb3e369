// A RunListener that writes every call as one line of text, so a test compares a whole run's
// transcript at once and a failure shows exactly where the sequence went wrong. What the run
// delivers to extensions (the entries the emptying of Output left, the count of Input entries, the
// blocks missed with the file's bytes, the places of blocks found, the output files handed out when
// asked for, the files written) goes to a second text, so the transcript stays about the report's
// calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_listener.h"

namespace korvane::test {

class RecordingListener : public RunListener {
 public:
  // With `wantsOutputs`, asks the run for its output files.
  explicit RecordingListener(bool wantsOutputs = false) : wantsOutputs_(wantsOutputs) {}

  // Every call so far, one per line, each line ended by "\n".
  const std::string& Transcript() const { return transcript_; }
  // Every delivery so far, one per line, each line ended by "\n".
  const std::string& Deliveries() const { return deliveries_; }

  void OutputEntriesStayed(const std::vector<std::string>& paths) override {
    deliveries_ += "OutputEntriesStayed";
    for (const std::string& path : paths) deliveries_ += " [" + path + "]";
    deliveries_ += "\n";
  }
  void RunStarted(std::int64_t inputEntries) override {
    transcript_ += "RunStarted\n";
    deliveries_ += "InputEntries " + std::to_string(inputEntries) + "\n";
  }
  void FileStarted(int number, const std::string& name) override {
    transcript_ += "FileStarted " + std::to_string(number) + " " + name + "\n";
  }
  void BlockChecked(const std::string& id, bool found) override {
    transcript_ += "BlockChecked " + id + (found ? " found\n" : " not found\n");
  }
  void BlockOccurrences(std::int64_t count) override {
    transcript_ += "BlockOccurrences " + std::to_string(count) + "\n";
  }
  void BlockMissed(std::string_view input, const LineList& blockLines) override {
    deliveries_ += "BlockMissed in " + std::to_string(input.size()) + " bytes [" +
                   std::string(input.substr(0, 20)) + "]:";
    for (const std::string& line : blockLines) deliveries_ += " [" + line + "]";
    deliveries_ += "\n";
  }
  void BlockFound(std::int64_t line, std::int64_t againLine) override {
    deliveries_ +=
        "BlockFound at " + std::to_string(line) + " again at " + std::to_string(againLine) + "\n";
  }
  bool WantsOutputs() const override { return wantsOutputs_; }
  void OutputWritten(const std::string& name, std::string_view input,
                     std::string_view output) override {
    deliveries_ += "OutputWritten " + name + " [" + std::string(input) + "] -> [" +
                   std::string(output) + "]\n";
  }
  void FileWritten() override { deliveries_ += "FileWritten\n"; }
  void FileFinished() override { transcript_ += "FileFinished\n"; }
  void RunFinished(const RunTotals& totals) override {
    transcript_ += "RunFinished updated=" + std::to_string(totals.FilesUpdated) +
                   " files=" + std::to_string(totals.FilesTotal) +
                   " found=" + std::to_string(totals.BlocksFound) +
                   " total=" + std::to_string(totals.BlocksTotal) + "\n";
  }
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override {
    transcript_ +=
        "RunStopped done=" + std::to_string(filesDone) + " of " + std::to_string(filesTotal) + "\n";
  }

 private:
  bool wantsOutputs_;
  std::string transcript_;
  std::string deliveries_;
};

}  // namespace korvane::test
