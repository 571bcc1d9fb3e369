// ReadAhead: a run's files read and matched on a second thread, some files ahead of the thread
// that reports and writes them, so that reading the next files overlaps writing the last.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/file_io.h"
#include "engine/line_marks.h"
#include "engine/utf16_text.h"

namespace korvane {

// One input file as the run needs it before it reports anything about it: its bytes, where each
// block was found and the lines that the blocks found mark, and its output when that could be
// written ahead, unseen until it is placed.
struct PreparedFile {
  FileBytes Text;
  std::vector<std::int64_t> FirstLine;  // BlockFinder::FindFirst's answer
  std::vector<std::int64_t> AgainLine;  // where found blocks occur again, when that is asked for
  MarkedLines Marks;
  std::int64_t Found = 0;  // the attempts of the walk that found their block
  std::unique_ptr<UnnamedFile> Output;
  // The byte order of a file decoded from UTF-16, whose Text is then its UTF-8 and whose output is
  // encoded back.
  std::optional<Utf16Order> Utf16;
  // Where a file that starts with a UTF-16 mark, and so stayed bytes, breaks the rules of UTF-16.
  std::optional<Utf16Fault> BrokenUtf16;
  // By block, how many times it occurs, when every occurrence is replaced; else empty.
  std::vector<std::int64_t> Occurrences = {};
};

// Prepares files 0, 1, ... `count` - 1 in order on its own thread and hands them over in that
// order. The files held at once, handed over or waiting, stay within `budgetBytes`, except that a
// file larger than that is still prepared when nothing else is held, and at most kMostWaiting
// wait. A file whose preparation throws is the last one prepared: Take rethrows its exception in
// its turn, so that every file before it is handed over first and nothing after it is read.
//
// `prepare` learns a file's size as it opens it, and tells it through Preparing::Reserve before
// it reads the bytes: that call waits until the budget has room for them. The threads
// wake each other only when the reader has room for half the files that may wait, or the taker,
// having found nothing prepared, has kTakenAtOnce files (or all there will be until the reader
// waits or ends), so that a run over many small files hands them over in batches.
//
// Everything but `prepare` stays on the calling thread; it runs on the reading thread, and must
// only read what the calling thread does not change meanwhile.
class ReadAhead {
 public:
  // What `prepare` is given for the file it prepares.
  class Preparing {
   public:
    // Waits until the budget has room for the file's `size` bytes and counts them as held.
    // Called at most once per file; a file that is never counted holds nothing. Throws (a type
    // of its own, which `prepare` lets pass) when the reading is to stop instead.
    void Reserve(std::uint64_t size) const;
    // True while the taker is the slower of the two threads (at least kTakenAtOnce files wait
    // for it), so that work done here for it saves the run time; false without a reading thread.
    bool TakerBehind() const;

   private:
    friend class ReadAhead;
    Preparing(ReadAhead* ahead, std::uint64_t& reserved) : ahead_(ahead), reserved_(reserved) {}
    ReadAhead* ahead_;  // null without a reading thread
    std::uint64_t& reserved_;
  };
  using Prepare = std::function<PreparedFile(std::size_t index, const Preparing& preparing)>;

  static constexpr std::size_t kMostWaiting = 64;
  // A taker that found nothing prepared waits for this many files, or for all the reader can give
  // before it waits itself.
  static constexpr std::size_t kTakenAtOnce = kMostWaiting / 4;

  ReadAhead(std::size_t count, Prepare prepare, std::uint64_t budgetBytes);
  // Stops the reading thread, after the file it is reading, and waits for it.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next file, once it is prepared; the file taken before is then no longer held. Rethrows
  // what preparing it threw.
  PreparedFile Take();

 private:
  struct Slot {
    std::uint64_t size = 0;
    std::optional<PreparedFile> file;
    std::exception_ptr error;
  };
  struct Stopping {};

  void Work();
  void PrepareAll();
  void ReserveRoom(std::uint64_t size, std::uint64_t& reserved);
  // Under the lock: the reader waits for what readerWaits_ says.
  void WaitForRoom(std::unique_lock<std::mutex>& lock);
  // Under the lock: whether a waiting taker has enough to go on with.
  bool TakerMayGoOn() const;
  // Under the lock: when the reader waits and what it waits for is there, marks it as no longer
  // waiting and returns true, for the caller to wake it.
  bool WakeReader();

  const std::size_t count_;
  const Prepare prepare_;
  const std::uint64_t budget_;

  std::mutex mutex_;
  std::condition_variable roomFreed_;  // the reading thread waits on it for room
  std::condition_variable filled_;     // Take waits on it for the next file
  // The files prepared and not yet taken, in a ring that never allocates: the reading thread
  // must never fail to hand over what it prepared, out of memory or not.
  std::array<Slot, kMostWaiting> waiting_;
  std::size_t firstWaiting_ = 0;
  std::size_t waitingCount_ = 0;
  std::uint64_t held_ = 0;     // bytes of the waiting files, the one being read, the one taken last
  std::uint64_t current_ = 0;  // bytes of the one taken last
  // What the reader waits for, if it waits: free slots (after a full ring, until half of them
  // are free), or room in the budget for `wanted_` bytes. Set back to None by whoever wakes it.
  enum class ReaderWait { None, Slots, Budget } readerWaits_ = ReaderWait::None;
  std::uint64_t wanted_ = 0;
  bool takerWaits_ = false;
  bool readerDone_ = false;  // the reader prepares no more
  bool stopping_ = false;

  std::size_t taken_ = 0;  // files handed over, for the run without a reading thread
  std::thread reader_;     // not started for a single file, or when no thread can be had
};

}  // namespace korvane
