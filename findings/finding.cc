#include "findings/finding.h"

namespace korvane {

std::string FormatFinding(const Finding& finding, const LanguageCode& language) {
  const std::string what =
      PickBilingual(finding.What, language).value_or(finding.What.English);
  if (finding.File.empty()) return what;
  const std::string line = finding.Line == 0 ? "" : ":" + std::to_string(finding.Line);
  return finding.File + line + ": " + what;
}

}  // namespace korvane
