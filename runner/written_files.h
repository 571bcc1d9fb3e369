// After a run that wrote files, where they went: "3 files written to /ws/Output".
#pragma once

#include <cstdint>
#include <string>

#include "engine/forwarding_listener.h"
#include "report/bilingual.h"

namespace korvane {

// "N files written to FOLDER" ("1 file written to FOLDER") and its Russian side; `outputFolder`
// is shown without trailing separators.
BilingualText FilesWrittenText(std::int64_t count, const std::string& outputFolder);

// A listener that passes every call on to `inner` and counts the FileWritten calls: the files
// the run wrote, also when it fails after some of them.
class WrittenFilesCounter : public ForwardingListener {
 public:
  using ForwardingListener::ForwardingListener;

  std::int64_t Count() const { return count_; }

  // Counts the current file's output ahead of its FileWritten, for a failure that comes after the
  // output was written and before the run says so.
  void CountCurrentFile() {
    if (!currentCounted_) ++count_;
    currentCounted_ = true;
  }

  void FileStarted(int number, const std::string& name) override {
    currentCounted_ = false;
    ForwardingListener::FileStarted(number, name);
  }
  void FileWritten() override {
    CountCurrentFile();
    ForwardingListener::FileWritten();
  }

 private:
  std::int64_t count_ = 0;
  bool currentCounted_ = false;
};

}  // namespace korvane
