/*
 * Builds the two texts that tell a user how to call the program, the synopsis and the full help.
 * Both draw on the option table, so a change to a row there can show in each of them. MakeHelpText
 * puts the synopsis first, then a fixed introduction, one HelpEntry per row and the fixed closing
 * text. UsageLine and HelpText build their string on the first call and return that same string
 * from then on.
 */
#include "runner/usage_texts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "runner/option_table.h"

namespace korvane {
namespace {

// Its length also indents the synopsis lines of the modes, which keeps the program's name in one
// column.
constexpr std::string_view kUsage = "Usage: ";
constexpr std::string_view kProgram = "korvane-run";
// The synopsis is wrapped to the width of the help's own lines.
constexpr std::size_t kUsageWidth = 92;
// Where an option's help lines start; a longer option name stands on a line of its own.
constexpr std::size_t kHelpColumn = 21;

// Wrapped by hand with a line break at the end of every line, since MakeHelpText adds only the
// blank lines between the parts.
constexpr std::string_view kAboutTheRun =
    "Runs one replacement over WORKSPACE: empties WORKSPACE/Output, replaces the blocks of\n"
    "Replacement/ItemsToBeReplaced.txt by those of Replacement/Replacement.txt in every file of\n"
    "WORKSPACE/Input, writes the changed files into WORKSPACE/Output and prints the run report.\n"
    "WORKSPACE defaults to the folder that holds korvane-run.\n";

// Plain text that nothing derives from the table: a change to the warnings, the exit statuses or
// the options named here has to be carried over by hand.
constexpr std::string_view kAfterTheOptions =
    "Before a run, each finding that changes what the run does is a warning on standard error,\n"
    "'warning: FILE:LINE: what' in the report's language (English for a language without\n"
    "texts): an id used by two blocks, a block never tried or tried twice, a begin marker without\n"
    "an end, a marker line taken into an open block, a block with id 0, a block whose lines will\n"
    "be deleted for want of replacement lines, a block list file in UTF-16 or UTF-32 (it holds\n"
    "no block), a missing or empty Input, an entry of Input the run stops at (a folder, a pipe,\n"
    "device or socket, a link to nothing), a GLOB that starts and ends with a single quote.\n"
    "Findings of style are left to --check: lines ending in blanks, empty blocks, end markers\n"
    "that close nothing, NUL bytes, replacement blocks never used, the count behind the second\n"
    "total.\n"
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
    "on standard error), 2 for bad usage, 130 when stopped by Ctrl+C, SIGINT or SIGTERM (the run\n"
    "ends after the file under way; a second Ctrl+C ends the program at once). With --check: 0\n"
    "without findings, 1 with findings or when a block list file cannot be read.\n";

// Whether `row` belongs on the synopsis of a run. An option that takes nothing else gets its own
// synopsis line; --help and --version, which take anything, are not shown there.
bool InRunSynopsis(const OptionRow& row) {
  if (!std::holds_alternative<Mode>(row.Effect)) return true;
  const ModeRule* rule = RuleOf(row);
  // A mode without a rule is left out, and one whose rule names an operand gets its line in the
  // second loop of MakeUsageLine.
  return rule != nullptr && rule->OnlyOperand.empty();
}

std::string WithValue(const OptionRow& row) {
  std::string text(row.Name);
  if (const std::string_view value = ValueNameOf(row); !value.empty()) {
    text += ' ';
    text += value;
  }
  return text;
}

std::string MakeUsageLine() {
  std::string text = std::string(kUsage) + std::string(kProgram);
  // "Usage: " is 7 characters and the program's name 11, so continuation lines start with 18
  // blanks and their items line up with those of the first line.
  const std::string indent(text.size(), ' ');
  std::size_t lineStart = 0;
  const auto add = [&](const std::string& item) {
    // The 1 is the blank before the item. On a line of 70 characters an item of 21 still fits (70
    // + 1 + 21 = 92), while one of 22 starts a new line. Items are never split, so "[NAME VALUE]"
    // stays together.
    if (text.size() - lineStart + 1 + item.size() > kUsageWidth) {
      text += '\n';
      lineStart = text.size();
      text += indent;
    }
    text += ' ';
    text += item;
  };
  for (const OptionRow& row : OptionRows()) {
    if (InRunSynopsis(row)) add("[" + WithValue(row) + "]");
  }
  add("[WORKSPACE]");
  text += '\n';
  for (const ModeRule& rule : ModeRules()) {
    if (rule.OnlyOperand.empty()) continue;
    // These lines are not wrapped, however many options the mode takes.
    text += std::string(kUsage.size(), ' ') + std::string(kProgram) + ' ' +
            std::string(RowOf(rule.Limited).Name);
    for (const OptionRow* taken : OptionsTakenBy(rule)) text += " [" + WithValue(*taken) + "]";
    text += " [" + std::string(rule.OnlyOperand) + "]\n";
  }
  return text;
}

// One entry of the help's option list: the option, then its help lines from kHelpColumn on.
std::string HelpEntry(const OptionRow& row) {
  std::string text = "  " + WithValue(row);
  // Two blanks and the option with its value may take up to 20 characters, which leaves at least
  // one blank before the help. At 21 or more the help starts on the next line, in the same column.
  if (text.size() < kHelpColumn) {
    text.resize(kHelpColumn, ' ');
  } else {
    text += '\n' + std::string(kHelpColumn, ' ');
  }
  for (const char c : row.Help) {
    text += c;
    // Indents the next help line. A line break at the very end of Help would leave a line of
    // blanks, as the entry's own break is added below.
    if (c == '\n') text += std::string(kHelpColumn, ' ');
  }
  return text + '\n';
}

std::string MakeHelpText() {
  // The synopsis already ends in a line break, so the one added here makes a blank line.
  std::string text = UsageLine() + '\n' + std::string(kAboutTheRun) + '\n';
  for (const OptionRow& row : OptionRows()) text += HelpEntry(row);
  return text + '\n' + std::string(kAfterTheOptions);
}

}  // namespace

const std::string& UsageLine() {
  static const std::string text = MakeUsageLine();
  return text;
}

const std::string& HelpText() {
  static const std::string text = MakeHelpText();
  return text;
}

}  // namespace korvane
