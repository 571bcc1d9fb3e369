/*
 * Turns a kept call back into a real one: std::visit picks the Replayer overload for the
 * alternative that the variant holds. A new alternative in CarriedCall needs an overload here, or
 * the visit does not compile.
 */
#include "window/carried_call.h"

namespace korvane {
namespace {

struct Replayer {
  RunListener& Listener;

  void operator()(const carried::RunStarted& call) const {
    Listener.RunStarted(call.InputEntries);
  }
  void operator()(const carried::FileStarted& call) const {
    Listener.FileStarted(call.Number, call.Name);
  }
  void operator()(const carried::BlockChecked& call) const {
    Listener.BlockChecked(call.Id, call.Found);
  }
  void operator()(const carried::FileFinished&) const { Listener.FileFinished(); }
  void operator()(const carried::RunFinished& call) const { Listener.RunFinished(call.Totals); }
  void operator()(const carried::RunStopped& call) const {
    Listener.RunStopped(call.FilesDone, call.FilesTotal);
  }
  // Needed by the visit all the same; the error it may hold is not looked at here.
  void operator()(const carried::RunEnded&) const {}
};

}  // namespace

void Replay(const CarriedCall& call, RunListener& listener) {
  std::visit(Replayer{listener}, call);
}

}  // namespace korvane
