/*
 * Blocks leave their ids in a marker list that runs parallel to the file's lines, and the output
 * is built from that list afterwards. The file's lines are never changed, so each block is
 * compared with the original text whatever was matched before it. MakeMarkerList comes first
 * because the matchers write into existing entries and never grow a list. The order of the match
 * calls matters, since a later block overwrites the marks of an earlier one. The two writers then
 * turn runs of marks into replacement lines.
 */
#include "tests/engine/reference/literal_matching.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/fatal_stop.h"
#include "engine/file_io.h"

namespace korvane::reference {

MarkerList MakeMarkerList(const LineList& fileLines) {
  return MarkerList(fileLines.size(), std::string(kUnmarked));
}

bool MatchBlock(const LineList& fileLines, MarkerList& markers, const LineList& blockLines,
                const std::string& id) {
  // Must precede the subtraction: sizes are unsigned, so a file of 1 line and a block of 2 would
  // wrap to a huge last start.
  if (blockLines.size() > fileLines.size()) return false;
  const std::size_t lastStart = fileLines.size() - blockLines.size();
  // The last start is included: 3 lines and a block of 2 give starts 0 and 1.
  for (std::size_t start = 0; start <= lastStart; ++start) {
    if (std::equal(blockLines.begin(), blockLines.end(), fileLines.begin() + start)) {
      std::fill_n(markers.begin() + start, blockLines.size(), id);
      return true;
    }
  }
  return false;
}

int MatchEveryBlock(const LineList& fileLines, MarkerList& markers, OccurrenceList& occurrences,
                    const LineList& blockLines, const std::string& id) {
  int found = 0;
  std::size_t start = 0;
  // Adding instead of subtracting keeps a block longer than the file from wrapping. An empty block
  // would match without moving `start`, and the loop would not end.
  while (start + blockLines.size() <= fileLines.size()) {
    if (std::equal(blockLines.begin(), blockLines.end(), fileLines.begin() + start)) {
      std::fill_n(markers.begin() + start, blockLines.size(), id);
      std::fill_n(occurrences.begin() + start, blockLines.size(), static_cast<std::int64_t>(start));
      ++found;
      start += blockLines.size();
    } else {
      ++start;
    }
  }
  return found;
}

bool AnyMarkerSet(const MarkerList& markers) {
  return std::any_of(markers.begin(), markers.end(),
                     [](const std::string& marker) { return marker != kUnmarked; });
}

bool WriteOutputFile(const std::string& outputPath, const LineList& fileLines,
                     const MarkerList& markers, const BlockList& replacements,
                     const OccurrenceList* occurrences) {
  if (!AnyMarkerSet(markers)) return false;
  LineList output;
  std::set<std::pair<std::string, std::int64_t>> emitted;  // id, occurrence
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const std::string& marker = markers[i];
    // Without occurrences the second part is 0 throughout, so the id alone decides what was
    // already emitted.
    const std::pair<std::string, std::int64_t> occurrence{marker,
                                                          occurrences ? (*occurrences)[i] : 0};
    if (marker == kUnmarked) {
      output.push_back(fileLines[i]);
    } else if (!emitted.contains(occurrence)) {
      // An id without replacement lines is never recorded, so its found lines all vanish.
      for (std::size_t r = 0; r < replacements.Ids.size(); ++r) {
        if (replacements.Ids[r] == marker) {
          output.push_back(replacements.Lines[r]);
          emitted.insert(occurrence);
        }
      }
    }
  }
  SaveLines(outputPath, output);
  return true;
}

bool WriteOutputFileKeepingBreaks(const std::string& outputPath, const LineList& fileLines,
                                  const LineList& fileBreaks, const MarkerList& markers,
                                  const BlockList& replacements,
                                  const OccurrenceList* occurrences) {
  if (!AnyMarkerSet(markers)) return false;
  const int crLf = CountEqual(fileBreaks, "\r\n");
  const int lf = CountEqual(fileBreaks, "\n");
  const int cr = CountEqual(fileBreaks, "\r");
  // Both tests are strict, so with one CR LF, two LF and two CR neither wins and CR LF stays.
  std::string newBreak = "\r\n";
  if (lf > crLf && lf > cr) newBreak = "\n";
  if (cr > crLf && cr > lf) newBreak = "\r";

  std::string output;
  std::set<std::pair<std::string, std::int64_t>> emitted;  // id, occurrence
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const std::string& marker = markers[i];
    const std::pair<std::string, std::int64_t> occurrence{marker,
                                                          occurrences ? (*occurrences)[i] : 0};
    if (marker == kUnmarked) {
      output += fileLines[i] + fileBreaks[i];
    } else if (!emitted.contains(occurrence)) {
      for (std::size_t r = 0; r < replacements.Ids.size(); ++r) {
        if (replacements.Ids[r] == marker) {
          // A replaced last line that had no break still gets `newBreak` after its replacement.
          output += replacements.Lines[r] + newBreak;
          emitted.insert(occurrence);
        }
      }
    }
  }
  AtomicFileWriter file(outputPath);
  file.Write(output);
  file.Commit();
  return true;
}

void CollectBlockLines(const BlockList& blocks, std::size_t position, std::string& id,
                       LineList& lines) {
  // The loop below indexes Lines by positions in Ids, so the lengths must agree first.
  if (blocks.Lines.size() != blocks.Ids.size()) {
    FatalStop("Input to be replaced value and class arrayes have different length");
  }
  lines.clear();
  id = blocks.Ids[position];
  for (std::size_t i = 0; i < blocks.Ids.size(); ++i) {
    if (blocks.Ids[i] == id) lines.push_back(blocks.Lines[i]);
  }
}

int CountEqual(const LineList& list, std::string_view text) {
  return static_cast<int>(std::count(list.begin(), list.end(), text));
}

}  // namespace korvane::reference
