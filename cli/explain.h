// --explain: why a block was not found in a file, as a hint line under the block's "not" line.
// ExplainingReport is a RunReport that adds one hint after every such line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/line_list.h"
#include "engine/run_listener.h"
#include "report/bilingual.h"
#include "report/results_pane.h"
#include "report/run_report.h"

namespace korvane {

// Why `block` (not empty) does not occur whole in `fileLines`, in the first way that applies:
// it would match somewhere if trailing blanks were ignored, if letter case were ignored (ASCII
// and Cyrillic in UTF-8), or if runs of tabs and spaces were taken as equal; otherwise which of
// its first lines match where, and which block line differs from which file line. Line numbers
// count from 1.
BilingualText ExplainMiss(const LineList& fileLines, const LineList& block);

// ExplainMiss for many blocks against one file. The file is indexed once for each way lines are
// compared, at the first block that needs it; after that a block costs time in its own length,
// never in the file's, so many blocks over a long file stay fast. `fileLines` is not copied and
// must outlive the explainer.
class MissExplainer {
 public:
  explicit MissExplainer(const LineList& fileLines);
  ~MissExplainer();
  MissExplainer(const MissExplainer&) = delete;
  MissExplainer& operator=(const MissExplainer&) = delete;

  BilingualText Explain(const LineList& block);

 private:
  class LineIndex;
  static constexpr std::size_t kComparisons = 4;  // the three near misses, then exact
  const LineIndex& IndexFor(std::size_t comparison);

  const LineList& fileLines_;
  std::unique_ptr<LineIndex> indexes_[kComparisons];
};

// A RunReport with hints: after every "not" outcome line of a file, one hint line (ExplainMiss
// in the report's language, see RunReport::AddHint), built from the file's bytes and the block's
// lines as the run delivers them with BlockMissed.
class ExplainingReport : public RunReport {
 public:
  // `pane` is not owned and must outlive the report.
  ExplainingReport(ResultsPane& pane, LanguageCode language, bool details);

  void BlockMissed(std::string_view input, const LineList& blockLines) override;
  void FileFinished() override;

 private:
  const bool hasTexts_;  // whether the language has texts, so hints are shown at all
  LineList fileLines_;   // of the current file, once a block was missed in it
  std::optional<MissExplainer> explainer_;
};

}  // namespace korvane
