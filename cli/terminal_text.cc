#include "cli/terminal_text.h"

#include <cstdio>

#include "cli/unicode_ranges.h"

namespace korvane {
namespace {

// One character of the text: a well-formed UTF-8 sequence (Length 1 to 4) or a stray byte,
// which counts as a character of its own (Valid false, Length 1).
struct Character {
  char32_t Code = 0;
  int Length = 1;
  bool Valid = false;
};

// The character at the start of `text`, which is not empty. Overlong forms, surrogates and
// values past U+10FFFF are not well-formed.
Character CharacterAt(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1, true};
  int length = 0;
  char32_t code = 0;
  unsigned char low = 0x80;  // the range the second byte must fall in
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {lead, 1, false};
  }
  if (text.size() < static_cast<std::size_t>(length) || at(1) < low || at(1) > high) {
    return {lead, 1, false};
  }
  for (int i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return {lead, 1, false};
    code = (code << 6) | (at(i) & 0x3F);
  }
  return {code, length, true};
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Whether the character is written as an escape rather than as itself. A stray byte from 0x80 to
// 0x9F is a C1 control to a terminal that takes 8-bit codes; the other stray bytes are letters of
// an 8-bit code page (Windows-1251 names on a Windows console) and go as they are.
bool NeedsEscape(const Character& c) {
  if (!c.Valid) return IsControl(c.Code);
  return IsControl(c.Code) || IsInvisibleFormat(c.Code);
}

void AppendEscape(std::string& out, const Character& c) {
  char buffer[16];
  if (!c.Valid || c.Code < 0x80) {
    std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c.Code));
  } else if (c.Code <= 0xFFFF) {
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c.Code));
  } else {
    std::snprintf(buffer, sizeof buffer, "\\U%08x", static_cast<unsigned>(c.Code));
  }
  out += buffer;
}

bool IsHexDigits(std::string_view text, std::size_t count) {
  if (text.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// Whether a backslash before `rest` (the text after it, as yet unwritten) would be read as the
// start of an escape: a backslash there as it is or as the start of an escape, or "x" and two
// hex digits, "u" and four, "U" and eight.
bool ReadsAsEscape(std::string_view rest) {
  if (rest.empty()) return false;
  if (rest[0] == '\\' || NeedsEscape(CharacterAt(rest))) return true;
  const std::size_t digits = rest[0] == 'x' ? 2 : rest[0] == 'u' ? 4 : rest[0] == 'U' ? 8 : 0;
  return digits > 0 && IsHexDigits(rest.substr(1), digits);
}

// Printable ASCII without a backslash: the whole of most lines, which stay as they are.
bool IsPlain(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x20 || value >= 0x7F || byte == '\\') return false;
  }
  return true;
}

int ColumnsOf(const Character& c) {
  if (!c.Valid) return 1;
  if (IsZeroWidth(c.Code)) return 0;
  return IsWide(c.Code) ? 2 : 1;
}

}  // namespace

std::string VisibleText(std::string_view bytes) {
  if (IsPlain(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 16);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Character c = CharacterAt(bytes.substr(at));
    if (NeedsEscape(c)) {
      AppendEscape(out, c);
    } else if (c.Code == '\\') {
      out += ReadsAsEscape(bytes.substr(at + 1)) ? "\\\\" : "\\";
    } else {
      out.append(bytes.substr(at, static_cast<std::size_t>(c.Length)));
    }
    at += static_cast<std::size_t>(c.Length);
  }
  return out;
}

int TerminalColumns(std::string_view text) {
  int columns = 0;
  while (!text.empty()) {
    const Character c = CharacterAt(text);
    columns += ColumnsOf(c);
    text.remove_prefix(static_cast<std::size_t>(c.Length));
  }
  return columns;
}

std::string_view FirstTerminalColumns(std::string_view text, int columns) {
  std::size_t end = 0;
  int used = 0;
  while (end < text.size()) {
    const Character c = CharacterAt(text.substr(end));
    const int width = ColumnsOf(c);
    if (used + width > columns) break;
    used += width;
    end += static_cast<std::size_t>(c.Length);
  }
  return text.substr(0, end);
}

}  // namespace korvane
