// The help text: the program's built-in guide, 45 lines that name the program and explain the six
// steps of its use with the format of the two block list files. Written into the results pane at
// start-up and at every press of Help.
#pragma once

#include <string_view>
#include <vector>

#include "report/bilingual.h"
#include "report/results_pane.h"

namespace korvane {

// The address of the product's page, shown in the help text.
inline constexpr std::string_view kProductPageAddress = "https://korvane.example.org/";

struct HelpRow {
  BilingualText Text;
  TextStyle Style;
};

// The rows in display order. A row with an empty Russian text shows its English text in both
// languages (the heading and the block marker lines).
const std::vector<HelpRow>& HelpRows();

// Replaces the content of `pane` with the help text in `language`, one line per row, bold rows in
// bold, then puts the caret before the first character with the first line in view. Under a
// language other than "EN" and "RU" the pane is left empty. The style is Plain afterwards.
void WriteHelpText(ResultsPane& pane, const LanguageCode& language);

}  // namespace korvane
