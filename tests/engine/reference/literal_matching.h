// The matching rules written as literally as they read: blocks mark the lines they cover in a
// MarkerList, the walk collects each block anew and counts its id over the whole list, and the
// output is rebuilt from the marks in one pass once every block was tried. Slow, and kept as the
// model the real run must agree with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/block_list.h"
#include "engine/line_list.h"

namespace korvane::reference {

// One entry per line of a loaded file: kUnmarked, or the id of the block covering the line.
using MarkerList = LineList;

MarkerList MakeMarkerList(const LineList& fileLines);

// One entry per line of a loaded file: the first line of the occurrence that marked it last, which
// tells apart the occurrences of one id; meaningless where the line is unmarked.
using OccurrenceList = std::vector<std::int64_t>;

// Looks for the first place where `blockLines` (never empty) follow one another exactly in
// `fileLines`; if found, marks those lines with `id` (overwriting earlier marks) and returns true.
// Only the lines are compared, never the marks; on no match the marks are unchanged.
bool MatchBlock(const LineList& fileLines, MarkerList& markers, const LineList& blockLines,
                const std::string& id);

// Looks for every place where `blockLines` (never empty) follow one another exactly in
// `fileLines`, from the top down, each place starting at or after the end of the one before; marks
// the lines of each with `id` and with the place's first line in `occurrences` (overwriting
// earlier marks). Only the lines are compared, never the marks. Returns how many places it found.
int MatchEveryBlock(const LineList& fileLines, MarkerList& markers, OccurrenceList& occurrences,
                    const LineList& blockLines, const std::string& id);

// True when some entry differs from kUnmarked.
bool AnyMarkerSet(const MarkerList& markers);

// When some line is marked, saves the output to `outputPath` and returns true: unmarked lines as
// they are, each marked id replaced once, at its first line, by all lines of that id in
// `replacements`. Returns false and touches nothing when no line is marked. Throws SaveLines'
// FileError. With `occurrences` (MatchEveryBlock's), each marked id is replaced once per
// occurrence instead, at the first line that occurrence still marks.
bool WriteOutputFile(const std::string& outputPath, const LineList& fileLines,
                     const MarkerList& markers, const BlockList& replacements,
                     const OccurrenceList* occurrences = nullptr);

// The same for a file that keeps its line breaks: each unmarked line with the break that ended it
// in the file (`fileBreaks`, one per line, "" for a last line without one), each line put in with
// the break that ends the most lines of the file, or CR LF when none does alone (no break at all,
// or a tie between the most frequent).
bool WriteOutputFileKeepingBreaks(const std::string& outputPath, const LineList& fileLines,
                                  const LineList& fileBreaks, const MarkerList& markers,
                                  const BlockList& replacements,
                                  const OccurrenceList* occurrences = nullptr);

// Sets `id` to Ids[position] and `lines` to the lines of every entry with that id, wherever it
// stands, in list order. `position` must be below the list's length. FatalStop "Input to be
// replaced value and class arrayes have different length" when Lines and Ids differ in length.
void CollectBlockLines(const BlockList& blocks, std::size_t position, std::string& id,
                       LineList& lines);

// How many entries of `list` equal `text`.
int CountEqual(const LineList& list, std::string_view text);

}  // namespace korvane::reference
