#include "pane/word_rule.h"

namespace korvane {

CharClass ClassOf(char16_t c) {
  if (c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B))
    return CharClass::Space;
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
    return CharClass::Word;
  // Beyond ASCII, letters of every script count as word characters; the punctuation that reports
  // and help texts hold does not.
  if (c < 0x80 || c == 0x00AB || c == 0x00BB || c == 0xFFFD || (c >= 0x2010 && c <= 0x206F) ||
      (c >= 0x00A1 && c <= 0x00BF))
    return CharClass::Other;
  return CharClass::Word;
}

TextSpan WordAt(std::u16string_view line, std::ptrdiff_t column) {
  const auto size = static_cast<std::ptrdiff_t>(line.size());
  if (column < 0 || column >= size) return {column, column};
  const CharClass kind = ClassOf(line[column]);
  TextSpan span{column, column + 1};
  while (span.Begin > 0 && ClassOf(line[span.Begin - 1]) == kind) --span.Begin;
  while (span.End < size && ClassOf(line[span.End]) == kind) ++span.End;
  return span;
}

}  // namespace korvane
