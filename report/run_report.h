// RunReport: the RunListener that turns a run into the lines of the results pane: a numbered line
// per file with one outcome line per block, the two totals, and with details on the sections of
// fully, partially and not updated files. One report serves one run. A stopped run ends after the
// finished files' lines with the stopped line instead of the totals and the sections.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/line_list.h"
#include "engine/run_listener.h"
#include "report/bilingual.h"
#include "report/results_pane.h"

namespace korvane {

// The indent of a hint line, below the 4 of an outcome line.
inline constexpr std::string_view kHintIndent = "        ";

// "The run was stopped after 1,234 of 5,000 files." and its Russian side, the counts grouped by
// threes (GroupedNumber).
BilingualText StoppedRunText(std::int64_t filesDone, std::int64_t filesTotal);

class RunReport : public RunListener {
 public:
  // `pane` is not owned and must outlive the report; the caller clears it before the run.
  RunReport(ResultsPane& pane, LanguageCode language, bool details);

  void RunStarted(std::int64_t inputEntries) override;
  void FileStarted(int number, const std::string& name) override;
  void BlockChecked(const std::string& id, bool found) override;
  void FileFinished() override;
  void RunFinished(const RunTotals& totals) override;
  void RunStopped(std::int64_t filesDone, std::int64_t filesTotal) override;

  // Adds a line under the current file's latest outcome line, kHintIndent and `hint` in the
  // report's language; nothing for a language without texts.
  void AddHint(const BilingualText& hint);

 protected:
  // Whether the report's language has texts; in one without, the report shows no words.
  bool HasTexts() const { return foundWord_.has_value(); }
  // For lines a derived report adds after the totals: `line` in the report's language, plain or
  // in the style last set.
  void AddReportLine(const BilingualText& line);
  // An empty line, "---" and an empty line.
  void AddSeparatorBlock();

 private:

  ResultsPane& pane_;
  const LanguageCode language_;
  const bool details_;
  // The outcome words in the report's language, or nothing when the language picks nothing.
  const std::optional<std::string> foundWord_;
  const std::optional<std::string> notFoundWord_;
  LineList fileLines_;
  int blocksTried_ = 0;
  int blocksNotFound_ = 0;
  LineList fullyUpdated_;
  LineList partiallyUpdated_;
  LineList notUpdated_;
};

}  // namespace korvane
