/*
 * Parses the command line into a set of options, or throws a usage error. Arguments are taken from
 * left to right: each is a call for help, the workspace, the end of the options, a flag, or an
 * option with a value, and the option table decides between the last two. Every option met is also
 * marked by its row's position. Only when all arguments are read are the marks checked against the
 * rules of the modes, so the order of options does not matter to that check.
 */
#include "runner/options.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <variant>

#include "engine/folder.h"
#include "engine/platform.h"
#include "runner/option_table.h"

namespace korvane {
namespace {

// Takes any letter case, so "ru" gives RU, while the error shows the value as it was typed.
LanguageCode ParseLanguage(std::string_view name, const std::string& value) {
  std::string code = value;
  for (char& c : code) {
    // Plain ASCII arithmetic, which does not depend on the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (code == "EN" || code == "RU") return code;
  throw UsageError(std::string(name) + " takes EN or RU, not '" + value + "'");
}

// Unlike the language, these words must be in lower case: "On" is an error.
bool ParseOnOff(std::string_view name, const std::string& value) {
  if (value == "on") return true;
  if (value == "off") return false;
  throw UsageError(std::string(name) + " takes on or off, not '" + value + "'");
}

// The row spelled `name`, or null.
const OptionRow* FindRow(std::string_view name) {
  const std::span<const OptionRow> rows = OptionRows();
  const auto row = std::find_if(rows.begin(), rows.end(), [name](const OptionRow& r) {
    // An empty alias stands for none, so it is ruled out before comparing.
    return r.Name == name || (!r.Alias.empty() && r.Alias == name);
  });
  return row == rows.end() ? nullptr : &*row;
}

// Gives `row`'s option without a value: chooses its mode or sets its flag. The later of two modes
// in Mode's order wins; rules of ModeRules() reject every pair but those with --help or --version.
void GiveFlag(const OptionRow& row, RunnerOptions& options) {
  if (const Mode* mode = std::get_if<Mode>(&row.Effect)) {
    options.Mode = std::max(options.Mode, *mode);
  } else {
    // std::get throws when the row holds another type, so callers pass only rows for which
    // ValueNameOf is empty.
    options.*std::get<bool RunnerOptions::*>(row.Effect) = true;
  }
}

// When an option is repeated, the last language or on/off value wins, while globs add up.
void GiveValue(const OptionRow& row, const std::string& value, RunnerOptions& options) {
  if (const auto* language =
          std::get_if<std::optional<LanguageCode> RunnerOptions::*>(&row.Effect)) {
    // This is the operator .* applied to *language, the pointer to member that the row holds.
    options.** language = ParseLanguage(row.Name, value);
  } else if (const auto* onOff = std::get_if<std::optional<bool> RunnerOptions::*>(&row.Effect)) {
    options.** onOff = ParseOnOff(row.Name, value);
  } else {
    if (value.empty()) throw UsageError(std::string(row.Name) + " takes a GLOB that is not empty");
    (options.*std::get<std::vector<std::string> RunnerOptions::*>(row.Effect)).push_back(value);
  }
}

// Throws UsageError for the first rule of ModeRules() that the options given break. `given` holds
// one entry per row of OptionRows().
void CheckCombination(const std::vector<bool>& given) {
  const std::span<const OptionRow> rows = OptionRows();
  for (const ModeRule& rule : ModeRules()) {
    const OptionRow& ruleRow = RowOf(rule.Limited);
    // Works as an index because RowOf returns a row of the same array, not a copy.
    if (!given[&ruleRow - rows.data()]) continue;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const OptionRow& row = rows[i];
      if (!given[i] || &row == &ruleRow || Contains(row.Modes, rule.Limited)) continue;
      if (!rule.OnlyOperand.empty()) {
        std::string allowed;
        for (const OptionRow* taken : OptionsTakenBy(rule))
          allowed += std::string(taken->Name) + ", ";
        // Turns the last ", " into " and ": from "--lang, " the message becomes "--init takes no
        // other option than --lang and DIR".
        if (!allowed.empty()) allowed.replace(allowed.size() - 2, 2, " and ");
        throw UsageError(std::string(ruleRow.Name) + " takes no other option than " + allowed +
                         std::string(rule.OnlyOperand));
      }
      const ModeRule* rowRule = RuleOf(row);
      // With --check --init, the rule for --check passes over --init here, and the rule for --init
      // then reports the error.
      if (rowRule != nullptr && !rowRule->OnlyOperand.empty()) continue;
      throw UsageError(std::string(ruleRow.Name) + " cannot be combined with " +
                       std::string(row.Name));
    }
  }
}

// "-?" asks for help as "-h" does; on Windows so does "/?", which the system's own commands take
// for help. Elsewhere "/?" is a path.
bool AsksForHelp(const std::string& argument) {
  return argument == "-?" || (kPathSeparator == '\\' && argument == "/?");
}

}  // namespace

RunnerOptions ParseArguments(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  std::vector<bool> given(OptionRows().size());
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Comes before the test for a dash, because /? has none and would be taken for the workspace.
    if (!optionsEnded && AsksForHelp(argument)) {
      const OptionRow& help = RowOf(Mode::Help);
      GiveFlag(help, options);
      given[&help - OptionRows().data()] = true;
      continue;
    }
    // A lone "-" is too short to be an option and counts as the workspace, as does anything after
    // "--".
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
    // Tried with the whole argument first, so a flag with a value, such as --quiet=x, is not found
    // here and ends as an unknown option below.
    const OptionRow* row = FindRow(argument);
    if (row != nullptr && ValueNameOf(*row).empty()) {
      GiveFlag(*row, options);
      given[row - OptionRows().data()] = true;
      continue;
    }
    // The options with a value, as "--name value" or "--name=value".
    const std::size_t equals = argument.find('=');
    // Without an equals sign, substr takes the whole argument.
    const std::string name = argument.substr(0, equals);
    row = FindRow(name);
    if (row == nullptr || ValueNameOf(*row).empty()) {
      throw UsageError("unknown option '" + argument + "'");
    }
    std::string value;
    if (equals != std::string::npos) {
      // Only the first equals sign splits: --include=a=b gives the glob "a=b".
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Moves the loop past the value. The next argument is taken whatever it looks like, even
      // when it starts with a dash.
      value = arguments[++i];
    } else {
      throw UsageError(name + " needs a value");
    }
    GiveValue(*row, value, options);
    given[row - OptionRows().data()] = true;
  }
  // Runs last, so a bad value or an unknown option is reported before a bad combination.
  CheckCombination(given);
  return options;
}

}  // namespace korvane
