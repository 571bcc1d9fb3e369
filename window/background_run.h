// BackgroundRun: a replacement run on a thread of its own, so that the window's thread stays free
// to paint and answer while it goes on. The run's listener calls are carried over to the window's
// thread and replayed there, in order, to the window's report: the report and the pane are only
// ever touched by the window's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/run.h"
#include "engine/run_listener.h"
#include "window/carried_call.h"

namespace korvane {

// How a window starts a run; RunReplacement, or in tests an engine held at chosen points.
using RunFunction = std::function<void(const std::string& workspaceFolder, RunListener& listener,
                                       const RunOptions& options)>;

class BackgroundRun {
 public:
  // At most this many calls wait to be replayed; the run's thread waits for room beyond that, so
  // that a window that falls behind (or a question box left open) holds a bounded backlog.
  static constexpr std::size_t kMostWaitingCalls = std::size_t{1} << 16;

  // Starts `run` over `workspaceFolder` on a new thread, with a stop flag of its own. `wake` is
  // called, from the run's thread or from Deliver, whenever calls wait and no earlier wake is
  // still to be answered; it must arrange one call of Deliver on the window's thread (a posted
  // message, a queued call) and may be called from any thread.
  BackgroundRun(RunFunction run, std::string workspaceFolder, std::function<void()> wake);
  // Stops the run at its next boundary between files and waits for its thread; calls that have
  // not been replayed are dropped and no wake is made any more.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Asks the run to stop at its next boundary between files (RunOptions::Stop); any thread.
  void RequestStop() { stop_.store(true); }
  bool StopRequested() const { return stop_.load(); }
  // While paused, the run waits at its next boundary between files (it finishes the file under
  // way), so that a question whether to stop it is answered before it goes further. Resuming
  // after RequestStop makes it stop right there.
  void Pause(bool paused);

  // On the window's thread: replays the waiting calls to `listener` in the order they were made,
  // until none waits or `budget` is spent (one call at least), and wakes again when calls are
  // left. Returns true once the run's last call has been replayed; a run that failed then throws
  // its error, after the calls it made before the failure.
  bool Deliver(RunListener& listener, std::chrono::steady_clock::duration budget);

 private:
  class Carrier;

  // On the run's thread: queues `call`, waiting while the backlog is full.
  void Carry(CarriedCall call);
  // On the run's thread, at a boundary between files: waits while paused.
  void WaitWhilePaused();
  void RunOnThread(const RunFunction& run, const std::string& workspaceFolder);

  const std::function<void()> wake_;
  std::atomic<bool> stop_{false};

  std::mutex mutex_;
  std::condition_variable mayGoOn_;  // room in the backlog, a resume or the window gone
  std::deque<CarriedCall> arrived_;  // guarded by mutex_: made, not yet taken by Deliver
  std::size_t waiting_ = 0;          // guarded: made and not yet replayed
  bool wakePending_ = false;         // guarded: a wake was made and Deliver has not taken it
  bool paused_ = false;              // guarded
  bool abandoned_ = false;           // guarded: the window gave the run up

  std::deque<CarriedCall> taken_;  // the window's thread only: taken, not yet replayed

  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace korvane
