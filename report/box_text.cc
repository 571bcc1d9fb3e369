#include "report/box_text.h"

#include <algorithm>

namespace korvane {
namespace {

constexpr std::string_view kEllipsis = "\xe2\x80\xa6";

// The bytes of the character at `at`: a UTF-8 sequence, or one byte.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 1;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The first `end` bytes of `message`, marked as cut.
std::string CutAt(std::string_view message, std::size_t end) {
  std::string text(message.substr(0, end));
  text += kEllipsis;
  return text;
}

}  // namespace

std::string BoxText(std::string_view message) {
  // Walks the message once, remembering where a cut would fall: after kBoxCharacters - 1
  // characters (leaving room for the ellipsis) or before the break that starts line kBoxLines + 1.
  // Only the first few thousand bytes are ever looked at, whatever the message's size.
  std::size_t cut = message.size();
  std::size_t at = 0;
  int lines = 1;
  for (int characters = 0; at < message.size(); ++characters) {
    if (characters == kBoxCharacters - 1) cut = at;
    if (characters == kBoxCharacters) return CutAt(message, cut);
    if (message[at] == '\n' && ++lines > kBoxLines) {
      return CutAt(message, std::min(cut, at));
    }
    at += CharacterLength(message, at);
  }
  return std::string(message);
}

}  // namespace korvane
