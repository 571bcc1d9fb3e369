#include "runner/console_text.h"

#include "report/byte_text.h"
#include "report/utf8.h"

namespace korvane {

std::u16string ConsoleText(std::string_view bytes, const LegacyDecoder& decodeLegacy) {
  std::u16string text;
  text.reserve(bytes.size());
  std::size_t utf8Start = 0;  // start of the UTF-8 stretch not yet appended
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Utf8Character character = DecodeUtf8(bytes.substr(at));
    if (character.Valid) {
      at += static_cast<std::size_t>(character.Length);
      continue;
    }
    // A stretch that is all well-formed UTF-8 reads the same in the pane's rule.
    AppendBytesAsUtf16(bytes.substr(utf8Start, at - utf8Start), text);
    const std::size_t legacyStart = at;
    for (++at; at < bytes.size(); ++at) {
      const Utf8Character next = DecodeUtf8(bytes.substr(at));
      if (next.Valid && next.Code >= 0x80) break;
    }
    decodeLegacy(bytes.substr(legacyStart, at - legacyStart), text);
    utf8Start = at;
  }
  AppendBytesAsUtf16(bytes.substr(utf8Start), text);
  return text;
}

}  // namespace korvane
