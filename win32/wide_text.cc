/*
 * Converts byte strings to UTF-16 through BytesToUtf16, and UTF-16 back to UTF-8 through
 * WideCharToMultiByte.
 */
#include "win32/wide_text.h"

#include <windows.h>

#include "report/byte_text.h"

namespace korvane {

std::wstring WideText(std::string_view bytes) {
  const std::u16string text = BytesToUtf16(bytes);
  return std::wstring(text.begin(), text.end());
}

std::string Utf8Text(std::wstring_view text) {
  // WideCharToMultiByte treats a length of zero as an error.
  if (text.empty()) return {};
  // This call only measures; with an explicit length no terminator is counted.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace korvane
