// A RunListener that writes every call as one line of text, so a test compares a whole run's
// transcript at once and a failure shows exactly where the sequence went wrong.
#pragma once

#include <string>

#include "engine/run_listener.h"

namespace korvane::test {

class RecordingListener : public RunListener {
 public:
  // Every call so far, one per line, each line ended by "\n".
  const std::string& Transcript() const { return transcript_; }

  void RunStarted() override { transcript_ += "RunStarted\n"; }
  void FileStarted(int number, const std::string& name) override {
    transcript_ += "FileStarted " + std::to_string(number) + " " + name + "\n";
  }
  void BlockChecked(const std::string& id, bool found) override {
    transcript_ += "BlockChecked " + id + (found ? " found\n" : " not found\n");
  }
  void FileFinished() override { transcript_ += "FileFinished\n"; }
  void RunFinished(const RunTotals& totals) override {
    transcript_ += "RunFinished updated=" + std::to_string(totals.FilesUpdated) +
                   " files=" + std::to_string(totals.FilesTotal) +
                   " found=" + std::to_string(totals.BlocksFound) +
                   " total=" + std::to_string(totals.BlocksTotal) + "\n";
  }

 private:
  std::string transcript_;
};

}  // namespace korvane::test
