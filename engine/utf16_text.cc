/*
 * Converts between UTF-16 and UTF-8 in one pass each way. The public functions turn the run-time
 * byte order into a template argument, so Decode and Encode are built once per order. Both loops
 * alternate: a run of ASCII goes through vectors where SSE2 is there, a stretch goes one character
 * at a time, then the vectors are tried again. Output is written without bounds checks and relies
 * on a buffer sized beforehand for the worst case.
 */
#include "engine/utf16_text.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {
namespace {

constexpr std::string_view kLittleMark = "\xFF\xFE";
constexpr std::string_view kBigMark = "\xFE\xFF";
constexpr std::size_t kMarkSize = 2;

// Most text is ASCII: where the processor has the instructions, runs of it go sixteen characters
// at a time, and a stretch that holds anything else goes one character at a time.
constexpr std::ptrdiff_t kStretch = 16;

template <Utf16Order kOrder>
std::uint32_t UnitAt(const unsigned char* at) {
  // Put together byte by byte, so `at` needs no alignment: 41 00 read as Little and 00 41 read as
  // Big both give 0x0041.
  return kOrder == Utf16Order::Little ? at[0] | at[1] << 8 : at[0] << 8 | at[1];
}

template <Utf16Order kOrder>
void PutUnit(std::uint32_t unit, unsigned char*& out) {
  const auto low = static_cast<unsigned char>(unit);
  const auto high = static_cast<unsigned char>(unit >> 8);
  out[0] = kOrder == Utf16Order::Little ? low : high;
  out[1] = kOrder == Utf16Order::Little ? high : low;
  out += 2;
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

#if defined(__SSE2__)
// Sixteen units from `at` as two vectors of eight, in the processor's order; true when all of
// them are ASCII.
template <Utf16Order kOrder>
bool AsciiUnits(const unsigned char* at, __m128i& first, __m128i& second) {
  first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
  if constexpr (kOrder == Utf16Order::Big) {
    // Swaps the two bytes of each unit: 00 41 loads as 0x4100 and becomes 0x0041.
    first = _mm_or_si128(_mm_slli_epi16(first, 8), _mm_srli_epi16(first, 8));
    second = _mm_or_si128(_mm_slli_epi16(second, 8), _mm_srli_epi16(second, 8));
  }
  // A unit of 0x80 or more has a bit within 0xFF80, so one test on both vectors joined covers all
  // sixteen units.
  const __m128i beyondAscii =
      _mm_and_si128(_mm_or_si128(first, second), _mm_set1_epi16(static_cast<short>(0xFF80)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(beyondAscii, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// `bytes` must hold at least the two mark bytes: the sizes are unsigned, and a shorter input would
// wrap round. The mark is skipped here, not looked at.
template <Utf16Order kOrder>
std::variant<TextBuffer, Utf16Fault> Decode(std::string_view bytes) {
  const auto* const start = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t units = (bytes.size() - kMarkSize) / 2;
  const unsigned char* in = start + kMarkSize;
  const unsigned char* const end = in + 2 * units;
  // A unit takes at most three bytes of UTF-8; a pair of them, four.
  TextBuffer text{std::make_unique_for_overwrite<char[]>(3 * units), 0};
  auto* out = reinterpret_cast<unsigned char*>(text.Data.get());
  while (in != end) {
    const unsigned char* stretchEnd = end;
#if defined(__SSE2__)
    __m128i first, second;
    while (end - in >= 2 * kStretch && AsciiUnits<kOrder>(in, first, second)) {
      // The units are all below 0x80, so narrowing with saturation leaves their values unchanged.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
      in += 2 * kStretch;
      out += kStretch;
    }
    // After this many units the vectors get another try. A surrogate pair may begin on the last
    // unit and carry `in` past `stretchEnd`, hence the loop below compares with `<`; the pair's
    // length is checked against `end`.
    stretchEnd = in + std::min(end - in, 2 * kStretch);
#endif
    while (in < stretchEnd) {
      const std::uint32_t unit = UnitAt<kOrder>(in);
      if (unit < 0x80) {
        *out++ = static_cast<unsigned char>(unit);
      } else if (unit < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | unit >> 6);
        *out++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
      } else if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) {
        *out++ = static_cast<unsigned char>(0xE0 | unit >> 12);
        *out++ = static_cast<unsigned char>(0x80 | (unit >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (unit & 0x3F));
      } else if (IsHighSurrogate(unit) && end - in >= 4 && IsLowSurrogate(UnitAt<kOrder>(in + 2))) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
        const std::uint32_t code =
            0x10000 + ((unit - 0xD800) << 10) + (UnitAt<kOrder>(in + 2) - 0xDC00);
        *out++ = static_cast<unsigned char>(0xF0 | code >> 18);
        *out++ = static_cast<unsigned char>(0x80 | (code >> 12 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (code >> 6 & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
        in += 2;
      } else {
        return Utf16Fault{Utf16Fault::Kind::LoneSurrogate, static_cast<std::size_t>(in - start)};
      }
      in += 2;
    }
  }
  // Tested last, so a lone surrogate earlier in the text is reported first. FF FE 41 00 42 faults
  // with offset 4, its last byte.
  if ((bytes.size() - kMarkSize) % 2 != 0) {
    return Utf16Fault{Utf16Fault::Kind::OddSize, bytes.size() - 1};
  }
  text.Size = static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(text.Data.get()));
  return text;
}

// Whether `byte` continues a sequence, within [low, high] where the lead byte narrows it.
bool Continues(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

template <Utf16Order kOrder>
std::optional<std::size_t> Encode(std::string_view utf8, char* outBytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = in + utf8.size();
  auto* const start = reinterpret_cast<unsigned char*>(outBytes);
  unsigned char* out = start;
  while (in != end) {
    const unsigned char* stretchEnd = end;
#if defined(__SSE2__)
    for (; end - in >= kStretch; in += kStretch, out += 2 * kStretch) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      if (_mm_movemask_epi8(chunk) != 0) break;
      const __m128i zero = _mm_setzero_si128();
      const bool little = kOrder == Utf16Order::Little;
      // Pairing each byte with a zero widens it to a unit: 41 becomes 41 00 in Little, 00 41 in
      // Big.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       little ? _mm_unpacklo_epi8(chunk, zero) : _mm_unpacklo_epi8(zero, chunk));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                       little ? _mm_unpackhi_epi8(chunk, zero) : _mm_unpackhi_epi8(zero, chunk));
    }
    stretchEnd = in + std::min(end - in, kStretch);
#endif
    while (in < stretchEnd) {
      const unsigned char lead = in[0];
      // Measured to the end of the input, not of the stretch, since a sequence may run over the
      // stretch's edge.
      const std::ptrdiff_t left = end - in;
      if (lead < 0x80) {
        PutUnit<kOrder>(lead, out);
        in += 1;
      } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && Continues(in[1])) {
        // Leads C0 and C1 could only begin overlong forms and are left out above. C3 A9 gives 3 <<
        // 6 | 0x29 = 0xE9.
        PutUnit<kOrder>((lead & 0x1Fu) << 6 | (in[1] & 0x3Fu), out);
        in += 2;
      } else if (lead >= 0xE0 && lead <= 0xEF && left >= 3 &&
                 Continues(in[1], lead == 0xE0 ? 0xA0 : 0x80, lead == 0xED ? 0x9F : 0xBF) &&
                 Continues(in[2])) {
        // The narrowed second byte keeps out overlong forms after E0 (below A0) and encoded
        // surrogates after ED (above 9F).
        PutUnit<kOrder>((lead & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu), out);
        in += 3;
      } else if (lead >= 0xF0 && lead <= 0xF4 && left >= 4 &&
                 Continues(in[1], lead == 0xF0 ? 0x90 : 0x80, lead == 0xF4 ? 0x8F : 0xBF) &&
                 Continues(in[2]) && Continues(in[3])) {
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        const std::uint32_t code =
            (lead & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu);
        // 0x1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
        // 0x200, give DE00.
        PutUnit<kOrder>(0xD800 + ((code - 0x10000) >> 10), out);
        PutUnit<kOrder>(0xDC00 + ((code - 0x10000) & 0x3FF), out);
        in += 4;
      } else {
        // The units before the bad sequence are already in `outBytes`, with no count returned for
        // them.
        return std::nullopt;
      }
    }
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::string_view Utf16Mark(Utf16Order order) {
  return order == Utf16Order::Little ? kLittleMark : kBigMark;
}

std::optional<Utf16Order> Utf16MarkOf(std::string_view bytes) {
  if (bytes.starts_with(kBigMark)) return Utf16Order::Big;
  if (!bytes.starts_with(kLittleMark)) return std::nullopt;
  // The length is given because a plain literal would end at its first zero byte and, being empty,
  // match every text. UTF-16LE text that opens with a NUL character gets no order either.
  if (bytes.substr(kMarkSize).starts_with(std::string_view("\0\0", 2))) return std::nullopt;
  return Utf16Order::Little;
}

std::variant<TextBuffer, Utf16Fault> DecodeUtf16(std::string_view bytes, Utf16Order order) {
  return order == Utf16Order::Little ? Decode<Utf16Order::Little>(bytes)
                                     : Decode<Utf16Order::Big>(bytes);
}

std::optional<TextBuffer> DecodeMarkedUtf16(std::string_view bytes) {
  const std::optional<Utf16Order> order = Utf16MarkOf(bytes);
  if (!order) return std::nullopt;
  std::variant<TextBuffer, Utf16Fault> decoded = DecodeUtf16(bytes, *order);
  if (TextBuffer* text = std::get_if<TextBuffer>(&decoded)) return std::move(*text);
  return std::nullopt;
}

std::optional<std::size_t> EncodeUtf16To(std::string_view utf8, Utf16Order order, char* out) {
  return order == Utf16Order::Little ? Encode<Utf16Order::Little>(utf8, out)
                                     : Encode<Utf16Order::Big>(utf8, out);
}

std::optional<TextBuffer> EncodeUtf16(std::string_view utf8, Utf16Order order) {
  // Size starts at the mark's two bytes and grows by the encoded size: "A" in Little becomes FF FE
  // 41 00, size 4.
  TextBuffer text{std::make_unique_for_overwrite<char[]>(kMarkSize + MostUtf16Bytes(utf8.size())),
                  kMarkSize};
  const std::string_view mark = Utf16Mark(order);
  std::copy(mark.begin(), mark.end(), text.Data.get());
  const std::optional<std::size_t> size = EncodeUtf16To(utf8, order, text.Data.get() + kMarkSize);
  if (!size) return std::nullopt;
  text.Size += *size;
  return text;
}

}  // namespace korvane
