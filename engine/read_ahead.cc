#include "engine/read_ahead.h"

#include <system_error>
#include <utility>

namespace korvane {

ReadAhead::ReadAhead(std::size_t count, Prepare prepare, SizeOf sizeOf, std::uint64_t budgetBytes)
    : count_(count),
      prepare_(std::move(prepare)),
      sizeOf_(std::move(sizeOf)),
      budget_(budgetBytes) {
  // A single file has nothing to overlap with.
  if (count_ < 2) return;
  try {
    reader_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread to be had: Take prepares each file itself, as a run without one would.
  }
}

ReadAhead::~ReadAhead() {
  if (!reader_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  roomFreed_.notify_one();
  reader_.join();
}

ReadAhead::Slot ReadAhead::PrepareSlot(std::size_t index, std::uint64_t size) {
  Slot slot;
  slot.size = size;
  try {
    slot.file.emplace(prepare_(index));
  } catch (...) {
    slot.error = std::current_exception();
  }
  return slot;
}

void ReadAhead::Work() {
  for (std::size_t index = 0; index < count_; ++index) {
    std::uint64_t size = 0;
    try {
      size = sizeOf_(index);
    } catch (...) {
      // The size only steers the budget; reading the file tells what is wrong with it.
    }
    {
      std::unique_lock lock(mutex_);
      roomFreed_.wait(lock, [&] {
        return stopping_ ||
               (waitingCount_ < kMostWaiting && (held_ == 0 || held_ + size <= budget_));
      });
      if (stopping_) return;
      held_ += size;
    }
    Slot slot = PrepareSlot(index, size);
    const bool failed = slot.error != nullptr;
    {
      const std::lock_guard lock(mutex_);
      waiting_[(firstWaiting_ + waitingCount_++) % kMostWaiting] = std::move(slot);
    }
    filled_.notify_one();
    if (failed) return;
  }
}

PreparedFile ReadAhead::Take() {
  Slot slot;
  if (!reader_.joinable()) {
    slot = PrepareSlot(taken_++, 0);
  } else {
    std::unique_lock lock(mutex_);
    held_ -= std::exchange(current_, 0);
    roomFreed_.notify_one();
    filled_.wait(lock, [&] { return waitingCount_ != 0; });
    slot = std::move(waiting_[firstWaiting_]);
    firstWaiting_ = (firstWaiting_ + 1) % kMostWaiting;
    --waitingCount_;
    current_ = slot.size;
    roomFreed_.notify_one();
  }
  if (slot.error) std::rethrow_exception(slot.error);
  return std::move(*slot.file);
}

}  // namespace korvane
