// The contract between a replacement run and whoever reports it.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct RunTotals {
  std::int64_t FilesUpdated = 0;  // output files written
  std::int64_t FilesTotal = 0;    // entries listed in Input
  std::int64_t BlocksFound = 0;   // block attempts that found their block, over all files
  std::int64_t BlocksTotal = 0;   // FilesTotal x the block count of Replacement.txt
};

// Told by RunReplacement what happens, in this order: RunStarted once; then for every Input entry
// FileStarted, zero or more BlockChecked and FileFinished; last RunFinished. When the run fails,
// the sequence stops where the failure occurred and no later call is made (no RunFinished).
class RunListener {
 public:
  virtual ~RunListener() = default;

  // After Output was emptied, Input listed and both block list files read.
  virtual void RunStarted() = 0;
  // After the entry's file was loaded; `number` is its 1-based place in the listing, `name` its
  // name as listed, without any folder.
  virtual void FileStarted(int number, const std::string& name) = 0;
  // Right after each block attempt on the current file, in the order of the attempts.
  virtual void BlockChecked(const std::string& id, bool found) = 0;
  // After the entry's output file was written, or found not to be needed.
  virtual void FileFinished() = 0;
  // After the last FileFinished, or right after RunStarted when Input has no entries.
  virtual void RunFinished(const RunTotals& totals) = 0;
};

}  // namespace korvane
