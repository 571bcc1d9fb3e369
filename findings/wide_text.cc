/*
 * Builds the English and Russian sentences about a file in a wide encoding. WideText puts together
 * the encoding, how it was recognised and the caller's consequence, then appends what Utf16Remark
 * has to say for the option and fault. NotDecodedWarning sniffs the bytes itself and turns that
 * text into a finding. The two languages are assembled side by side, so a change to one sentence
 * needs its twin changed too.
 */
#include "findings/wide_text.h"

#include <string>

#include "engine/platform.h"
#include "engine/workspace.h"

namespace korvane {
namespace {

// Kinds other than LoneSurrogate get the odd-length wording, so a new kind needs a branch of its
// own here.
BilingualText FaultText(const Utf16Fault& fault) {
  const std::string at = std::to_string(fault.Offset);
  if (fault.What == Utf16Fault::Kind::LoneSurrogate) {
    return {"a lone surrogate at byte " + at, "одиночный суррогат в байте " + at};
  }
  return {"an odd number of bytes, the last one at byte " + at,
          "нечетное число байтов, последний в байте " + at};
}

// What --utf16 does with a file in `traits`' encoding, or nothing to say.
std::optional<BilingualText> Utf16Remark(const TextTraits& traits, Utf16Option option,
                                         const std::optional<Utf16Fault>& fault) {
  // False for UTF-32 even with a mark, and for UTF-16 recognised by its NUL bytes alone.
  const bool markedUtf16 = traits.WideByMark && (traits.Wide == WideEncoding::Utf16LE ||
                                                 traits.Wide == WideEncoding::Utf16BE);
  switch (option) {
    case Utf16Option::NotApplicable:
      return std::nullopt;
    case Utf16Option::Off:
      if (!markedUtf16) return std::nullopt;
      return BilingualText{"--utf16 would read it as text", "с --utf16 он читался бы как текст"};
    case Utf16Option::On:
      // A fault counts only together with the mark; without one, the general sentence below is
      // given.
      if (markedUtf16 && fault) {
        const BilingualText why = FaultText(*fault);
        return BilingualText{
            "--utf16 leaves it as bytes, since it is not valid UTF-16: " + why.English,
            "--utf16 оставляет его байтами, так как это некорректный UTF-16: " + why.Russian};
      }
      return BilingualText{"--utf16 reads only UTF-16 with a byte-order mark",
                           "--utf16 читает только UTF-16 с меткой порядка байтов"};
  }
  return std::nullopt;
}

}  // namespace

BilingualText WideText(const TextTraits& traits, const BilingualText& consequence,
                       Utf16Option option, const std::optional<Utf16Fault>& fault) {
  const std::string name = WideEncodingName(traits.Wide);
  const BilingualText how =
      traits.WideByMark
          ? BilingualText{"by its byte-order mark", "по метке порядка байтов"}
          : BilingualText{"by NUL bytes between its letters", "по нулевым байтам между буквами"};
  BilingualText text{
      "is " + name + " text (" + how.English + "): " + consequence.English,
      "текст в кодировке " + name + " (" + how.Russian + "): " + consequence.Russian};
  // The remark brings its own separator, so the text reads as complete when there is none.
  if (const std::optional<BilingualText> remark = Utf16Remark(traits, option, fault)) {
    text.English += "; " + remark->English;
    text.Russian += "; " + remark->Russian;
  }
  return text;
}

std::optional<Finding> NotDecodedWarning(const std::string& name, std::string_view bytes,
                                         const std::optional<Utf16Fault>& fault) {
  const TextTraits traits = SniffWide(bytes);
  // Leaves before WideText, which would otherwise describe an encoding that was not found.
  if (traits.Wide == WideEncoding::None) return std::nullopt;
  return Finding{std::string(kInputFolderName) + kPathSeparator + name, 0,
                 WideText(traits,
                          {"no block can match in it, since lines are compared byte for byte",
                           "ни один блок в нем не найдется, ведь строки сравниваются побайтно"},
                          Utf16Option::On, fault),
                 true};
}

}  // namespace korvane
