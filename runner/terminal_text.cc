#include "runner/terminal_text.h"

#include <cstdio>

#include "report/utf8.h"
#include "runner/unicode_ranges.h"

namespace korvane {
namespace {

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Whether the character is written as an escape rather than as itself. A stray byte from 0x80 to
// 0x9F is a C1 control to a terminal that takes 8-bit codes; the other stray bytes are letters of
// an 8-bit code page (Windows-1251 names on a Windows console) and go as they are.
bool NeedsEscape(const Utf8Character& c) {
  if (!c.Valid) return IsControl(c.Code);
  return IsControl(c.Code) || IsInvisibleFormat(c.Code);
}

void AppendEscape(std::string& out, const Utf8Character& c) {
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
  if (rest[0] == '\\' || NeedsEscape(DecodeUtf8(rest))) return true;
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

int ColumnsOf(const Utf8Character& c) {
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
    const Utf8Character c = DecodeUtf8(bytes.substr(at));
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
    const Utf8Character c = DecodeUtf8(text);
    columns += ColumnsOf(c);
    text.remove_prefix(static_cast<std::size_t>(c.Length));
  }
  return columns;
}

std::string_view FirstTerminalColumns(std::string_view text, int columns) {
  std::size_t end = 0;
  int used = 0;
  while (end < text.size()) {
    const Utf8Character c = DecodeUtf8(text.substr(end));
    const int width = ColumnsOf(c);
    if (used + width > columns) break;
    used += width;
    end += static_cast<std::size_t>(c.Length);
  }
  return text.substr(0, end);
}

}  // namespace korvane
