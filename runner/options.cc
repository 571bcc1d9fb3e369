#include "runner/options.h"

#include <string_view>
#include <utility>

#include "engine/folder.h"

namespace korvane {

const char* const kUsageLine =
    "Usage: korvane-run [--lang EN|RU] [--details on|off] [--dry-run] [--diff] [--explain]\n"
    "                   [--json] [--quiet] [--check] [--recursive] [--include GLOB]\n"
    "                   [--exclude GLOB] [--keep-line-endings] [WORKSPACE]\n"
    "       korvane-run --init [DIR]\n";

const char* const kHelpText =
    "Usage: korvane-run [--lang EN|RU] [--details on|off] [--dry-run] [--diff] [--explain]\n"
    "                   [--json] [--quiet] [--check] [--recursive] [--include GLOB]\n"
    "                   [--exclude GLOB] [--keep-line-endings] [WORKSPACE]\n"
    "       korvane-run --init [DIR]\n"
    "\n"
    "Runs one replacement over WORKSPACE: empties WORKSPACE/Output, replaces the blocks of\n"
    "Replacement/ItemsToBeReplaced.txt by those of Replacement/Replacement.txt in every file of\n"
    "WORKSPACE/Input, writes the changed files into WORKSPACE/Output and prints the run report.\n"
    "WORKSPACE defaults to the folder that holds korvane-run.\n"
    "\n"
    "  --lang EN|RU       language of the report, in any letter case (default: from\n"
    "                     Settings.txt, else EN; a language there other than EN and RU shows\n"
    "                     only the numbered file lines)\n"
    "  --details on|off   list the fully, partially and not updated files after the totals\n"
    "                     (default: from Settings.txt, else on)\n"
    "  --dry-run          run and report as usual, but neither empty nor write Output; the\n"
    "                     totals count the files that would be written\n"
    "  --diff             after the report, a unified diff (3 lines of context) of every file\n"
    "                     written or, with --dry-run, that would be written: a patch that keeps\n"
    "                     every byte of its lines, so that 'patch -p1 --binary' run in a copy of\n"
    "                     Input (or 'git apply -p1' there) makes the copy equal to Output; only\n"
    "                     on a terminal is it shown for reading instead, without CR bytes and\n"
    "                     with line ends as <CR><LF>, <LF> or <CR> where the two sides differ\n"
    "  --explain          under every block not found in a file, a hint why: the file's\n"
    "                     encoding (UTF-16, a UTF-8 byte-order mark, UTF-8 against another\n"
    "                     encoding), near matches that differ in trailing blanks, letter case\n"
    "                     or tabs against spaces, else the longest run of the block's first\n"
    "                     lines found in the file; under every block found, where it occurs\n"
    "                     again later in the file (only the first occurrence is replaced);\n"
    "                     after the report, per block, the number of files it was found in\n"
    "  --json             print one JSON document instead of the report, with the warnings as\n"
    "                     its \"warnings\" member (in English); a name or id that is not valid\n"
    "                     UTF-8 shows each bad byte as U+FFFD and gets a companion member\n"
    "                     (name_hex, id_hex, error_hex, file_hex, text_hex) with all its bytes\n"
    "                     in hex\n"
    "  --quiet            no warnings and no line about the files written; errors still show\n"
    "  --check            do not run: check both block list files, the start (1 MiB) of every\n"
    "                     file in Input for a UTF-8 byte-order mark, UTF-16 or UTF-32, NUL bytes\n"
    "                     and UTF-8 against another encoding than the blocks', and Input for\n"
    "                     entries a run stops at; print one line per finding (file:line: what),\n"
    "                     style findings too, in the report's language; Output is not touched.\n"
    "                     With --recursive, --include, --exclude: the files a run would take\n"
    "  --recursive        walk every subfolder of Input too: each file is written to the same\n"
    "                     path under Output (folders made as needed) and named in the report\n"
    "                     by that path, e.g. 'docs/a.txt' ('docs\\a.txt' on Windows). Files are\n"
    "                     numbered in walk order: a folder's entries in the file system's\n"
    "                     order, with a subfolder's files right where the subfolder stands.\n"
    "                     Emptying Output empties its subfolders too and then removes those\n"
    "                     left empty. A link to a folder is never followed: the run stops at\n"
    "                     it as at any file it cannot read. Subfolders that are not excluded\n"
    "                     are walked whatever --include says\n"
    "  --include GLOB     take only files that match GLOB (may be given again: any one will do)\n"
    "  --exclude GLOB     leave out files and subfolders that match GLOB (may be given again);\n"
    "                     what is left out is neither read nor reported nor counted.\n"
    "                     GLOB matches the name, or, when it holds a '/', the path relative to\n"
    "                     Input; '*' matches any run of characters, '?' one, '[a-z]' one of a\n"
    "                     set ('[!a-z]' one outside it), none of them a '/'. Without --recursive\n"
    "                     the globs choose among Input's own entries, subfolders included.\n"
    "                     Quote GLOB so that the shell does not expand it\n"
    "  --keep-line-endings\n"
    "                     every line an output file keeps ends as it did in the input (CR LF,\n"
    "                     LF, CR, or nothing at the end of the file), and every line put in ends\n"
    "                     with the break the file uses most (CR LF when it has none or two kinds\n"
    "                     tie); without it every line of an output file ends with CR LF\n"
    "  --init             do not run: lay out a workspace in DIR (default: the folder that\n"
    "                     holds korvane-run): Input, Output, and Replacement with both block\n"
    "                     list files holding a commented example; nothing that exists is\n"
    "                     overwritten or emptied\n"
    "  --help             show this text and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Before a run, each finding that changes what the run does is a warning on standard error,\n"
    "'warning: FILE:LINE: what' in the report's language (English for a language without\n"
    "texts): an id used by two blocks, a block never tried or tried twice, a begin marker without\n"
    "an end, a marker line taken into an open block, a block with id 0, a block whose lines will\n"
    "be deleted for want of replacement lines, a block list file in UTF-16 or UTF-32 (it holds\n"
    "no block), a missing or empty Input, an entry of Input the run stops at (a folder, a pipe,\n"
    "device or socket, a link to nothing). Findings of style\n"
    "are left to --check: lines ending in blanks, empty blocks, end markers that close nothing,\n"
    "NUL bytes, replacement blocks never used, the count behind the second total.\n"
    "After a run that wrote files (also one that failed part way), standard error says how many\n"
    "and where: '3 files written to WORKSPACE/Output'; never in a dry run or with --json.\n"
    "Neither changes standard output or the exit status.\n"
    "\n"
    "WORKSPACE/Settings.txt is read, never written, and not even read when --lang and --details\n"
    "are both given. Bold report lines are shown in bold on a terminal unless NO_COLOR is set.\n"
    "When standard error is a terminal and the run takes longer than half a second, a progress\n"
    "line is shown there (never with --json).\n"
    "\n"
    "Exit status: 0 after a completed run, 1 when the run or the settings failed (the message is\n"
    "on standard error), 2 for bad usage. With --check: 0 without findings, 1 with findings or\n"
    "when a block list file cannot be read.\n";

namespace {

LanguageCode ParseLanguage(const std::string& value) {
  std::string code = value;
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (code == "EN" || code == "RU") return code;
  throw UsageError("--lang takes EN or RU, not '" + value + "'");
}

bool ParseOnOff(const std::string& value) {
  if (value == "on") return true;
  if (value == "off") return false;
  throw UsageError("--details takes on or off, not '" + value + "'");
}

// The member that a flag without a value sets, or null for any other argument.
bool* FlagOf(RunnerOptions& options, const std::string& argument) {
  if (argument == "--dry-run") return &options.DryRun;
  if (argument == "--diff") return &options.Diff;
  if (argument == "--explain") return &options.Explain;
  if (argument == "--json") return &options.Json;
  if (argument == "--check") return &options.Check;
  if (argument == "--init") return &options.Init;
  if (argument == "--quiet") return &options.Quiet;
  if (argument == "--recursive") return &options.Recursive;
  if (argument == "--keep-line-endings") return &options.KeepLineEndings;
  return nullptr;
}

// Throws UsageError when `options` asks for two things that exclude each other.
void CheckCombination(const RunnerOptions& options) {
  const std::pair<bool, const char*> runOutputs[] = {{options.DryRun, "--dry-run"},
                                                     {options.Diff, "--diff"},
                                                     {options.Explain, "--explain"},
                                                     {options.Json, "--json"},
                                                     {options.Quiet, "--quiet"}};
  for (const auto& [given, name] : runOutputs) {
    if (options.Check && given) {
      throw UsageError(std::string("--check cannot be combined with ") + name);
    }
  }
  if (options.Init && (options.Check || options.DryRun || options.Diff || options.Explain ||
                       options.Json || options.Quiet || options.Language || options.Details ||
                       options.Recursive || !options.Include.empty() || !options.Exclude.empty() ||
                       options.KeepLineEndings)) {
    throw UsageError("--init takes no other option than DIR");
  }
  if (options.Json && options.Diff) throw UsageError("--json cannot be combined with --diff");
  if (options.Json && options.Explain) throw UsageError("--json cannot be combined with --explain");
}

}  // namespace

RunnerOptions ParseArguments(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      if (options.Workspace) throw UsageError("more than one WORKSPACE: '" + argument + "'");
      if (argument.empty()) throw UsageError("WORKSPACE is empty");
      options.Workspace = WithoutTrailingSeparators(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      options.Help = true;
      continue;
    }
    if (argument == "--version") {
      options.Version = true;
      continue;
    }
    if (bool* flag = FlagOf(options, argument)) {
      *flag = true;
      continue;
    }
    // The options with a value, as "--name value" or "--name=value".
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    if (name != "--lang" && name != "--details" && name != "--include" && name != "--exclude") {
      throw UsageError("unknown option '" + argument + "'");
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      throw UsageError(name + " needs a value");
    }
    if (name == "--lang") {
      options.Language = ParseLanguage(value);
    } else if (name == "--details") {
      options.Details = ParseOnOff(value);
    } else {
      if (value.empty()) throw UsageError(name + " takes a GLOB that is not empty");
      (name == "--include" ? options.Include : options.Exclude).push_back(value);
    }
  }
  CheckCombination(options);
  return options;
}

}  // namespace korvane
