/*
 * Runs a RunFunction on its own thread and replays its listener calls on the thread that calls
 * Deliver. Carrier turns each call into a value, Carry queues it in arrived_ under mutex_, and
 * Deliver moves the queue to taken_ and replays it without the lock. RunEnded comes last and
 * carries any exception over.
 */
#include "window/background_run.h"

#include <utility>

namespace korvane {

// The run's listener, on the run's thread: every call becomes a carried call.
class BackgroundRun::Carrier : public RunListener {
 public:
  explicit Carrier(BackgroundRun& owner) : owner_(owner) {}

  void RunStarted(std::int64_t inputEntries) override {
    owner_.Carry(carried::RunStarted{inputEntries});
    // A pause takes hold only here and after a finished file, never within one.
    owner_.WaitWhilePaused();
  }
  void FileStarted(int number, const std::string& name) override {
    owner_.Carry(carried::FileStarted{number, name});
  }
  void BlockChecked(const std::string& id, bool found) override {
    owner_.Carry(carried::BlockChecked{id, found});
  }
  void FileFinished() override {
    owner_.Carry(carried::FileFinished{});
    owner_.WaitWhilePaused();
  }
  void RunFinished(const RunTotals& totals) override {
    owner_.Carry(carried::RunFinished{totals});
  }
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override {
    owner_.Carry(carried::RunStopped{filesDone, filesTotal});
  }

 private:
  BackgroundRun& owner_;
};

BackgroundRun::BackgroundRun(RunFunction run, std::string workspaceFolder,
                             std::function<void()> wake)
    : wake_(std::move(wake)),
      thread_([this, run = std::move(run), folder = std::move(workspaceFolder)] {
        RunOnThread(run, folder);
      }) {}

BackgroundRun::~BackgroundRun() {
  RequestStop();
  {
    const std::lock_guard lock(mutex_);
    // Frees a run blocked by a pause or a full queue; otherwise join could wait forever.
    abandoned_ = true;
  }
  mayGoOn_.notify_all();
  thread_.join();
}

void BackgroundRun::RunOnThread(const RunFunction& run, const std::string& workspaceFolder) {
  std::exception_ptr error;
  try {
    Carrier carrier(*this);
    RunOptions options;
    options.Stop = &stop_;
    run(workspaceFolder, carrier, options);
  } catch (...) {
    // An exception leaving the thread's function would end the process.
    error = std::current_exception();
  }
  Carry(carried::RunEnded{error});
}

void BackgroundRun::Carry(CarriedCall call) {
  std::unique_lock lock(mutex_);
  mayGoOn_.wait(lock, [this] { return waiting_ < kMostWaitingCalls || abandoned_; });
  if (abandoned_) return;
  arrived_.push_back(std::move(call));
  ++waiting_;
  if (!wakePending_) {
    wakePending_ = true;
    // Called with mutex_ held, so wake_ must not call back into this object.
    wake_();
  }
}

void BackgroundRun::Pause(bool paused) {
  {
    const std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  mayGoOn_.notify_all();
}

void BackgroundRun::WaitWhilePaused() {
  std::unique_lock lock(mutex_);
  mayGoOn_.wait(lock, [this] { return !paused_ || abandoned_; });
}

bool BackgroundRun::Deliver(RunListener& listener, std::chrono::steady_clock::duration budget) {
  {
    const std::lock_guard lock(mutex_);
    // Cleared as the queue is taken, so a later call wakes the receiver again.
    wakePending_ = false;
    std::move(arrived_.begin(), arrived_.end(), std::back_inserter(taken_));
    arrived_.clear();
  }
  const auto deadline = std::chrono::steady_clock::now() + budget;
  std::size_t replayed = 0;
  std::exception_ptr error;
  bool ended = false;
  while (!taken_.empty() && !ended) {
    const CarriedCall call = std::move(taken_.front());
    taken_.pop_front();
    ++replayed;
    if (const auto* end = std::get_if<carried::RunEnded>(&call)) {
      ended = true;
      error = end->Error;
    } else {
      Replay(call, listener);
      // Checked after replaying, so even a zero budget makes progress.
      if (std::chrono::steady_clock::now() >= deadline) break;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    // Calls left in taken_ still count towards the limit.
    waiting_ -= replayed;
    if (!ended && !taken_.empty() && !wakePending_) {
      wakePending_ = true;
      wake_();
    }
  }
  mayGoOn_.notify_all();
  if (error) std::rethrow_exception(error);
  return ended;
}

}  // namespace korvane
