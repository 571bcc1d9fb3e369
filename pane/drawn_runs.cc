/*
 * Cuts a line at the ends of the name and of the selection, and flags each piece by where it
 * begins.
 */
#include "pane/drawn_runs.h"

#include <algorithm>
#include <optional>

#include "report/report_names.h"

namespace korvane {

std::vector<DrawnRun> DrawnRuns(std::u16string_view line, std::ptrdiff_t selectedBegin,
                                std::ptrdiff_t selectedEnd) {
  const auto length = static_cast<std::ptrdiff_t>(line.size());
  const auto clamp = [length](std::ptrdiff_t column) {
    return std::clamp<std::ptrdiff_t>(column, 0, length);
  };
  selectedBegin = clamp(selectedBegin);
  // A reversed range becomes empty and selects nothing.
  selectedEnd = std::max(selectedBegin, clamp(selectedEnd));
  std::ptrdiff_t nameBegin = 0;
  std::ptrdiff_t nameEnd = 0;
  if (const std::optional<NameSpan> name = FindReportName(line)) {
    nameBegin = static_cast<std::ptrdiff_t>(name->Begin);
    nameEnd = static_cast<std::ptrdiff_t>(name->End);
  }
  // With length 10, name [2, 6) and selection [4, 8), the cuts 0, 2, 4, 6, 8, 10 give five runs,
  // and [4, 6) is both. Dropping duplicates prevents empty runs; an empty line has one cut and no
  // run.
  std::vector<std::ptrdiff_t> cuts{0, nameBegin, nameEnd, selectedBegin, selectedEnd, length};
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<DrawnRun> runs;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const std::ptrdiff_t begin = cuts[i];
    runs.push_back({begin, cuts[i + 1], selectedBegin <= begin && begin < selectedEnd,
                    nameBegin <= begin && begin < nameEnd});
  }
  return runs;
}

}  // namespace korvane
