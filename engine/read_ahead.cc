/*
 * Passes files from a reading thread to the caller of Take through one ring, with a single mutex
 * guarding the ring, the byte count and the waiting flags. The reader waits for a free slot before
 * each file and for budget inside Reserve; Take frees both and wakes it. Take must be called at
 * most `count` times, since nothing ends its wait after that.
 */
#include "engine/read_ahead.h"

#include <system_error>
#include <utility>

namespace korvane {

ReadAhead::ReadAhead(std::size_t count, Prepare prepare, std::uint64_t budgetBytes)
    : count_(count), prepare_(std::move(prepare)), budget_(budgetBytes) {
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

bool ReadAhead::WakeReader() {
  bool room = false;
  switch (readerWaits_) {
    case ReaderWait::Slots:
      // With 64 slots, a reader stopped by a full ring resumes once 32 files wait, not after each
      // file taken.
      room = waitingCount_ <= kMostWaiting / 2;
      break;
    case ReaderWait::Budget:
      // Nothing held lets in a file larger than the whole budget, which could otherwise never
      // start.
      room = held_ == 0 || held_ + wanted_ <= budget_;
      break;
    case ReaderWait::None:
      break;
  }
  if (room) readerWaits_ = ReaderWait::None;
  return room;
}

void ReadAhead::Preparing::Reserve(std::uint64_t size) const {
  if (ahead_) ahead_->ReserveRoom(size, reserved_);
}

bool ReadAhead::Preparing::TakerBehind() const {
  if (!ahead_) return false;
  const std::lock_guard lock(ahead_->mutex_);
  return ahead_->waitingCount_ >= kTakenAtOnce;
}

bool ReadAhead::TakerMayGoOn() const {
  return waitingCount_ >= kTakenAtOnce ||
         (waitingCount_ != 0 && (readerDone_ || readerWaits_ != ReaderWait::None));
}

void ReadAhead::WaitForRoom(std::unique_lock<std::mutex>& lock) {
  // The taker, waiting for a batch, must not wait for one the reader cannot finish.
  if (takerWaits_ && TakerMayGoOn()) filled_.notify_one();
  roomFreed_.wait(lock, [&] { return stopping_ || readerWaits_ == ReaderWait::None; });
}

void ReadAhead::ReserveRoom(std::uint64_t size, std::uint64_t& reserved) {
  std::unique_lock lock(mutex_);
  // With a budget of 100 and 80 held, a file of 30 waits until held_ is 70 or less.
  if (held_ != 0 && held_ + size > budget_) {
    readerWaits_ = ReaderWait::Budget;
    wanted_ = size;
    WaitForRoom(lock);
  }
  if (stopping_) throw Stopping{};
  // Only the reading thread raises held_, so the room found is still there after the wait.
  held_ += size;
  reserved = size;
}

void ReadAhead::Work() {
  PrepareAll();
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    readerDone_ = true;
    // A taker woken by the last file may have seen readerDone_ still false and gone back to
    // waiting; this second wake lets it go on.
    wake = takerWaits_;
  }
  if (wake) filled_.notify_one();
}

void ReadAhead::PrepareAll() {
  for (std::size_t index = 0; index < count_; ++index) {
    {
      std::unique_lock lock(mutex_);
      if (waitingCount_ == kMostWaiting) {
        readerWaits_ = ReaderWait::Slots;
        WaitForRoom(lock);
      }
      if (stopping_) return;
    }
    Slot slot;
    try {
      slot.file.emplace(prepare_(index, Preparing(this, slot.size)));
    } catch (const Stopping&) {
      return;
    } catch (...) {
      slot.error = std::current_exception();
    }
    // Read before the slot is moved into the ring, which leaves its error empty.
    const bool failed = slot.error != nullptr;
    bool wake = false;
    {
      const std::lock_guard lock(mutex_);
      // With the first at 60 and 10 waiting, the next file goes into (60 + 10) % 64 = 6.
      waiting_[(firstWaiting_ + waitingCount_++) % kMostWaiting] = std::move(slot);
      wake = takerWaits_ && (failed || index + 1 == count_ || TakerMayGoOn());
    }
    if (wake) filled_.notify_one();
    if (failed) return;
  }
}

PreparedFile ReadAhead::Take() {
  Slot slot;
  if (!reader_.joinable()) {
    try {
      std::uint64_t unused = 0;
      slot.file.emplace(prepare_(taken_++, Preparing(nullptr, unused)));
    } catch (...) {
      slot.error = std::current_exception();
    }
  } else {
    bool wake = false;
    {
      std::unique_lock lock(mutex_);
      held_ -= std::exchange(current_, 0);
      if (waitingCount_ == 0) {
        // The reader may be waiting for the room just freed; it must go on for this wait to end.
        if (WakeReader()) roomFreed_.notify_one();
        takerWaits_ = true;
        filled_.wait(lock, [&] { return TakerMayGoOn(); });
        takerWaits_ = false;
      }
      slot = std::move(waiting_[firstWaiting_]);
      firstWaiting_ = (firstWaiting_ + 1) % kMostWaiting;
      --waitingCount_;
      // The bytes stay counted in held_ until the next Take, as the caller still uses the file.
      current_ = slot.size;
      wake = WakeReader();
    }
    if (wake) roomFreed_.notify_one();
  }
  if (slot.error) std::rethrow_exception(slot.error);
  return std::move(*slot.file);
}

}  // namespace korvane
