// The options of korvane-run, one row each: the parser, the usage line, the help's option list and
// the checks of which options go together are all read from these rows.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runner/options.h"

namespace korvane {

// A set of modes, one bit each.
using ModeSet = unsigned;

constexpr ModeSet ModesOf(std::initializer_list<Mode> modes) {
  ModeSet set = 0;
  for (const Mode mode : modes) set |= 1u << static_cast<unsigned>(mode);
  return set;
}

constexpr bool Contains(ModeSet set, Mode mode) { return (set & ModesOf({mode})) != 0; }

// What giving an option does: chooses a mode, sets a flag, or takes a value (the member's type
// says which value: a language, on or off, a GLOB added to a list).
using OptionEffect =
    std::variant<Mode, bool RunnerOptions::*, std::optional<LanguageCode> RunnerOptions::*,
                 std::optional<bool> RunnerOptions::*, std::vector<std::string> RunnerOptions::*>;

struct OptionRow {
  std::string_view Name;   // as the texts show it, e.g. "--lang"
  std::string_view Alias;  // a second spelling the texts do not show ("-h"), or empty
  OptionEffect Effect;
  ModeSet Modes;  // the modes it may be given in; an option that chooses a mode names that one
  // Its lines in the help's option list, as they stand: the text is laid out by hand.
  std::string_view Help;
};

// A mode that limits the options given with it, and how the error says so.
struct ModeRule {
  Mode Limited;
  // Empty: "--check cannot be combined with --diff" for an option the mode does not apply to.
  // Else the mode takes nothing but this operand, "--init takes no other option than DIR"; other
  // rules leave such a mode's option to this one.
  std::string_view OnlyOperand;
};

// Every option, in the order of the usage line and the help.
std::span<const OptionRow> OptionRows();

// The modes that limit their options, in the order they are checked: the first rule broken is the
// error.
std::span<const ModeRule> ModeRules();

// The row whose option chooses `mode`; every mode but a run has one.
const OptionRow& RowOf(Mode mode);

// The rule of the mode that `row` chooses, or null when it chooses none or one without a rule.
const ModeRule* RuleOf(const OptionRow& row);

// The options that only-operand `rule`'s mode takes besides its operand, in the rows' order:
// those that set or take something and apply to that mode (--init takes --lang).
std::vector<const OptionRow*> OptionsTakenBy(const ModeRule& rule);

// The value that `row` takes as the texts show it ("EN|RU", "on|off", "GLOB"), empty for none.
std::string_view ValueNameOf(const OptionRow& row);

}  // namespace korvane
