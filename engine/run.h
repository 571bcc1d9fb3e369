// One whole replacement run over a workspace folder.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input_listing.h"
#include "engine/run_listener.h"

namespace korvane {

// How a run may differ from the plain one; the default is the plain run.
struct RunOptions {
  // Leaves Output alone: nothing is emptied or written, yet everything is reported as if it were.
  bool DryRun = false;
  // Tells the listener with BlockFound where each block was found and where it occurs again,
  // which takes a second pass over a file in which some block was found.
  bool LookForRepeats = false;
  // Runs of at least this many bytes that an output file keeps as they are in the input (kept
  // lines already ending in CR LF, or all kept lines with KeepLineEndings) are copied from the
  // input file by the system where it can.
  // Smaller runs are written from memory, where one write costs less than a copy between files
  // and the reading back that checks it.
  std::size_t SystemCopyMinimum = 1024 * 1024;
  // While one file is reported and written, the next ones are read as long as all the files held
  // stay within this many bytes (see ReadAhead); a larger file is read once nothing else is held.
  std::uint64_t ReadAheadBytes = 64 * 1024 * 1024;

  // The files of Input the run takes (see ListInput). With Recursive it walks every subfolder of
  // Input: each file is named by its path relative to Input (folders joined by the system's
  // separator) and written to the same path under Output, whose missing folders are made as
  // needed. Files come in walk order: a folder's entries in the file system's order, a
  // subfolder's files right where the subfolder stands. Output is emptied as a tree
  // (Directory::ClearTree) and guarded as one (CheckOutputTree). The Filter's globs choose the
  // files; an excluded subfolder is not walked, and without Recursive they choose among Input's
  // own entries, subfolders included. Files left out are neither read nor reported nor counted.
  InputSelection Selection;

  // Every kept line keeps the break it ends with in the input (CR LF, LF, CR or none), and every
  // line put in from Replacement.txt ends with the file's most frequent break
  // (MostFrequentBreak). Otherwise every line of an output file ends with CR LF.
  bool KeepLineEndings = false;

  // An Input file or block list file that starts with a UTF-16 byte-order mark (DecodeUtf16) is
  // read as its text in UTF-8: that is what blocks are matched against, what the listener is
  // handed and what the line numbers count, and an output file gets the same text encoded back in
  // the input's byte order, mark first. A file that is not valid UTF-16 stays the bytes it is, as
  // every other file does, and the listener hears of each with FileNotDecoded.
  bool DecodeUtf16 = false;
  // Each attempt replaces every occurrence of its block, not only the first: those that do not
  // overlap one another, from the top down, each painting its lines over the marks of earlier
  // attempts as a first occurrence does, and each getting the block's new text once. Only the
  // input's lines are searched, never text put in. The listener learns each attempt's count with
  // BlockOccurrences, and LookForRepeats is left aside (every repeat is replaced).
  bool EveryOccurrence = false;

  // When set, a request to stop the run, which another thread or a signal handler may make at
  // any time by storing true. The run looks at it between files only: right after RunStarted,
  // before each file is taken and after the last one, so a file under way is always finished whole
  // (read, reported and its output put in place under its name) and the run then ends with
  // RunStopped instead of RunFinished, making no further file call (the reading thread finishes the
  // file it is reading and reads no other). The emptying of Output is not a place to stop: a
  // request made before the run still finds Output emptied, so that a stopped run leaves in Output
  // exactly the outputs of the files it finished.
  const std::atomic<bool>* Stop = nullptr;
};

// A signal handler may set the stop only when the flag needs no lock.
static_assert(std::atomic<bool>::is_always_lock_free);

// Checks Output, lists Input (stopping at a subfolder it cannot open or list, before anything
// is deleted), empties Output, reads both block list files, then for every Input file loads it,
// tries every block of ItemsToBeReplaced.txt on it, writes the changed file into Output, and tells
// `listener` about each step. `workspaceFolder` has no trailing separator.
// With RunOptions::Stop set, ends at the next boundary between files (see there).
// Throws the FileError of the first file that cannot be read or written; what was done before it
// (emptied Output, earlier output files, earlier listener calls) remains.
void RunReplacement(const std::string& workspaceFolder, RunListener& listener,
                    const RunOptions& options = {});

}  // namespace korvane
