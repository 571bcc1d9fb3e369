#include "report/utf8.h"

#include <cstddef>

namespace korvane {

Utf8Character DecodeUtf8(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return {lead, 1, true};
  const Utf8Character stray{lead, 1, false};
  int length = 0;
  char32_t code = 0;
  // The second byte's range is narrower after some leads: that is where overlong forms (E0, F0),
  // surrogates (ED) and values past U+10FFFF (F4) would start.
  unsigned char low = 0x80;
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
    return stray;  // a continuation byte, C0, C1 (always overlong) or F5 and above
  }
  if (bytes.size() < static_cast<std::size_t>(length) || at(1) < low || at(1) > high) return stray;
  for (int i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return stray;
    code = (code << 6) | (at(i) & 0x3F);
  }
  return {code, length, true};
}

}  // namespace korvane
