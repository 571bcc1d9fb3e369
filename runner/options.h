// The command line of korvane-run: what it asks for, and the usage texts that describe it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/bilingual.h"

namespace korvane {

// What the command line asked for. An option that is absent leaves its value empty, so the
// settings file (or the built-in default) decides it.
struct RunnerOptions {
  std::optional<LanguageCode> Language;  // --lang EN|RU, in capitals whatever case was given
  std::optional<bool> Details;           // --details on|off
  std::optional<std::string> Workspace;  // WORKSPACE, trailing separators removed
  bool Help = false;                     // --help, -h
  bool Version = false;                  // --version
  bool DryRun = false;                   // --dry-run: Output is neither emptied nor written
  bool Diff = false;                     // --diff: a unified diff per output file after the report
  bool Explain = false;                  // --explain: a hint under every block not found
  bool Json = false;                     // --json: one JSON document instead of the report
  bool Check = false;                    // --check: findings about the workspace, no run
  bool Init = false;                     // --init: lay out a workspace in WORKSPACE, no run
  bool Quiet = false;                    // --quiet: no warnings, no line on the files written
  bool Recursive = false;                // --recursive: walk Input's subfolders, mirror into Output
  std::vector<std::string> Include;      // --include GLOB, in the order given
  std::vector<std::string> Exclude;      // --exclude GLOB, in the order given
  bool KeepLineEndings = false;          // --keep-line-endings: kept lines keep their breaks
};

// A command line that can't be understood; the message names the problem.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments that follow the program name. Options may come in any order, also after
// WORKSPACE, as "--lang RU" or "--lang=RU"; "--" ends the options. Throws UsageError for an unknown
// option, a missing or bad value (a language other than EN or RU, an empty GLOB), an empty or a second
// WORKSPACE, and for options that exclude each other: --check with any option of a run's output
// (--dry-run, --diff, --explain, --json, --quiet), --json with --diff or --explain, and --init
// with any option but WORKSPACE. --include and --exclude may be given any number of times.
RunnerOptions ParseArguments(const std::vector<std::string>& arguments);

// One line of synopsis, for bad usage.
extern const char* const kUsageLine;
// The full text of --help.
extern const char* const kHelpText;

}  // namespace korvane
