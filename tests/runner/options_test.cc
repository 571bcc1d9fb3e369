#include "runner/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The parsed options as one line, or "error: <message>".
std::string Parsed(const std::vector<std::string>& arguments) {
  RunnerOptions options;
  try {
    options = ParseArguments(arguments);
  } catch (const UsageError& error) {
    return std::string("error: ") + error.what();
  }
  std::string text;
  if (options.Language) text += " lang=" + *options.Language;
  if (options.Details) text += *options.Details ? " details=on" : " details=off";
  if (options.Workspace) text += " ws=" + *options.Workspace;
  if (options.Help) text += " help";
  if (options.Version) text += " version";
  if (options.DryRun) text += " dry-run";
  if (options.Diff) text += " diff";
  if (options.Explain) text += " explain";
  if (options.Json) text += " json";
  if (options.Check) text += " check";
  if (options.Init) text += " init";
  if (options.Quiet) text += " quiet";
  if (options.Recursive) text += " recursive";
  for (const std::string& glob : options.Include) text += " include=" + glob;
  for (const std::string& glob : options.Exclude) text += " exclude=" + glob;
  if (options.KeepLineEndings) text += " keep-line-endings";
  return text.empty() ? text : text.substr(1);
}

TEST(ParseArguments, ReadsTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string parsed;
  };
  const Case cases[] = {
      {{}, ""},
      {{"ws"}, "ws=ws"},
      {{"--lang", "RU", "--details", "off", "ws"}, "lang=RU details=off ws=ws"},
      {{"ws", "--details=on", "--lang=ru"}, "lang=RU details=on ws=ws"},
      {{"--lang", "RU", "--lang", "En"}, "lang=EN"},
      {{"--", "--lang"}, "ws=--lang"},
      {{"-"}, "ws=-"},
      {{"--help"}, "help"},
      {{"-h", "ws"}, "ws=ws help"},
      {{"--version"}, "version"},
      {{"--dry-run", "--diff", "--explain", "ws"}, "ws=ws dry-run diff explain"},
      {{"ws", "--json", "--dry-run"}, "ws=ws dry-run json"},
      {{"--check", "--lang", "RU", "ws"}, "lang=RU ws=ws check"},
      {{"--init"}, "init"},
      {{"--quiet", "--json", "ws"}, "ws=ws json quiet"},
      {{"--recursive", "--keep-line-endings", "ws"}, "ws=ws recursive keep-line-endings"},
      // Globs repeat, keep their order and may look like options or hold "=".
      {{"--include", "*.txt", "--exclude=old", "--include=a=b", "--exclude", "--x"},
       "include=*.txt include=a=b exclude=old exclude=--x"},
      {{"--include=*.md", "--check"}, "check include=*.md"},
      {{"dir", "--init"}, "ws=dir init"},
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
      {{"--init", "--dry-run"}, "error: --init takes no other option than DIR"},
      {{"--lang", "EN", "--init"}, "error: --init takes no other option than DIR"},
      {{"ws", "--details"}, "error: --details needs a value"},
      {{"--include"}, "error: --include needs a value"},
      {{"--exclude="}, "error: --exclude takes a GLOB that is not empty"},
      {{"--init", "--recursive"}, "error: --init takes no other option than DIR"},
      {{"--keep-line-endings", "--init"}, "error: --init takes no other option than DIR"},
      {{"--init", "--exclude", "x"}, "error: --init takes no other option than DIR"},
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
      {{"--init", "--quiet"}, "error: --init takes no other option than DIR"},
      {{"--json", "--check"}, "error: --check cannot be combined with --json"},
      {{"--json", "--diff"}, "error: --json cannot be combined with --diff"},
      {{"--explain", "--json"}, "error: --json cannot be combined with --explain"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " '" + argument + "'";
    SCOPED_TRACE("arguments:" + shown);
    EXPECT_EQ(Parsed(c.arguments), c.parsed);
  }
}

}  // namespace
}  // namespace korvane
