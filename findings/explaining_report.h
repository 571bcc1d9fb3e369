// --explain: why a block was not found in a file, as a hint line under the block's "not" line,
// where a block found occurs again, and in how many files each block was found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/line_list.h"
#include "findings/miss_explainer.h"
#include "report/bilingual.h"
#include "report/results_pane.h"
#include "report/run_report.h"

namespace korvane {

// A RunReport with hints, in the report's language (see RunReport::AddHint): after every "not"
// outcome line of a file, one hint line (ExplainMiss), built from the file's bytes and the
// block's lines as the run delivers them with BlockMissed; after a "found & replaced" line whose
// block occurs again later in the file, where ("occurs again at line 41; only the first
// occurrence is replaced; --all replaces every one"), as BlockFound delivers it from a run with
// RunOptions::LookForRepeats; in a run with RunOptions::EveryOccurrence instead, how many
// occurrences were replaced ("replaced 3 occurrences"), as BlockOccurrences delivers it.
// After the report, one line per block id in the order first tried, "block 2: found in no file",
// "block 1: found in 3 files", and a separator block, unless the run was stopped. Nothing of this
// in a language without texts.
class ExplainingReport : public RunReport {
 public:
  // `pane` is not owned and must outlive the report.
  ExplainingReport(ResultsPane& pane, LanguageCode language, bool details);

  void FileStarted(int number, const std::string& name) override;
  void BlockChecked(const std::string& id, bool found) override;
  void BlockMissed(std::string_view input, const LineList& blockLines) override;
  void BlockFound(std::int64_t line, std::int64_t againLine) override;
  void BlockOccurrences(std::int64_t count) override;
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;

 private:
  struct BlockTally {
    std::string Id;
    std::int64_t FilesFound = 0;
    int LastFileFound = 0;  // the number of the last file it was found in, 0 for none yet
  };

  std::optional<MissExplainer> explainer_;  // of the current file, once a block was missed in it
  int fileNumber_ = 0;
  std::vector<BlockTally> tallies_;                       // in the order first tried
  std::unordered_map<std::string, std::size_t> tallyOf_;  // by id: its index in tallies_
};

}  // namespace korvane
