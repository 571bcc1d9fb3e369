// Unified diffs of an input file against its output file, as --diff prints them: patches that
// patch tools apply to the input to get the output byte for byte, or the same hunks made readable
// on a terminal. Lines are compared with their line breaks, so a file whose lines only changed
// their endings differs on every such line.
#pragma once

#include <string>
#include <string_view>

#include "patch/diff_spool.h"

namespace korvane {

// How UnifiedFileDiff shows the lines of its hunks.
enum class DiffView : char {
  // Every line with its exact bytes, CR included, as patch tools read them: applying the diff to
  // the input gives the output byte for byte.
  Patch,
  // For a person at a terminal: no CR byte is printed. A CR that ends a line of the run but not a
  // line of the diff shows as "<CR>"; where the changed lines do not all end the same way, each of
  // them shows its ending as "<CR><LF>" or "<LF>".
  Readable,
};

// `path` as it stands in a diff's file header: as it is, or, when it holds a blank, a control
// byte, a double quote, a backslash or bytes that are not UTF-8, in double quotes with the C
// escapes \a \b \t \n \v \f \r \" \\ and the other control bytes (and, in a path that is not
// UTF-8, every byte from 0x80) as three octal digits, so that patch tools read the name back
// exactly and a name never ends a line.
std::string DiffHeaderPath(std::string_view path);

// The diff of `input` (Input/<name>) against `output` (Output/<name>) as the text to print, every
// line ended by LF:
//   "--- Input/<name>", "+++ Output/<name>" (quoted as DiffHeaderPath says), then hunks
//   "@@ -a,b +c,d @@" (",1" left out, as usual) with 3 lines of context, lines prefixed by " ",
//   "-" or "+" and "\ No newline at end of file" after a line that has no LF.
// Lines end after an LF, as patch tools count them, and are compared byte for byte. A first note
// line says "Only line endings differ in <name>" when the files hold the same lines in the run's
// sense (CR LF, lone CR and lone LF each end a line) but not the same bytes, and identical files
// give just "No difference in <name>"; a note quotes the name when it holds control bytes or is not
// UTF-8. Memory: the diff's text plus what LineChanges needs, about two bytes per line of `output`
// while the lines are compared and a bit per line after.
std::string UnifiedFileDiff(const std::string& name, std::string_view input,
                            std::string_view output, DiffView view = DiffView::Patch);

// The same text added to `spool` as it is made, so that it never stands whole in memory; the spool
// counts `input` and `output` as held in memory meanwhile.
void AppendUnifiedFileDiff(DiffSpool& spool, const std::string& name, std::string_view input,
                           std::string_view output, DiffView view = DiffView::Patch);

}  // namespace korvane
