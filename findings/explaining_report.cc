#include "findings/explaining_report.h"

#include "findings/text_sniff.h"
#include "report/plural.h"

namespace korvane {

ExplainingReport::ExplainingReport(ResultsPane& pane, LanguageCode language, bool details)
    : RunReport(pane, language, details) {}

void ExplainingReport::FileStarted(int number, const std::string& name) {
  RunReport::FileStarted(number, name);
  fileNumber_ = number;
}

void ExplainingReport::BlockChecked(const std::string& id, bool found) {
  RunReport::BlockChecked(id, found);
  const auto [tally, added] = tallyOf_.try_emplace(id, tallies_.size());
  if (added) tallies_.push_back({id, 0, 0});
  BlockTally& block = tallies_[tally->second];
  if (found && block.LastFileFound != fileNumber_) {
    ++block.FilesFound;
    block.LastFileFound = fileNumber_;
  }
}

void ExplainingReport::BlockFound(std::int64_t /*line*/, std::int64_t againLine) {
  if (againLine == 0) return;
  const std::string at = std::to_string(againLine);
  AddHint({"occurs again at line " + at +
               "; only the first occurrence is replaced; --all replaces every one",
           "встречается снова в строке " + at +
               "; заменяется только первое вхождение; --all заменяет все"});
}

void ExplainingReport::BlockOccurrences(std::int64_t count) {
  if (count == 0) return;
  const std::string replaced = std::to_string(count);
  AddHint({"replaced " + replaced + (count == 1 ? " occurrence" : " occurrences"),
           "заменено вхождений: " + replaced});
}

void ExplainingReport::BlockMissed(std::string_view input, const LineList& blockLines) {
  if (!HasTexts()) return;
  if (!explainer_) explainer_.emplace(input, SniffText(input));
  AddHint(explainer_->Explain(blockLines));
}

void ExplainingReport::FileFinished() {
  RunReport::FileFinished();
  explainer_.reset();
}

void ExplainingReport::RunFinished(const RunTotals& totals) {
  RunReport::RunFinished(totals);
  if (!HasTexts() || tallies_.empty()) return;
  for (const BlockTally& block : tallies_) {
    const std::string files = std::to_string(block.FilesFound);
    const BilingualText line =
        block.FilesFound == 0
            ? BilingualText{"block " + block.Id + ": found in no file",
                            "блок " + block.Id + ": не найден ни в одном файле"}
            : BilingualText{"block " + block.Id + ": found in " + files +
                                (block.FilesFound == 1 ? " file" : " files"),
                            "блок " + block.Id + ": найден в " + files + " " +
                                RussianPlural(block.FilesFound, "файле", "файлах", "файлах")};
    AddReportLine(line);
  }
  AddSeparatorBlock();
}

}  // namespace korvane
