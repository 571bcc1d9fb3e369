// Counts in running text, with their digits grouped by threes so that large ones read at a glance.
#pragma once

#include <cstdint>

#include "report/bilingual.h"

namespace korvane {

// `number` with its digits grouped by threes from the right: "1,234,567" in English and
// "1 234 567" in Russian, where the groups are set apart by a NO-BREAK SPACE (U+00A0) so that a
// number never breaks across lines. Up to three digits stay as they are ("5", "999").
BilingualText GroupedNumber(std::int64_t number);

}  // namespace korvane
