// ReadAhead: a run's files read and matched on a second thread, one or a few files ahead of the
// thread that reports and writes them, so that reading the next file overlaps writing the last.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/file_io.h"

namespace korvane {

// One input file as the run needs it before it reports anything about it: its bytes and where
// each block was found.
struct PreparedFile {
  FileBytes Text;
  std::vector<std::int64_t> FirstLine;  // BlockFinder::FindFirst's answer
  std::vector<std::int64_t> AgainLine;  // where found blocks occur again, when that is asked for
};

// Prepares files 0, 1, ... `count` - 1 in order on its own thread and hands them over in that
// order. The files held at once, handed over or waiting, stay within `budgetBytes` (by the sizes
// `sizeOf` gives before reading), except that a file larger than that is still prepared when
// nothing else is held, and at most a few wait. A file whose preparation throws is the last one
// prepared: Take rethrows its exception in its turn, so that every file before it is handed over
// first and nothing after it is read.
//
// Everything but `prepare` and `sizeOf` stays on the calling thread; those two run on the reading
// thread, and must only read what the calling thread does not change meanwhile.
class ReadAhead {
 public:
  using Prepare = std::function<PreparedFile(std::size_t index)>;
  using SizeOf = std::function<std::uint64_t(std::size_t index)>;

  ReadAhead(std::size_t count, Prepare prepare, SizeOf sizeOf, std::uint64_t budgetBytes);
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

  void Work();
  Slot PrepareSlot(std::size_t index, std::uint64_t size);

  static constexpr std::size_t kMostWaiting = 4;

  const std::size_t count_;
  const Prepare prepare_;
  const SizeOf sizeOf_;
  const std::uint64_t budget_;

  std::mutex mutex_;
  std::condition_variable roomFreed_;  // the reading thread waits on it for room in the budget
  std::condition_variable filled_;     // Take waits on it for the next file
  // The files prepared and not yet taken, in a ring that never allocates: the reading thread
  // must never fail to hand over what it prepared, out of memory or not.
  std::array<Slot, kMostWaiting> waiting_;
  std::size_t firstWaiting_ = 0;
  std::size_t waitingCount_ = 0;
  std::uint64_t held_ = 0;     // bytes of the waiting files and of the one taken last
  std::uint64_t current_ = 0;  // bytes of the one taken last
  bool stopping_ = false;

  std::size_t taken_ = 0;  // files handed over, for the run without a reading thread
  std::thread reader_;     // not started for a single file, or when no thread can be had
};

}  // namespace korvane
