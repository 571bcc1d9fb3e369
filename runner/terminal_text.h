// Text as korvane-run shows it on a terminal, where file names, block ids and messages could
// otherwise move the cursor, recolour or retitle the terminal, or reorder a line.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// `bytes` with everything a terminal would act on or hide written out as an escape, so that
// what shows is unambiguous: every C0 control (tab included) and DEL as \x followed by two hex
// digits ("\x1b"), a byte from 0x80 to 0x9F that is not part of well-formed UTF-8 the same way
// ("\x9b"; other such bytes, as in Windows-1251 names, stay as they are), C1 controls written
// in UTF-8 and invisible format characters (IsInvisibleFormat) as \u with four hex digits
// ("\u202e", "\u0085"), or \U with eight beyond U+FFFF ("\U000e0041"). A reader takes "\\" for
// one backslash and a backslash before anything but those escapes for itself, so a backslash is
// doubled only where what follows it would read as an escape (another backslash, an escape, or
// "x", "u" or "U" with two, four or eight hex digits): "a\x1b" becomes "a\\x1b", while
// "C:\Users\x" stays. Everything else, UTF-8 text included, is kept as it is.
std::string VisibleText(std::string_view bytes);

// The columns that `text` takes on a terminal: a character of a wide script takes 2, a
// combining mark 0, every other character 1, and so does each byte that is not well-formed
// UTF-8. Meant for text that has been through VisibleText.
int TerminalColumns(std::string_view text);

// The longest start of `text` that takes at most `columns` columns and ends between characters.
// A combining mark stays with the character before it.
std::string_view FirstTerminalColumns(std::string_view text, int columns);

}  // namespace korvane
