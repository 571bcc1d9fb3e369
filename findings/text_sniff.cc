#include "findings/text_sniff.h"

#include <algorithm>
#include <cstring>

#include "engine/line_scanner.h"
#include "report/utf8.h"

namespace korvane {
namespace {

// How far into a file UTF-16 or UTF-32 without a byte-order mark is looked for.
constexpr std::size_t kWideSample = 4096;

bool IsAsciiText(unsigned char byte) {
  return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7F);
}

bool IsAsciiLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The value of the `width`-byte unit at `at`, little- or big-endian.
std::uint32_t UnitAt(std::string_view bytes, std::size_t at, std::size_t width, bool little) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < width; ++k) {
    const std::size_t byte = little ? at + width - 1 - k : at + k;
    value = (value << 8) | static_cast<unsigned char>(bytes[byte]);
  }
  return value;
}

// Whether the start of `bytes` reads as text in units of `width` bytes in the given order: no unit
// is NUL, none lies beyond Unicode, and ASCII characters, which leave the unit's other bytes NUL,
// make up a good part of it, two letters in a row among them, far more than in the other order.
bool LooksWide(std::string_view bytes, std::size_t width, bool little) {
  const std::size_t units = std::min(bytes.size(), kWideSample) / width;
  std::size_t ascii = 0;
  std::size_t swappedAscii = 0;  // units that would be ASCII in the other byte order
  bool lettersInARow = false;
  bool lastWasLetter = false;
  for (std::size_t u = 0; u < units; ++u) {
    const std::uint32_t unit = UnitAt(bytes, u * width, width, little);
    if (unit == 0 || unit > 0x10FFFF) return false;
    const bool isAscii = unit < 0x80 && IsAsciiText(static_cast<unsigned char>(unit));
    ascii += isAscii;
    const std::uint32_t swapped = UnitAt(bytes, u * width, width, !little);
    swappedAscii += swapped < 0x80 && IsAsciiText(static_cast<unsigned char>(swapped));
    const bool isLetter = unit < 0x80 && IsAsciiLetter(static_cast<unsigned char>(unit));
    lettersInARow = lettersInARow || (isLetter && lastWasLetter);
    lastWasLetter = isLetter;
  }
  return lettersInARow && ascii >= 4 && ascii > 4 * swappedAscii;
}

WideEncoding WideByMark(std::string_view bytes) {
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return WideEncoding::Utf32LE;
  if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return WideEncoding::Utf32BE;
  if (bytes.starts_with("\xFF\xFE")) return WideEncoding::Utf16LE;
  if (bytes.starts_with("\xFE\xFF")) return WideEncoding::Utf16BE;
  return WideEncoding::None;
}

WideEncoding WideByContent(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) return WideEncoding::None;
  if (LooksWide(bytes, 4, true)) return WideEncoding::Utf32LE;
  if (LooksWide(bytes, 4, false)) return WideEncoding::Utf32BE;
  if (LooksWide(bytes, 2, true)) return WideEncoding::Utf16LE;
  if (LooksWide(bytes, 2, false)) return WideEncoding::Utf16BE;
  return WideEncoding::None;
}

}  // namespace

std::string WideEncodingName(WideEncoding encoding) {
  switch (encoding) {
    case WideEncoding::None:
      return "";
    case WideEncoding::Utf16LE:
      return "UTF-16LE";
    case WideEncoding::Utf16BE:
      return "UTF-16BE";
    case WideEncoding::Utf32LE:
      return "UTF-32LE";
    case WideEncoding::Utf32BE:
      return "UTF-32BE";
  }
  return "";
}

void NonAsciiTally::Add(std::string_view line, std::int64_t number) {
  std::int64_t cyrillic = 0;
  std::int64_t other = 0;
  bool nonAscii = false;
  for (std::size_t i = 0; i < line.size();) {
    // Most text is ASCII: eight bytes at a time while none has its high bit set.
    std::uint64_t eight = 0;
    if (line.size() - i >= sizeof eight) {
      std::memcpy(&eight, line.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080ull) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    const unsigned char byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    const Utf8Character character = DecodeUtf8(line.substr(i));
    if (!character.Valid) {
      if (firstNotUtf8_ == 0) firstNotUtf8_ = number;
      return;
    }
    (character.Code >= 0x400 && character.Code <= 0x4FF ? cyrillic : other) += 1;
    i += static_cast<std::size_t>(character.Length);
  }
  if (!nonAscii) return;
  if (firstUtf8_ == 0) firstUtf8_ = number;
  cyrillic_ += cyrillic;
  otherNonAscii_ += other;
}

NonAsciiForm NonAsciiTally::Form() const {
  if (firstUtf8_ != 0 && firstNotUtf8_ != 0) return NonAsciiForm::Mixed;
  if (firstUtf8_ != 0) return NonAsciiForm::Utf8;
  if (firstNotUtf8_ != 0) return NonAsciiForm::NotUtf8;
  return NonAsciiForm::None;
}

std::int64_t NonAsciiTally::FirstLine() const {
  return Form() == NonAsciiForm::Utf8 ? firstUtf8_ : firstNotUtf8_;
}

WideEncoding WideEncodingOf(std::string_view bytes) {
  if (const WideEncoding byMark = WideByMark(bytes); byMark != WideEncoding::None) return byMark;
  return bytes.starts_with(kUtf8Mark) ? WideEncoding::None : WideByContent(bytes);
}

TextTraits SniffWide(std::string_view bytes) {
  TextTraits traits;
  // Without a NUL byte among them, the first units show no wide text.
  traits.Wide = WideEncodingOf(bytes.substr(0, kWideSample));
  traits.WideByMark = WideByMark(bytes) != WideEncoding::None;
  return traits;
}

TextTraits SniffText(std::string_view bytes) {
  TextTraits traits;
  traits.Wide = WideEncodingOf(bytes);
  traits.WideByMark = WideByMark(bytes) != WideEncoding::None;
  if (traits.Wide != WideEncoding::None) return traits;
  traits.Utf8Mark = bytes.starts_with(kUtf8Mark);
  if (traits.Utf8Mark) bytes.remove_prefix(kUtf8Mark.size());

  LineScanner lines(bytes);
  std::int64_t number = 1;
  for (std::string_view line; lines.Next(line); ++number) {
    if (traits.FirstNulLine == 0 && line.find('\0') != std::string_view::npos) {
      traits.FirstNulLine = number;
    }
    traits.NonAscii.Add(line, number);
  }
  return traits;
}

std::string_view WholeLinesOf(std::string_view bytes) {
  const std::size_t lastBreak = bytes.find_last_of("\r\n");
  if (lastBreak != std::string_view::npos) return bytes.substr(0, lastBreak + 1);
  // No line break: the cut may have split the last UTF-8 sequence, whose lead byte stands before
  // at most three continuation bytes.
  std::size_t continuations = 0;
  while (continuations < 3 && continuations < bytes.size() &&
         (static_cast<unsigned char>(bytes[bytes.size() - 1 - continuations]) & 0xC0) == 0x80) {
    ++continuations;
  }
  if (continuations == bytes.size()) return bytes;
  const std::size_t lead = bytes.size() - 1 - continuations;
  const int length = Utf8SequenceLength(static_cast<unsigned char>(bytes[lead]));
  if (static_cast<std::size_t>(length) > continuations + 1) {
    return bytes.substr(0, lead);
  }
  return bytes;
}

}  // namespace korvane
