// After a run that wrote files, where they went: "3 files written to /ws/Output".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/run_listener.h"
#include "report/bilingual.h"

namespace korvane {

// "N files written to FOLDER" ("1 file written to FOLDER") and its Russian side; `outputFolder`
// is shown without trailing separators.
BilingualText FilesWrittenText(std::int64_t count, const std::string& outputFolder);

// A RunListener that passes every call on to `inner` and counts the FileWritten calls: the files
// the run wrote, also when it fails after some of them.
class WrittenFilesCounter : public RunListener {
 public:
  // `inner` is not owned and must outlive the counter.
  explicit WrittenFilesCounter(RunListener& inner) : inner_(inner) {}

  std::int64_t Count() const { return count_; }

  void RunStarted(std::int64_t inputEntries) override { inner_.RunStarted(inputEntries); }
  void FileStarted(int number, const std::string& name) override {
    inner_.FileStarted(number, name);
  }
  void BlockChecked(const std::string& id, bool found) override { inner_.BlockChecked(id, found); }
  void BlockMissed(std::string_view input, const LineList& blockLines) override {
    inner_.BlockMissed(input, blockLines);
  }
  void BlockFound(std::int64_t line, std::int64_t againLine) override {
    inner_.BlockFound(line, againLine);
  }
  void FileWritten() override {
    ++count_;
    inner_.FileWritten();
  }
  void FileFinished() override { inner_.FileFinished(); }
  void RunFinished(const RunTotals& totals) override { inner_.RunFinished(totals); }

 private:
  RunListener& inner_;
  std::int64_t count_ = 0;
};

}  // namespace korvane
