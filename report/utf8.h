// Reading UTF-8 one character at a time. Report lines, names and ids are bytes that are UTF-8 only
// where they happen to be; every consumer that shows them (the pane, the terminal, --json) needs
// the same answer to "which bytes form a character here", and takes it from this one decoder.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

struct Utf8Character {
  char32_t Code = 0;   // the code point; the byte's value when the character is not Valid
  int Length = 1;      // bytes taken, 1 to 4
  bool Valid = false;  // a well-formed UTF-8 sequence
};

// How many bytes a well-formed sequence that starts with `lead` takes (1 to 4), or 0 for a byte
// that starts none: a continuation byte, C0, C1 or F5 and above.
int Utf8SequenceLength(unsigned char lead);

// The character at the start of `bytes`, which must not be empty: a well-formed UTF-8 sequence,
// or else the first byte alone (Valid false, Length 1). Overlong forms, encoded surrogates,
// values past U+10FFFF, sequences cut short and stray continuation bytes are not well-formed.
Utf8Character DecodeUtf8(std::string_view bytes);

// True when the whole of `bytes` is well-formed UTF-8 by the rule above.
bool IsValidUtf8(std::string_view bytes);

// `bytes` with each byte that does not belong to a well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view bytes);

}  // namespace korvane
