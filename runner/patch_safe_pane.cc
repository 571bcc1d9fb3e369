/*
 * Passes each line on in one call, building an escaped copy only when it holds an LF.
 */
#include "runner/patch_safe_pane.h"

namespace korvane {

void PatchSafePane::AddLine(const std::string& line) {
  if (line.find('\n') == std::string::npos) {
    pane_.AddLine(line);
    return;
  }
  std::string escaped;
  // Each LF grows the text by one byte; past eight, the string may reallocate.
  escaped.reserve(line.size() + 8);
  for (const char byte : line) {
    if (byte == '\n') {
      escaped += "\\n";
    } else {
      escaped += byte;
    }
  }
  pane_.AddLine(escaped);
}

}  // namespace korvane
