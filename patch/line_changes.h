// Which lines of a file a diff removes and which lines of its output it adds, found with a few
// bits per line beside the two texts rather than a table of the lines: diffs of very large files
// then take little more memory than the files themselves.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "patch/sequence_diff.h"

namespace korvane {

class LineChanges {
 public:
  // Compares the lines of `oldText` with those of `newText` (as patch_lines.h splits them, byte
  // for byte) and marks those of the edit script DiffSequences would make of the two files' lines,
  // numbered so that equal lines get equal numbers. Only the marks are kept, not the texts.
  // Memory beyond the marks' bit a line: one to two bytes per line of `newText` for a while, plus
  // a few dozen bytes per line that both texts hold outside the lines they start and end with.
  LineChanges(std::string_view oldText, std::string_view newText,
              std::size_t costLimit = kDiffCostLimit);

  std::size_t OldLines() const { return oldLines_; }
  std::size_t NewLines() const { return newLines_; }
  bool Removed(std::size_t oldLine) const { return Marked(removed_, oldLine); }
  bool Added(std::size_t newLine) const { return Marked(added_, newLine); }

 private:
  // Marks the lines of the texts' middles, the parts after the lines both start with and before
  // the lines both end with.
  void MarkMiddles(std::string_view oldMiddle, std::string_view newMiddle, std::size_t costLimit);

  bool Marked(const std::vector<bool>& marks, std::size_t line) const {
    return line >= head_ && line - head_ < marks.size() && marks[line - head_];
  }

  std::size_t oldLines_;
  std::size_t newLines_;
  std::size_t head_ = 0;       // the lines both texts start with: kept
  std::vector<bool> removed_;  // per line of the old middle
  std::vector<bool> added_;    // per line of the new middle
};

// The steps of the edit script of a LineChanges, in order: within each run of changes the Removes
// come before the Adds, as in DiffSequences.
class EditWalk {
 public:
  explicit EditWalk(const LineChanges& changes) : changes_(&changes) {}

  bool Done() const { return oldLine_ == changes_->OldLines() && newLine_ == changes_->NewLines(); }

  // The next step; the walk must not be done.
  Edit Next() const {
    if (changes_->Removed(oldLine_)) return Edit::Remove;
    if (changes_->Added(newLine_)) return Edit::Add;
    return Edit::Keep;
  }

  void Step(Edit edit) {
    if (edit != Edit::Add) ++oldLine_;
    if (edit != Edit::Remove) ++newLine_;
  }

  // The lines the next step starts at, counted from 0.
  std::size_t OldLine() const { return oldLine_; }
  std::size_t NewLine() const { return newLine_; }

 private:
  const LineChanges* changes_;
  std::size_t oldLine_ = 0;
  std::size_t newLine_ = 0;
};

}  // namespace korvane
