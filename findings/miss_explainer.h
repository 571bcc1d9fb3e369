// Why a block was not found in a file: the near misses and encodings that keep it from matching,
// or how far it matches, as one line in both languages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_list.h"
#include "findings/text_sniff.h"
#include "report/bilingual.h"

namespace korvane {

// Why `block` (not empty) does not occur whole in the lines of `text` (split as the run splits
// them: CR LF, CR and LF each end a line), whose bytes have `traits`, in the
// first way that applies: the file is UTF-16 or UTF-32 text and the block is not; it would match
// at line 1 without the UTF-8 byte-order mark that starts the file; it would match somewhere if
// trailing blanks were ignored, if letter case were ignored (ASCII and Cyrillic in UTF-8), or if
// runs of tabs and spaces were taken as equal; its lines beyond ASCII are UTF-8 and the file's
// are not, or the other way round; otherwise which of its first lines match where (after the
// file's mark, where that makes the run longer), and which block line differs from which file
// line. Line numbers count from 1.
BilingualText ExplainMiss(std::string_view text, const LineList& block,
                          const TextTraits& traits = {});

// ExplainMiss for many blocks against one file. The file is indexed in place once for each way
// lines are compared, at the first block that needs it: where each line starts and a hash of it,
// a few bytes a line, and for letter case and blanks a changed copy of the bytes. After that a
// block costs time linear in the file's lines, mostly in comparing hashes. `text` is not copied
// and must outlive the explainer.
class MissExplainer {
 public:
  explicit MissExplainer(std::string_view text, const TextTraits& traits = {});
  ~MissExplainer();
  MissExplainer(const MissExplainer&) = delete;
  MissExplainer& operator=(const MissExplainer&) = delete;

  BilingualText Explain(const LineList& block);

 private:
  class LineIndex;
  static constexpr std::size_t kComparisons = 4;  // the three near misses, then exact
  const LineIndex& IndexFor(std::size_t comparison);

  std::size_t LineCount() const { return starts_.size() - 1; }
  // Line `i` of the file, without its break.
  std::string_view FileLine(std::size_t i) const;

  // The longest run of `block`'s first lines that matches from line 1 with the UTF-8 mark that
  // starts the file taken off it; 0 when the file starts without one.
  std::size_t RunAfterMark(const LineList& block) const;

  const std::string_view text_;
  const TextTraits traits_;
  const std::vector<std::size_t> starts_;  // of every line, and the end of the text last
  std::string folded_;                     // the text in folded case, once needed
  std::string blanksAlike_;                // the text with runs of blanks as one space, once needed
  std::vector<std::size_t> blanksAlikeStarts_;
  std::unique_ptr<LineIndex> indexes_[kComparisons];
};

}  // namespace korvane
