// --explain: why a block was not found in a file, as a hint line under the block's "not" line,
// where a block found occurs again, and in how many files each block was found.
// ExplainingReport is a RunReport that adds them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/line_list.h"
#include "engine/run_listener.h"
#include "findings/text_sniff.h"
#include "report/bilingual.h"
#include "report/results_pane.h"
#include "report/run_report.h"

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

// A RunReport with hints, in the report's language (see RunReport::AddHint): after every "not"
// outcome line of a file, one hint line (ExplainMiss), built from the file's bytes and the
// block's lines as the run delivers them with BlockMissed; after a "found & replaced" line whose
// block occurs again later in the file, where ("occurs again at line 41; only the first
// occurrence is replaced"), as BlockFound delivers it from a run with RunOptions::LookForRepeats.
// After the report, one line per block id in the order first tried, "block 2: found in no file",
// "block 1: found in 3 files", and a separator block. Nothing of this in a language without texts.
class ExplainingReport : public RunReport {
 public:
  // `pane` is not owned and must outlive the report.
  ExplainingReport(ResultsPane& pane, LanguageCode language, bool details);

  void FileStarted(int number, const std::string& name) override;
  void BlockChecked(const std::string& id, bool found) override;
  void BlockMissed(std::string_view input, const LineList& blockLines) override;
  void BlockFound(std::int64_t line, std::int64_t againLine) override;
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;

 private:
  struct BlockTally {
    std::string Id;
    std::int64_t FilesFound = 0;
    int LastFileFound = 0;  // the number of the last file it was found in, 0 for none yet
  };

  ResultsPane& pane_;
  const LanguageCode language_;
  const bool hasTexts_;  // whether the language has texts, so hints are shown at all
  std::optional<MissExplainer> explainer_;  // of the current file, once a block was missed in it
  int fileNumber_ = 0;
  std::vector<BlockTally> tallies_;                    // in the order first tried
  std::unordered_map<std::string, std::size_t> tallyOf_;  // by id: its index in tallies_
};

}  // namespace korvane
