#include "report/box_text.h"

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

// The bytes of `line` that go on the first row of the box: all of it when it has at most
// kBoxLineCharacters characters.
std::size_t FirstRow(std::string_view line) {
  std::size_t end = 0;
  std::size_t afterBlank = 0;
  for (int characters = 0; end < line.size(); ++characters) {
    if (characters == kBoxLineCharacters) return afterBlank > 0 ? afterBlank : end;
    if (line[end] == ' ') afterBlank = end + 1;
    end += CharacterLength(line, end);
  }
  return end;
}

}  // namespace

std::string BoxText(std::string_view message) {
  std::string text;
  int rows = 0;
  std::size_t at = 0;
  while (rows < kBoxLines) {
    const std::size_t lineEnd = std::min(message.find('\n', at), message.size());
    const std::size_t rowEnd = at + FirstRow(message.substr(at, lineEnd - at));
    if (rows > 0) text += '\n';
    text.append(message.substr(at, rowEnd - at));
    ++rows;
    at = rowEnd == lineEnd && lineEnd < message.size() ? lineEnd + 1 : rowEnd;
    if (rowEnd == message.size()) return text;
  }
  text += kEllipsis;
  return text;
}

}  // namespace korvane
