// A GLOB given with its quotes. cmd passes '*.ini' on with both single quotes, and a POSIX shell
// leaves them only when they were quoted again; either way the pattern then matches only names
// that start and end with a quote, which is never what was meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "findings/finding.h"

namespace korvane {

// One warning for each of `globs` (given with `option`, "--include" or "--exclude") that starts
// and ends with a single quote, in their order.
std::vector<Finding> QuotedGlobFindings(std::string_view option,
                                        const std::vector<std::string>& globs);

}  // namespace korvane
