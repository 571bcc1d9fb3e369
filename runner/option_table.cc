/*
 * Holds the command line's options as a constant table, together with the rules of the modes that
 * restrict what may be given beside them. Small lookups go from a mode to its row, from a row to
 * its rule, and from a rule to the options it allows. Callers get views, references or pointers
 * into the tables, never copies, so a row's address also tells its position. What kind of option a
 * row describes follows from the type held in its effect, not from a separate field.
 */
#include "runner/option_table.h"

#include <algorithm>

namespace korvane {
namespace {

// For options that no mode rejects: --help and --version pass the combination check beside
// --check, --init or --json.
constexpr ModeSet kEveryMode =
    ModesOf({Mode::Run, Mode::Json, Mode::Check, Mode::Init, Mode::Version, Mode::Help});
// A check takes what chooses the files a run would take and the language of its findings; it also
// lets through --details and --keep-line-endings, which it has no use for.
constexpr ModeSet kRunJsonCheck = ModesOf({Mode::Run, Mode::Json, Mode::Check});
// For options that change what a run does or reports but mean nothing to a check, so --check
// --dry-run is an error while --json --dry-run is not.
constexpr ModeSet kRunJson = ModesOf({Mode::Run, Mode::Json});
// For options that add text after or within the plain report. Leaving out Mode::Json is what makes
// --json --diff an error.
constexpr ModeSet kRunOnly = ModesOf({Mode::Run});

// The help speaks of what the user's shell does with quotes and of the spellings of help that
// programs take on its system. Macros, so that the texts join the literals of the rows.
#ifdef _WIN32
#define KORVANE_QUOTE_GLOB                                          \
  "Quote GLOB with double quotes, as in --include \"*.ini\"; cmd\n" \
  "passes single quotes on as part of it"
// Has to agree with what the parser accepts: -h is the alias in the row of --help, while -? and /?
// are recognised in options.cc, the latter only where the path separator is a backslash.
#define KORVANE_HELP_SPELLINGS "-h, -? or /?"
#else
// Ends without a line break because it closes the help text of --exclude, and no other help text
// in the table ends with one. The lines are broken by hand to the width of the rows around it.
#define KORVANE_QUOTE_GLOB                                             \
  "Quote GLOB so that the shell does not expand it, as in --include\n" \
  "'*.ini'"
// Leaves out /?, which is an ordinary path on these systems.
#define KORVANE_HELP_SPELLINGS "-h or -?"
#endif

// One row per option: name, alias, effect, the modes it may be given in, and help text. The parser
// tracks given options by their position here, so rows may be moved or added as long as lookups
// keep returning rows of this array and not copies. A row that chooses a mode has to list that
// mode. The modes column alone decides which combinations pass: --lang also names Mode::Init,
// which is why --init accepts it and why the error for --init mentions it.
constexpr OptionRow kRows[] = {
    {"--lang", "", &RunnerOptions::Language, kRunJsonCheck | ModesOf({Mode::Init}),
     "language of the report, in any letter case (default: from\n"
     "Settings.txt, else EN; a language there other than EN and RU shows\n"
     "only the numbered file lines)"},
    {"--details", "", &RunnerOptions::Details, kRunJsonCheck,
     "list the fully, partially and not updated files after the totals\n"
     "(default: from Settings.txt, else on)"},
    {"--dry-run", "", &RunnerOptions::DryRun, kRunJson,
     "run and report as usual, but neither empty nor write Output; the\n"
     "totals count the files that would be written"},
    {"--diff", "", &RunnerOptions::Diff, kRunOnly,
     "after the report, a unified diff (3 lines of context) of every file\n"
     "written or, with --dry-run, that would be written: a patch that keeps\n"
     "every byte of its lines, so that 'patch -p1 --binary' run in a copy of\n"
     "Input (or 'git apply -p1' there) makes the copy equal to Output; only\n"
     "on a terminal is it shown for reading instead, without CR bytes and\n"
     "with line ends as <CR><LF>, <LF> or <CR> where the two sides differ"},
    {"--explain", "", &RunnerOptions::Explain, kRunOnly,
     "under every block not found in a file, a hint why: the file's\n"
     "encoding (UTF-16, a UTF-8 byte-order mark, UTF-8 against another\n"
     "encoding), near matches that differ in trailing blanks, letter case\n"
     "or tabs against spaces, else the longest run of the block's first\n"
     "lines found in the file; under every block found, where it occurs\n"
     "again later in the file (only the first occurrence is replaced), or\n"
     "with --all how many occurrences were replaced; after the report,\n"
     "per block, the number of files it was found in"},
    {"--json", "", Mode::Json, ModesOf({Mode::Json}),
     "print one JSON document instead of the report, with the warnings as\n"
     "its \"warnings\" member (in English); a name or id that is not valid\n"
     "UTF-8 shows each bad byte as U+FFFD and gets a companion member\n"
     "(name_hex, id_hex, error_hex, file_hex, text_hex) with all its bytes\n"
     "in hex"},
    {"--quiet", "", &RunnerOptions::Quiet, kRunJson,
     "no warnings and no line about the files written; errors still show"},
    {"--check", "", Mode::Check, ModesOf({Mode::Check}),
     "do not run: check both block list files, the start (1 MiB) of every\n"
     "file in Input for a UTF-8 byte-order mark, UTF-16 or UTF-32, NUL bytes\n"
     "and UTF-8 against another encoding than the blocks', and Input for\n"
     "entries a run stops at; print one line per finding (file:line: what),\n"
     "style findings too, in the report's language; Output is not touched.\n"
     "With --recursive, --include, --exclude: the files a run would take"},
    {"--recursive", "", &RunnerOptions::Recursive, kRunJsonCheck,
     "walk every subfolder of Input too: each file is written to the same\n"
     "path under Output (folders made as needed) and named in the report\n"
     "by that path, e.g. 'docs/a.txt' ('docs\\a.txt' on Windows). Files are\n"
     "numbered in walk order: a folder's entries in the file system's\n"
     "order, with a subfolder's files right where the subfolder stands.\n"
     "Emptying Output empties its subfolders too and then removes those\n"
     "left empty. A link to a folder is never followed: the run stops at\n"
     "it as at any file it cannot read. Subfolders that are not excluded\n"
     "are walked whatever --include says"},
    {"--include", "", &RunnerOptions::Include, kRunJsonCheck,
     "take only files that match GLOB (may be given again: any one will do)"},
    {"--exclude", "", &RunnerOptions::Exclude, kRunJsonCheck,
     "leave out files and subfolders that match GLOB (may be given again);\n"
     "what is left out is neither read nor reported nor counted.\n"
     "GLOB matches the name, or, when it holds a '/', the path relative to\n"
     "Input; '*' matches any run of characters, '?' one, '[a-z]' one of a\n"
     "set ('[!a-z]' one outside it), none of them a '/'. Without --recursive\n"
     "the globs choose among Input's own entries, subfolders included.\n"
     KORVANE_QUOTE_GLOB},
    {"--keep-line-endings", "", &RunnerOptions::KeepLineEndings, kRunJsonCheck,
     "every line an output file keeps ends as it did in the input (CR LF,\n"
     "LF, CR, or nothing at the end of the file), and every line put in ends\n"
     "with the break the file uses most (CR LF when it has none or two kinds\n"
     "tie); without it every line of an output file ends with CR LF"},
    {"--utf16", "", &RunnerOptions::Utf16, kRunJson,
     "read every file of Input and both block list files that starts with\n"
     "a UTF-16 byte-order mark (FF FE or FE FF) as text: blocks match its\n"
     "lines, and its output file is written in the same UTF-16, mark first.\n"
     "A file that is not valid UTF-16 (a lone surrogate, an odd number of\n"
     "bytes) stays bytes, as do UTF-32 and UTF-16 without a mark, each with\n"
     "a warning (with --json, in that file's \"warnings\" member). --diff\n"
     "shows the lines of a file read as text in UTF-8"},
    {"--all", "", &RunnerOptions::EveryOccurrence, kRunJson,
     "replace every occurrence of each block, not only the first: those that\n"
     "do not overlap, from the top of the file down; only the input's lines\n"
     "are searched, so a block's new text is never matched again. The\n"
     "report is the same; --json gives each block's \"occurrences\" and\n"
     "--explain a line with the count under every block found"},
    {"--init", "", Mode::Init, ModesOf({Mode::Init}),
     "do not run: lay out a workspace in DIR (default: the folder that\n"
     "holds korvane-run): Input, Output, and Replacement with both block\n"
     "list files holding a commented example; nothing that exists is\n"
     "overwritten or emptied"},
    {"--help", "-h", Mode::Help, kEveryMode,
     "show this text and exit (also " KORVANE_HELP_SPELLINGS ")"},
    {"--version", "", Mode::Version, kEveryMode, "show the version and exit"},
};

// In the order they are checked: "--init --check --diff" is told as --check's error.
constexpr ModeRule kRules[] = {
    {Mode::Check, ""},
    {Mode::Init, "DIR"},
    {Mode::Json, ""},
};

}  // namespace

// The span refers to a constant with static lifetime, so pointers to its rows stay valid for the
// whole program. The parser subtracts the start of this span from a row's address to get the row's
// index.
std::span<const OptionRow> OptionRows() { return kRows; }

// The order is part of the result, since the caller throws at the first broken rule it meets.
std::span<const ModeRule> ModeRules() { return kRules; }

// For --init this gives just --lang. The pointers refer to the table's own rows.
std::vector<const OptionRow*> OptionsTakenBy(const ModeRule& rule) {
  std::vector<const OptionRow*> taken;
  for (const OptionRow& row : kRows) {
    // Options that choose a mode are skipped, though --help and --version would pass the test on
    // modes and --init names its own mode. Without this, the error would list them as options that
    // go with --init.
    if (!std::holds_alternative<Mode>(row.Effect) && Contains(row.Modes, rule.Limited)) {
      taken.push_back(&row);
    }
  }
  return taken;
}

// Searches for the row whose effect is exactly this mode. The result is dereferenced without a
// test for the end, so the mode must have a row: Mode::Run has none and must not be passed, and a
// new mode needs its row before it gets a rule.
const OptionRow& RowOf(Mode mode) {
  return *std::find_if(std::begin(kRows), std::end(kRows), [mode](const OptionRow& row) {
    // Null for a row that sets a flag or takes a value, so such rows never match.
    const Mode* chosen = std::get_if<Mode>(&row.Effect);
    return chosen != nullptr && *chosen == mode;
  });
}

// Goes from the row to its mode and from there to the rule. --init gives the rule with the operand
// DIR, --diff gives null as it chooses no mode, and --help gives null as its mode has no rule.
const ModeRule* RuleOf(const OptionRow& row) {
  const Mode* chosen = std::get_if<Mode>(&row.Effect);
  if (chosen == nullptr) return nullptr;
  const auto rule = std::find_if(std::begin(kRules), std::end(kRules),
                                 [chosen](const ModeRule& r) { return r.Limited == *chosen; });
  // The end of the array is not a rule, so it has to be turned into null before it gets out.
  return rule == std::end(kRules) ? nullptr : rule;
}

// The parser also uses this to tell the two kinds of options apart: an empty result means a flag
// or a mode, anything else means that a value must follow. A new value type in OptionEffect
// therefore needs a case here, or its options would be handled as flags and fail there when the
// effect is read as a plain bool.
std::string_view ValueNameOf(const OptionRow& row) {
  if (std::holds_alternative<std::optional<LanguageCode> RunnerOptions::*>(row.Effect)) {
    return "EN|RU";
  }
  // An optional<bool> member takes on or off, and stays unset when the option is not given. A
  // plain bool member is a flag and falls through to the empty string.
  if (std::holds_alternative<std::optional<bool> RunnerOptions::*>(row.Effect)) return "on|off";
  if (std::holds_alternative<std::vector<std::string> RunnerOptions::*>(row.Effect)) return "GLOB";
  return "";
}

}  // namespace korvane
