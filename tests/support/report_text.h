// The lines every report ends with, as the tests expect them: a separator block, the two totals
// and a separator block again. The report's own tests spell them out; every other suite takes them
// from here, so a change of the report's wording is made in one test and one helper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/run_listener.h"

namespace korvane::test {

// An empty line, "---" and an empty line, as korvane-run prints them.
inline const std::string kSeparatorText = "\n---\n\n";

// The two totals lines in "EN" or "RU", without their breaks.
inline std::vector<std::string> TotalsLines(const RunTotals& totals, std::string_view language) {
  const std::string files = std::to_string(totals.FilesUpdated);
  const std::string filesTotal = std::to_string(totals.FilesTotal);
  const std::string blocks = std::to_string(totals.BlocksFound);
  const std::string blocksTotal = std::to_string(totals.BlocksTotal);
  if (language == "RU") {
    return {files + " из " + filesTotal + " файлов было обновлено",
            blocks + " из " + blocksTotal + " текстов было найдено и заменено"};
  }
  return {files + " of " + filesTotal + " files were updated",
          blocks + " of " + blocksTotal + " texts were found and replaced"};
}

// The end of a report as korvane-run prints it without escapes.
inline std::string TotalsText(const RunTotals& totals, std::string_view language = "EN") {
  const std::vector<std::string> lines = TotalsLines(totals, language);
  return kSeparatorText + lines[0] + "\n" + lines[1] + "\n" + kSeparatorText;
}

// The same as a RecordingPane transcript: "P|" for a plain line, "B|" for a bold one.
inline std::vector<std::string> TotalsTranscript(const RunTotals& totals,
                                                 std::string_view language = "EN") {
  const std::vector<std::string> lines = TotalsLines(totals, language);
  return {"P|", "P|---", "P|", "B|" + lines[0], "B|" + lines[1], "P|", "P|---", "P|"};
}

}  // namespace korvane::test
