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

#include "cli/text_sniff.h"
#include "engine/line_list.h"
#include "engine/run_listener.h"
#include "report/bilingual.h"
#include "report/results_pane.h"
#include "report/run_report.h"

namespace korvane {

// Why `block` (not empty) does not occur whole in `fileLines`, whose bytes have `traits`, in the
// first way that applies: the file is UTF-16 or UTF-32 text and the block is not; it would match
// at line 1 without the UTF-8 byte-order mark that starts the file; it would match somewhere if
// trailing blanks were ignored, if letter case were ignored (ASCII and Cyrillic in UTF-8), or if
// runs of tabs and spaces were taken as equal; its lines beyond ASCII are UTF-8 and the file's
// are not, or the other way round; otherwise which of its first lines match where (after the
// file's mark, where that makes the run longer), and which block line differs from which file
// line. Line numbers count from 1.
BilingualText ExplainMiss(const LineList& fileLines, const LineList& block,
                          const TextTraits& traits = {});

// ExplainMiss for many blocks against one file. The file is indexed once for each way lines are
// compared, at the first block that needs it; after that a block costs time in its own length,
// never in the file's, so many blocks over a long file stay fast. `fileLines` is not copied and
// must outlive the explainer.
class MissExplainer {
 public:
  explicit MissExplainer(const LineList& fileLines, const TextTraits& traits = {});
  ~MissExplainer();
  MissExplainer(const MissExplainer&) = delete;
  MissExplainer& operator=(const MissExplainer&) = delete;

  BilingualText Explain(const LineList& block);

 private:
  class LineIndex;
  static constexpr std::size_t kComparisons = 4;  // the three near misses, then exact
  const LineIndex& IndexFor(std::size_t comparison);

  // The longest run of `block`'s first lines that matches from line 1 with the UTF-8 mark that
  // starts the file taken off it; 0 when the file starts without one.
  std::size_t RunAfterMark(const LineList& block) const;

  const LineList& fileLines_;
  const TextTraits traits_;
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
  LineList fileLines_;   // of the current file, once a block was missed in it
  TextTraits fileTraits_;
  std::optional<MissExplainer> explainer_;
  int fileNumber_ = 0;
  std::vector<BlockTally> tallies_;                    // in the order first tried
  std::unordered_map<std::string, std::size_t> tallyOf_;  // by id: its index in tallies_
};

}  // namespace korvane
