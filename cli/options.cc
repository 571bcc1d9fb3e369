/*
 * Turns the command line into a RunnerOptions and holds the usage and help texts. ParseArguments
 * makes one pass from left to right and only stores what it reads. A repeated option overwrites
 * the earlier value, while a second WORKSPACE is an error. Bad input leaves as a UsageError.
 */
#include "cli/options.h"

#include <string_view>

#include "engine/platform.h"

namespace korvane {

const char* const kUsageLine = "Usage: korvane-run [--lang CODE] [--details on|off] [WORKSPACE]\n";

const char* const kHelpText =
    "Usage: korvane-run [--lang CODE] [--details on|off] [WORKSPACE]\n"
    "\n"
    "Runs one replacement over WORKSPACE: empties WORKSPACE/Output, replaces the blocks of\n"
    "Replacement/ItemsToBeReplaced.txt by those of Replacement/Replacement.txt in every file of\n"
    "WORKSPACE/Input, writes the changed files into WORKSPACE/Output and prints the run report.\n"
    "WORKSPACE defaults to the folder that holds korvane-run.\n"
    "\n"
    "  --lang CODE        language of the report: EN or RU; any other code shows only the\n"
    "                     numbered file lines (default: from Settings.txt, else EN)\n"
    "  --details on|off   list the fully, partially and not updated files after the totals\n"
    "                     (default: from Settings.txt, else on)\n"
    "  --help             show this text and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "WORKSPACE/Settings.txt is read, never written. Bold report lines are shown in bold on a\n"
    "terminal unless NO_COLOR is set.\n"
    "\n"
    "Exit status: 0 after a completed run, 1 when the run or the settings failed (the message is\n"
    "on standard error), 2 for bad usage.\n";

namespace {

// The match is exact: "ON", or the empty value of "--details=", throws.
bool ParseOnOff(const std::string& value) {
  if (value == "on") return true;
  if (value == "off") return false;
  throw UsageError("--details takes on or off, not '" + value + "'");
}

}  // namespace

RunnerOptions ParseArguments(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is too short to be an option and counts as WORKSPACE, as does "-x" once "--" has
    // been seen.
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      if (options.Workspace) throw UsageError("more than one WORKSPACE: '" + argument + "'");
      if (argument.empty()) throw UsageError("WORKSPACE is empty");
      options.Workspace = StripTrailingSeparators(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      // Parsing goes on, so a bad argument after --help still throws.
      options.Help = true;
      continue;
    }
    if (argument == "--version") {
      options.Version = true;
      continue;
    }
    // The options with a value, as "--name value" or "--name=value".
    const std::size_t equals = argument.find('=');
    // Without '=' the position is npos and substr returns the whole argument. "--lang=RU" gives
    // the name "--lang"; "--help=x" fails the tests above and is refused below as unknown.
    const std::string name = argument.substr(0, equals);
    if (name != "--lang" && name != "--details") {
      throw UsageError("unknown option '" + argument + "'");
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Moving i on keeps the loop from reading the value again as WORKSPACE. The value may itself
      // begin with a dash.
      value = arguments[++i];
    } else {
      throw UsageError(name + " needs a value");
    }
    if (name == "--lang") {
      options.Language = value;
    } else {
      options.Details = ParseOnOff(value);
    }
  }
  return options;
}

// Stops at one character so that a root survives: with '/' as the separator, "/ws//" becomes "/ws"
// and "///" becomes "/".
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  return path;
}

}  // namespace korvane
