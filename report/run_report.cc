/*
 * Buffers the lines of the file in progress and writes them to the pane when that file finishes,
 * so lines of an unfinished file never reach it. FileStarted must come before BlockChecked and
 * FileFinished, because the first buffered line is taken as the file's numbered line. With details
 * on, that line is also copied into one of three sections, which RunFinished prints after the
 * totals. The block counters start over with each file, while the sections last for the run.
 */
#include "report/run_report.h"

#include <utility>

#include "report/file_update.h"
#include "report/grouped_number.h"
#include "report/plural.h"

namespace korvane {
namespace {

// Two empty sides still pick an empty text for EN and RU, so this does add a line there.
const BilingualText kEmptyLine{"", ""};
const BilingualText kSeparator{"---", "---"};
const BilingualText kFullyUpdatedHeader{"Fully updated files:", "Полностью обновленные файлы:"};
const BilingualText kPartiallyUpdatedHeader{"Partially updated files:",
                                            "Частично обновленные файлы:"};
const BilingualText kNotUpdatedHeader{"No updated files:", "Не обновленные файлы:"};

// Leaves exactly two lines for EN or RU, which RunFinished relies on to recognize a section
// without files; for another language the section stays empty.
void StartSection(LineList& section, const BilingualText& header, const LanguageCode& language) {
  section.clear();
  AddBilingualToList(section, header, language);
  AddBilingualToList(section, kEmptyLine, language);
}

}  // namespace

// The genitive needs only two forms, so few and many are the same word: totals 1 and 21 take
// "файла", 2, 5 and 11 take "файлов".
BilingualText StoppedRunText(std::int64_t filesDone, std::int64_t filesTotal) {
  const BilingualText done = GroupedNumber(filesDone);
  const BilingualText total = GroupedNumber(filesTotal);
  // After "of" and "из" the noun agrees with the total, in the genitive in Russian.
  return {"The run was stopped after " + done.English + " of " + total.English +
              (filesTotal == 1 ? " file." : " files."),
          "Запуск остановлен после " + done.Russian + " из " + total.Russian + " " +
              RussianPlural(filesTotal, "файла", "файлов", "файлов") + "."};
}

// The words are picked from language_ because the parameter has been moved from by then; this
// needs language_ declared before both word members.
RunReport::RunReport(ResultsPane& pane, LanguageCode language, bool details)
    : pane_(pane),
      language_(std::move(language)),
      details_(details),
      foundWord_(PickBilingual({"found & replaced", "найдено и заменено"}, language_)),
      notFoundWord_(PickBilingual({"not", "нет"}, language_)) {}

void RunReport::RunStarted(std::int64_t /*inputEntries*/) {
  StartSection(fullyUpdated_, kFullyUpdatedHeader, language_);
  StartSection(partiallyUpdated_, kPartiallyUpdatedHeader, language_);
  StartSection(notUpdated_, kNotUpdatedHeader, language_);
}

// Added whatever the language, so FileFinished finds a first line even when no outcome words
// exist.
void RunReport::FileStarted(int number, const std::string& name) {
  fileLines_.push_back(std::to_string(number) + ". " + name);
}

void RunReport::BlockChecked(const std::string& id, bool found) {
  // Both sides of an outcome line differ only in the word, so picking the word picks the line.
  if (const std::optional<std::string>& word = found ? foundWord_ : notFoundWord_) {
    // Built in one allocation: a run over many blocks makes millions of these lines.
    std::string& line = fileLines_.emplace_back();
    line.reserve(4 + id.size() + 3 + word->size());
    line.append("    ").append(id).append(" - ").append(*word);
  }
  // Counted even when no word was picked, so the choice of section does not depend on the
  // language.
  ++blocksTried_;
  if (!found) ++blocksNotFound_;
}

// Call it between FileStarted and FileFinished: a hint added to an empty buffer would become the
// first line and be taken for the file's numbered line.
void RunReport::AddHint(const BilingualText& hint) {
  if (std::optional<std::string> text = PickBilingual(hint, language_)) {
    fileLines_.push_back(std::string(kHintIndent) + *text);
  }
}

void RunReport::FileFinished() {
  for (const std::string& line : fileLines_) {
    pane_.SetStyle(TextStyle::Plain);
    pane_.AddLine(line);
  }
  if (details_) {
    const FileUpdate update = ClassifyFileUpdate(blocksTried_, blocksNotFound_);
    LineList& section = update == FileUpdate::Fully       ? fullyUpdated_
                        : update == FileUpdate::Partially ? partiallyUpdated_
                                                          : notUpdated_;
    // Must precede the clear below, which empties the buffer this line is copied from.
    section.push_back(fileLines_.front());
  }
  fileLines_.clear();
  blocksTried_ = 0;
  blocksNotFound_ = 0;
}

void RunReport::RunFinished(const RunTotals& totals) {
  AddSeparatorBlock();
  const std::string files = std::to_string(totals.FilesUpdated);
  const std::string filesTotal = std::to_string(totals.FilesTotal);
  const std::string blocks = std::to_string(totals.BlocksFound);
  const std::string blocksTotal = std::to_string(totals.BlocksTotal);
  pane_.SetStyle(TextStyle::Bold);
  pane_.AddBilingual({files + " of " + filesTotal + " files were updated",
                      files + " из " + filesTotal + " файлов было обновлено"},
                     language_);
  // Set again because the previous AddBilingual went back to Plain.
  pane_.SetStyle(TextStyle::Bold);
  pane_.AddBilingual({blocks + " of " + blocksTotal + " texts were found and replaced",
                      blocks + " из " + blocksTotal + " текстов было найдено и заменено"},
                     language_);
  AddSeparatorBlock();
  if (!details_) return;

  // A section holds its header and an empty line before any file; without a file it is skipped.
  for (const LineList* section : {&fullyUpdated_, &partiallyUpdated_, &notUpdated_}) {
    if (section->size() <= 2) continue;
    // Only the header comes out bold, since AddBilingual resets the style after the first line.
    pane_.SetStyle(TextStyle::Bold);
    // Section lines are already in the report's language; the empty Russian side makes
    // PickBilingual fall back to the given line for RU too.
    for (const std::string& line : *section) pane_.AddBilingual({line, ""}, language_);
    AddSeparatorBlock();
  }
}

void RunReport::RunStopped(std::int64_t filesDone, std::int64_t filesTotal) {
  AddSeparatorBlock();
  pane_.SetStyle(TextStyle::Bold);
  pane_.AddBilingual(StoppedRunText(filesDone, filesTotal), language_);
}

void RunReport::AddReportLine(const BilingualText& line) { pane_.AddBilingual(line, language_); }

void RunReport::AddSeparatorBlock() {
  pane_.AddBilingual(kEmptyLine, language_);
  pane_.AddBilingual(kSeparator, language_);
  pane_.AddBilingual(kEmptyLine, language_);
}

}  // namespace korvane
