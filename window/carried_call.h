// A listener call of a run, kept as a value so that it can cross from the run's thread to the
// window's thread and be made there. Only the calls a report of the pane takes are carried.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <variant>

#include "engine/run_listener.h"

namespace korvane {

namespace carried {

struct RunStarted {
  std::int64_t InputEntries;
};
struct FileStarted {
  int Number;
  std::string Name;
};
struct BlockChecked {
  std::string Id;
  bool Found;
};
struct FileFinished {};
struct RunFinished {
  RunTotals Totals;
};
struct RunStopped {
  std::int64_t FilesDone;
  std::int64_t FilesTotal;
};
// Not a listener call: the run returned, or failed with `Error`.
struct RunEnded {
  std::exception_ptr Error;
};

}  // namespace carried

using CarriedCall =
    std::variant<carried::RunStarted, carried::FileStarted, carried::BlockChecked,
                 carried::FileFinished, carried::RunFinished, carried::RunStopped,
                 carried::RunEnded>;

// Makes the listener call that `call` keeps; RunEnded makes none.
void Replay(const CarriedCall& call, RunListener& listener);

}  // namespace korvane
