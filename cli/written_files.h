// After a run that wrote files, where they went: "3 files written to /ws/Output".
#pragma once

#include <cstdint>
#include <string>

#include "cli/forwarding_listener.h"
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

  void FileWritten() override {
    ++count_;
    ForwardingListener::FileWritten();
  }

 private:
  std::int64_t count_ = 0;
};

}  // namespace korvane
