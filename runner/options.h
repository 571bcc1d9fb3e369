// The command line of korvane-run: what it asks for.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/bilingual.h"

namespace korvane {

// What korvane-run does, chosen by an option; a run when none is given. In rising precedence: of
// two modes given, the later one here is done. --help and --version may come with any option; the
// others exclude each other.
enum class Mode {
  Run,
  Json,     // --json: one JSON document instead of the report
  Check,    // --check: findings about the workspace, no run
  Init,     // --init: lay out a workspace in WORKSPACE, no run
  Version,  // --version
  Help,     // --help, -h
};

// What the command line asked for. An option that is absent leaves its value empty, so the
// settings file (or the built-in default) decides it.
struct RunnerOptions {
  korvane::Mode Mode = korvane::Mode::Run;
  std::optional<LanguageCode> Language;  // --lang EN|RU, in capitals whatever case was given
  std::optional<bool> Details;           // --details on|off
  std::optional<std::string> Workspace;  // WORKSPACE, trailing separators removed
  bool DryRun = false;                   // --dry-run: Output is neither emptied nor written
  bool Diff = false;                     // --diff: a unified diff per output file after the report
  bool Explain = false;                  // --explain: a hint under every block not found
  bool Quiet = false;                    // --quiet: no warnings, no line on the files written
  bool Recursive = false;                // --recursive: walk Input's subfolders, mirror into Output
  std::vector<std::string> Include;      // --include GLOB, in the order given
  std::vector<std::string> Exclude;      // --exclude GLOB, in the order given
  bool KeepLineEndings = false;          // --keep-line-endings: kept lines keep their breaks
  bool Utf16 = false;                    // --utf16: UTF-16 files with a mark read as text
  bool EveryOccurrence = false;          // --all: every occurrence of a block is replaced
};

// A command line that can't be understood; the message names the problem.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments that follow the program name, as the rows of option_table.h describe
// them. Options may come in any order, also after WORKSPACE, as "--lang RU" or "--lang=RU"; "--"
// ends the options. Throws UsageError for an unknown option, a missing or bad value (a language
// other than EN or RU, an empty GLOB), an empty or a second WORKSPACE, and for an option given
// with a mode it does not apply to: --check with any option of a run's output (--dry-run, --diff,
// --explain, --json, --quiet), --json with --diff or --explain, and --init with any option but
// WORKSPACE. --include and --exclude may be given any number of times.
RunnerOptions ParseArguments(const std::vector<std::string>& arguments);

}  // namespace korvane
