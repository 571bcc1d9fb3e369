/*
 * Builds on the virtual AddLine and SetStyle, so the one-line style rule is the same for every
 * pane.
 */
#include "report/results_pane.h"

namespace korvane {

void ResultsPane::AddBilingual(const BilingualText& text, const LanguageCode& language) {
  if (auto picked = PickBilingual(text, language)) AddLine(*picked);
  SetStyle(TextStyle::Plain);
}

}  // namespace korvane
