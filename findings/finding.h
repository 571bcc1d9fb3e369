// Finding: one thing a check found in a workspace, as --check prints it and as the warnings before
// a run show it, "FILE:LINE: what".
#pragma once

#include <cstdint>
#include <string>

#include "report/bilingual.h"

namespace korvane {

struct Finding {
  // The workspace's file or folder with the system's separator, e.g. "Replacement/Replacement.txt"
  // ("Replacement\\Replacement.txt" on Windows).
  std::string File;
  std::int64_t Line = 0;  // counted from 1; 0 for a finding about the whole file
  BilingualText What;
  // The run does something else than the files seem to ask for (lines deleted, blocks never tried
  // or taken apart, a run that stops): a warning before every run. Otherwise a matter of style
  // or of how the report counts, shown by --check only.
  bool ChangesOutcome = false;
};

// "FILE:LINE: what" (or "FILE: what" for line 0, or just "what" without a file) in `language`,
// English for a language without texts: a finding must never go unsaid.
std::string FormatFinding(const Finding& finding, const LanguageCode& language);

}  // namespace korvane
