/*
 * Checks how ParseArguments turns a command line into RunnerOptions. Parsed flattens the result,
 * or the UsageError, into one line of text, so a whole outcome is compared as a single string. The
 * first test runs a fixed list of command lines through it, covering order, repetition, values and
 * forbidden combinations. The second takes its arguments from OptionRows, so a row added to the
 * table is tried without a new case here. Both see only what Parsed prints: a new option needs its
 * word there too.
 */
#include "runner/options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runner/option_table.h"

namespace korvane {
namespace {

// The parsed options as one line, or "error: <message>".
std::string Parsed(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  try {
    // Only UsageError becomes text. Any other exception leaves Parsed and fails the test that
    // called it.
    options = ParseArguments(arguments);
  } catch (const UsageError& error) {
    return std::string("error: ") + error.what();
  }
  // Words are added in a fixed order, whatever the order of the arguments: "ws --json --dry-run"
  // gives "json ws=ws dry-run". Each word brings its own leading space.
  std::string text;
  // Run adds no word, so an empty command line gives an empty string. There is no default: a mode
  // not listed here would also add nothing and look like a plain run.
  switch (options.Mode) {
    case Mode::Run:
      break;
    case Mode::Json:
      text += " json";
      break;
    case Mode::Check:
      text += " check";
      break;
    case Mode::Init:
      text += " init";
      break;
    case Mode::Version:
      text += " version";
      break;
    case Mode::Help:
      text += " help";
      break;
  }
  if (options.Language) text += " lang=" + *options.Language;
  // Three outcomes are kept apart: no word when the option was not given, otherwise on or off.
  if (options.Details) text += *options.Details ? " details=on" : " details=off";
  if (options.Workspace) text += " ws=" + *options.Workspace;
  if (options.DryRun) text += " dry-run";
  if (options.Diff) text += " diff";
  if (options.Explain) text += " explain";
  if (options.Quiet) text += " quiet";
  if (options.Recursive) text += " recursive";
  // Globs come out in the order they are stored, which lets a case check that repeats keep their
  // order. All includes precede all excludes, however they were mixed on the command line.
  for (const std::string& glob : options.Include) text += " include=" + glob;
  for (const std::string& glob : options.Exclude) text += " exclude=" + glob;
  if (options.KeepLineEndings) text += " keep-line-endings";
  if (options.Utf16) text += " utf16";
  if (options.EveryOccurrence) text += " all";
  // Drops the leading space of the first word. The empty text is returned as it is, because
  // substr(1) on an empty string throws std::out_of_range.
  return text.empty() ? text : text.substr(1);
}

// What depends on several arguments together is checked here: which of two values wins, what an
// option takes as its value, which pairs are refused, and which refusal is told first.
TEST(ParseArguments, ReadsTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string parsed;
  };
  // An option that needs a value takes the next argument whatever it looks like, so "--exclude
  // --x" excludes "--x" and "--lang --details" complains about the value "--details". In the
  // joined form the value starts after the first "=", so "--include=a=b" gives "a=b". When --lang
  // is repeated the last one counts, and its value is stored in capitals.
  const Case cases[] = {
      {{}, ""},
      {{"ws"}, "ws=ws"},
      {{"--lang", "RU", "--details", "off", "ws"}, "lang=RU details=off ws=ws"},
      {{"ws", "--details=on", "--lang=ru"}, "lang=RU details=on ws=ws"},
      {{"--lang", "RU", "--lang", "En"}, "lang=EN"},
      {{"--", "--lang"}, "ws=--lang"},
      {{"-"}, "ws=-"},
      {{"--help"}, "help"},
      {{"-h", "ws"}, "help ws=ws"},
      {{"ws", "-?"}, "help ws=ws"},
      {{"--", "-?"}, "ws=-?"},
      // Help on Windows, where the system's own commands take it so; a path elsewhere.
      {{"/?"}, "ws=/?"},
      {{"--version"}, "version"},
      {{"--dry-run", "--diff", "--explain", "ws"}, "ws=ws dry-run diff explain"},
      {{"ws", "--json", "--dry-run"}, "json ws=ws dry-run"},
      {{"--check", "--lang", "RU", "ws"}, "check lang=RU ws=ws"},
      {{"--init"}, "init"},
      {{"--quiet", "--json", "ws"}, "json ws=ws quiet"},
      {{"--recursive", "--keep-line-endings", "ws"}, "ws=ws recursive keep-line-endings"},
      {{"--utf16", "--json", "ws"}, "json ws=ws utf16"},
      {{"--all", "--json", "ws"}, "json ws=ws all"},
      // Globs repeat, keep their order and may look like options or hold "=".
      {{"--include", "*.txt", "--exclude=old", "--include=a=b", "--exclude", "--x"},
       "include=*.txt include=a=b exclude=old exclude=--x"},
      {{"--include=*.md", "--check"}, "check include=*.md"},
      {{"dir", "--init"}, "init ws=dir"},
      // Trailing separators go, but the root stays the root.
      {{"ws/"}, "ws=ws"},
      {{"/srv/ws//"}, "ws=/srv/ws"},
      {{"/"}, "ws=/"},
      {{"///"}, "ws=/"},
      // Bad usage.
      {{"--bogus"}, "error: unknown option '--bogus'"},
      {{"-x"}, "error: unknown option '-x'"},
      {{"--help=yes"}, "error: unknown option '--help=yes'"},
      {{"--lang"}, "error: --lang needs a value"},
      // Only the two languages the report speaks; a typo must not silently print no report.
      {{"--lang", "de"}, "error: --lang takes EN or RU, not 'de'"},
      {{"--lang", ""}, "error: --lang takes EN or RU, not ''"},
      {{"--lang", "--details"}, "error: --lang takes EN or RU, not '--details'"},
      {{"--lang=RU "}, "error: --lang takes EN or RU, not 'RU '"},
      {{"--init", "--dry-run"}, "error: --init takes no other option than --lang and DIR"},
      {{"--lang", "ru", "--init"}, "init lang=RU"},
      {{"ws", "--details"}, "error: --details needs a value"},
      {{"--include"}, "error: --include needs a value"},
      {{"--exclude="}, "error: --exclude takes a GLOB that is not empty"},
      {{"--init", "--recursive"}, "error: --init takes no other option than --lang and DIR"},
      {{"--keep-line-endings", "--init"},
       "error: --init takes no other option than --lang and DIR"},
      {{"--init", "--exclude", "x"}, "error: --init takes no other option than --lang and DIR"},
      {{"--recursive=yes"}, "error: unknown option '--recursive=yes'"},
      {{"--details", "maybe"}, "error: --details takes on or off, not 'maybe'"},
      {{"--details=ON"}, "error: --details takes on or off, not 'ON'"},
      {{"a", "b"}, "error: more than one WORKSPACE: 'b'"},
      {{""}, "error: WORKSPACE is empty"},
      {{"--dry-run=yes"}, "error: unknown option '--dry-run=yes'"},
      {{"--check", "--dry-run"}, "error: --check cannot be combined with --dry-run"},
      {{"--diff", "--check"}, "error: --check cannot be combined with --diff"},
      {{"--check", "--explain"}, "error: --check cannot be combined with --explain"},
      {{"--check", "--quiet"}, "error: --check cannot be combined with --quiet"},
      {{"--check", "--all"}, "error: --check cannot be combined with --all"},
      {{"--init", "--quiet"}, "error: --init takes no other option than --lang and DIR"},
      {{"--json", "--check"}, "error: --check cannot be combined with --json"},
      {{"--check", "--utf16"}, "error: --check cannot be combined with --utf16"},
      {{"--init", "--utf16"}, "error: --init takes no other option than --lang and DIR"},
      {{"--json", "--diff"}, "error: --json cannot be combined with --diff"},
      {{"--explain", "--json"}, "error: --json cannot be combined with --explain"},
      // --help and --version take any option, --help first; the checks hold all the same.
      {{"--version", "--help"}, "help"},
      {{"--check", "--version", "ws"}, "version ws=ws"},
      {{"--help", "--check", "--diff"}, "error: --check cannot be combined with --diff"},
      {{"-h", "--init", "--lang", "EN"}, "help lang=EN"},
      {{"-h", "--init", "--details", "on"},
       "error: --init takes no other option than --lang and DIR"},
      // Of two broken rules --check's is told first, then --init's, then --json's.
      {{"--check", "--init"}, "error: --init takes no other option than --lang and DIR"},
      {{"--init", "--check", "--dry-run"}, "error: --check cannot be combined with --dry-run"},
      {{"--json", "--init", "--diff"}, "error: --init takes no other option than --lang and DIR"},
      {{"--check", "--json", "--explain"}, "error: --check cannot be combined with --explain"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The quotes keep an empty argument or one with a trailing space visible in a failure message,
    // as in '--lang' ''.
    for (const std::string& argument : c.arguments) shown += " '" + argument + "'";
    SCOPED_TRACE("arguments:" + shown);
    EXPECT_EQ(Parsed(c.arguments), c.parsed);
  }
}

// A row's spelling alone, with a value when it takes one, must reach that row and no other: two
// rows spelled alike or setting the same member would parse to the same.
TEST(ParseArguments, ReachesEveryRowOfTheTable) {
  // Maps the text a spelling parsed to onto the name of the row that first gave it.
  std::map<std::string, std::string> rowByResult;
  for (const OptionRow& row : OptionRows()) {
    // An alias must pass the same checks as the name. Rows without an alias leave it empty, and an
    // empty argument would be read as a workspace.
    for (const std::string_view spelling : {row.Name, row.Alias}) {
      if (spelling.empty()) continue;
      std::string argument(spelling);
      const std::string_view value = ValueNameOf(row);
      // Takes the first alternative of a value name, so one of the form "a|b" gives "a". Without a
      // "|" find returns npos and the whole name serves as the value. Either way the option must
      // accept that text, or the error check below fails.
      if (!value.empty()) argument += "=" + std::string(value.substr(0, value.find('|')));
      SCOPED_TRACE(argument);
      // The option stands alone, so no rule against combining options can get in the way.
      const std::string parsed = Parsed({argument});
      // An empty result means the option left no trace in Parsed, either because it set nothing or
      // because Parsed has no word for what it set.
      EXPECT_NE(parsed, "");
      // Searching backwards from position 0 can match only at the very start, so this asks whether
      // the text begins with "error: ".
      EXPECT_NE(parsed.rfind("error: ", 0), 0u) << parsed;
      // emplace leaves an existing entry alone, so on a repeat seen points to the row that came
      // first and its name can be shown.
      const auto [seen, isNew] = rowByResult.emplace(parsed, std::string(row.Name));
      // A repeated result is fine within one row, where name and alias should agree. From two
      // different rows it means they cannot be told apart.
      EXPECT_TRUE(isNew || seen->second == row.Name) << "same as " << seen->second;
    }
  }
}

}  // namespace
}  // namespace korvane
