// A RunListener that passes every call on to another, for listeners that watch a run on the way
// to its report: they override the calls they act on and pass those on themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_listener.h"

namespace korvane {

class ForwardingListener : public RunListener {
 public:
  // `inner` is not owned and must outlive this listener.
  explicit ForwardingListener(RunListener& inner) : inner_(inner) {}

  void OutputEntriesStayed(const std::vector<std::string>& paths) override {
    inner_.OutputEntriesStayed(paths);
  }
  void RunStarted(std::int64_t inputEntries) override { inner_.RunStarted(inputEntries); }
  void FileStarted(int number, const std::string& name) override {
    inner_.FileStarted(number, name);
  }
  void FileNotDecoded(std::string_view bytes, const std::optional<Utf16Fault>& fault) override {
    inner_.FileNotDecoded(bytes, fault);
  }
  void BlockChecked(const std::string& id, bool found) override { inner_.BlockChecked(id, found); }
  void BlockMissed(std::string_view input, const LineList& blockLines) override {
    inner_.BlockMissed(input, blockLines);
  }
  void BlockFound(std::int64_t line, std::int64_t againLine) override {
    inner_.BlockFound(line, againLine);
  }
  void BlockOccurrences(std::int64_t count) override { inner_.BlockOccurrences(count); }
  bool WantsOutputs() const override { return inner_.WantsOutputs(); }
  void OutputWritten(const std::string& name, std::string_view input,
                     std::string_view output) override {
    inner_.OutputWritten(name, input, output);
  }
  void FileWritten() override { inner_.FileWritten(); }
  void FileFinished() override { inner_.FileFinished(); }
  void RunFinished(const RunTotals& totals) override { inner_.RunFinished(totals); }
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override {
    inner_.RunStopped(filesDone, filesTotal);
  }

 private:
  RunListener& inner_;
};

}  // namespace korvane
