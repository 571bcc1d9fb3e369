// One run over a workspace, recorded so that the real run and the literal model compare whole:
// every listener call and delivery, what the run threw, and what Output holds afterwards.
#pragma once

#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <typeinfo>

#include "engine/run_listener.h"
#include "tests/support/files.h"
#include "tests/support/recording_listener.h"

namespace korvane::test {

struct RunOutcome {
  std::string transcript;  // the listener's transcript, then its deliveries
  std::string errorType;   // the type of what the run threw, as the compiler names it
  std::string error;       // its message
  std::map<std::string, std::string> output;
};

// Calls run(workspace folder, listener) and records it. Output must exist afterwards.
template <typename Run>
RunOutcome RecordRun(const std::filesystem::path& workspace, Run run) {
  RunOutcome outcome;
  RecordingListener listener;
  try {
    run(workspace.string(), listener);
  } catch (const std::exception& error) {
    outcome.errorType = typeid(error).name();
    outcome.error = error.what();
  }
  outcome.transcript = listener.Transcript() + listener.Deliveries();
  outcome.output = FilesIn(workspace / "Output");
  return outcome;
}

}  // namespace korvane::test
