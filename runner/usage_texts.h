// The texts that describe korvane-run's command line, made from the rows of option_table.h.
#pragma once

#include <string>

namespace korvane {

// The synopsis, for bad usage.
const std::string& UsageLine();

// The full text of --help: the synopsis, what a run does, one entry per option, and the rest.
const std::string& HelpText();

}  // namespace korvane
