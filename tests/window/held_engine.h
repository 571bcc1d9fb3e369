// HeldEngine: the real engine, held or failed at a chosen listener call, so that a test sees the
// window between two calls of a run. The hold ends when the test releases it or when the run is
// asked to stop, so a window that stops or goes away never waits for the test.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/forwarding_listener.h"
#include "engine/run.h"
#include "window/background_run.h"

namespace korvane::test {

class HeldEngine {
 public:
  enum class Call { RunStarted, FileStarted, FileFinished };

  // Holds the run right after the window's listener got `call` (of file `number`, counted from 1,
  // for the file calls); with `failure` set, the run fails there with that message instead.
  HeldEngine(Call call, int number, std::string failure = {})
      : call_(call), number_(number), failure_(std::move(failure)) {}

  RunFunction Function() {
    return [this](const std::string& folder, RunListener& listener, const RunOptions& options) {
      Holder holder(*this, listener, options.Stop);
      RunReplacement(folder, holder, options);
    };
  }

  // Waits until the run is held; false when it never got there.
  bool WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return held_; });
  }
  void Release() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  class Holder : public ForwardingListener {
   public:
    Holder(HeldEngine& engine, RunListener& inner, const std::atomic<bool>* stop)
        : ForwardingListener(inner), engine_(engine), stop_(stop) {}

    void RunStarted(std::int64_t entries) override {
      ForwardingListener::RunStarted(entries);
      Reached(Call::RunStarted, 0);
    }
    void FileStarted(int number, const std::string& name) override {
      ForwardingListener::FileStarted(number, name);
      file_ = number;
      Reached(Call::FileStarted, number);
    }
    void FileFinished() override {
      ForwardingListener::FileFinished();
      Reached(Call::FileFinished, file_);
    }

   private:
    void Reached(Call call, int number) {
      if (call != engine_.call_ || number != engine_.number_) return;
      if (!engine_.failure_.empty()) throw std::runtime_error(engine_.failure_);
      std::unique_lock lock(engine_.mutex_);
      engine_.held_ = true;
      engine_.changed_.notify_all();
      while (!engine_.released_ && !stop_->load()) {
        engine_.changed_.wait_for(lock, std::chrono::milliseconds(5));
      }
    }

    HeldEngine& engine_;
    const std::atomic<bool>* const stop_;
    int file_ = 0;
  };

  const Call call_;
  const int number_;
  const std::string failure_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
};

}  // namespace korvane::test
