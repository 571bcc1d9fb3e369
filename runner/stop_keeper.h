// korvane-run tells a stopped run as it tells a failed one: the report of the files finished on
// standard output, and the stopped line on standard error, not in the report.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/forwarding_listener.h"
#include "report/bilingual.h"
#include "report/run_report.h"

namespace korvane {

// A listener that passes every call on to `inner` but RunStopped, whose line it keeps.
class StopKeeper : public ForwardingListener {
 public:
  using ForwardingListener::ForwardingListener;

  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override {
    stoppedLine_ = StoppedRunText(filesDone, filesTotal);
  }

  // The stopped line (StoppedRunText) once the run was stopped.
  const std::optional<BilingualText>& StoppedLine() const { return stoppedLine_; }

 private:
  std::optional<BilingualText> stoppedLine_;
};

}  // namespace korvane
