/*
 * Decodes UTF-8 strictly, with DecodeUtf8 as the one judge of what is well-formed; the validity
 * check and the repairing copy step through the input by the Length it returns. That is 1 even for
 * a bad byte, so both loops keep moving and end.
 */
#include "report/utf8.h"

#include <cstddef>

namespace korvane {

int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Utf8Character DecodeUtf8(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  const int length = Utf8SequenceLength(lead);
  if (length == 1) return {lead, 1, true};
  const Utf8Character stray{lead, 1, false};
  if (length == 0) return stray;
  // Keeps the lead's payload bits: five, four or three for lengths 2, 3 and 4. E2 82 AC starts as
  // 0x2, then becomes 0x82 and 0x20AC.
  char32_t code = lead & (0x7F >> length);
  // The second byte's range is narrower after some leads: that is where overlong forms (E0, F0),
  // surrogates (ED) and values past U+10FFFF (F4) would start.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  // The size test comes first, so the second byte is read only when it exists.
  if (bytes.size() < static_cast<std::size_t>(length) || at(1) < low || at(1) > high) return stray;
  for (int i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return stray;
    code = (code << 6) | (at(i) & 0x3F);
  }
  return {code, length, true};
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const Utf8Character character = DecodeUtf8(bytes);
    if (!character.Valid) return false;
    bytes.remove_prefix(static_cast<std::size_t>(character.Length));
  }
  return true;
}

std::string ValidUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const Utf8Character character = DecodeUtf8(bytes);
    const auto length = static_cast<std::size_t>(character.Length);
    if (character.Valid) {
      text += bytes.substr(0, length);
    } else {
      // One mark per bad byte: a lone E2 82 gives two, six bytes in all, so the text can outgrow
      // the reserved size.
      text += "\xEF\xBF\xBD";
    }
    bytes.remove_prefix(length);
  }
  return text;
}

}  // namespace korvane
