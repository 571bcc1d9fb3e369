/*
 * Sorts lines by searching them for markers, with inBlock_ deciding which markers count. A Begin
 * line sets the id and end marker that the lines after it are tested against.
 */
#include "engine/block_list_scanner.h"

#include "engine/words.h"

namespace korvane {
namespace {

bool Holds(std::string_view line, std::string_view marker) {
  return line.find(marker) != std::string_view::npos;
}

}  // namespace

bool BlockListScanner::Next(Line& line) {
  if (!lines_.Next(line.Text)) return false;
  line.Number = ++number_;
  // Reset on each call, since callers may pass the same Line again.
  line.MarkerInBlock = false;
  if (!inBlock_) {
    if (Holds(line.Text, kBeginMarker)) {
      line.Kind = LineKind::Begin;
      inBlock_ = true;
      id_ = ExtractWord(line.Text, "_", kLastWord);
      // For "UPDATE_BEGIN_7" the id is "7" and the marker "UPDATE_END_7".
      endMarker_.assign(kEndMarkerPrefix);
      endMarker_ += id_;
    } else {
      line.Kind = Holds(line.Text, kEndMarkerPrefix) ? LineKind::StrayEnd : LineKind::Outside;
    }
  } else if (Holds(line.Text, endMarker_)) {
    line.Kind = LineKind::End;
    inBlock_ = false;
  } else {
    line.Kind = LineKind::Content;
    line.MarkerInBlock = Holds(line.Text, kBeginMarker) || Holds(line.Text, kEndMarkerPrefix);
  }
  return true;
}

}  // namespace korvane
