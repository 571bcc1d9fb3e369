// --explain: why a block was not found in a file, as a hint line under the block's "not" line.
// ExplainingReport owns a RunReport and hands its pane one hint after every such line.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/line_list.h"
#include "engine/run_listener.h"
#include "engine/workspace.h"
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

// ExplainMiss for many blocks against one file, which keeps the file's lines as each near miss
// compares them. `fileLines` is not copied and must outlive the explainer.
class MissExplainer {
 public:
  explicit MissExplainer(const LineList& fileLines);
  BilingualText Explain(const LineList& block);

 private:
  static constexpr std::size_t kNearMisses = 3;
  const LineList& fileLines_;
  std::optional<LineList> changedFiles_[kNearMisses];
};

// The indent of a hint line, below the 4 of an outcome line.
inline constexpr const char* kHintIndent = "        ";

// A RunReport with hints: after every "not" outcome line of a file, one line kHintIndent +
// ExplainMiss in the report's language (none for a language without texts). The hints need the
// blocks and the file's lines: at RunStarted it reads both block list files of `workspaceFolder`,
// and at a file's end the Input file again when a block was not found. Those reads throw the
// FileError of LoadLines, which ends the run like any failed read.
class ExplainingReport : public RunListener {
 public:
  // `pane` is not owned and must outlive the report.
  ExplainingReport(ResultsPane& pane, LanguageCode language, bool details,
                   const std::string& workspaceFolder);

  void RunStarted() override;
  void FileStarted(int number, const std::string& name) override;
  void BlockChecked(const std::string& id, bool found) override;
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;

 private:
  // Passes every call to the real pane; while a file's lines are written, it adds after the
  // line with a given index the hint meant for it.
  class HintingPane : public ResultsPane {
   public:
    explicit HintingPane(ResultsPane& pane) : pane_(pane) {}
    void Clear() override { pane_.Clear(); }
    void SetStyle(TextStyle style) override { pane_.SetStyle(style); }
    void AddLine(const std::string& line) override;
    void MoveToTop() override { pane_.MoveToTop(); }

    // Hints by the index of the line they follow, counted from the next AddLine; empty stops it.
    std::vector<std::optional<std::string>> Hints;
    std::size_t NextLine = 0;

   private:
    ResultsPane& pane_;
  };

  HintingPane hintingPane_;
  RunReport report_;
  const LanguageCode language_;
  const WorkspacePaths paths_;
  const bool hasTexts_;  // whether the language has texts, so hints are shown at all
  std::map<std::string, LineList> blockLines_;  // by id: the lines the run looks for
  std::string fileName_;
  std::vector<std::pair<std::string, bool>> attempts_;  // of the current file: id, found
};

}  // namespace korvane
