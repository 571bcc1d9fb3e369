// The pane's word rule: which characters make words, and the run a double click takes.
#include "pane/word_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(WordRule, ClassOfCharacters) {
  const struct {
    char16_t Char;
    CharClass Class;
  } cases[] = {
      {u'a', CharClass::Word},    {u'Z', CharClass::Word},    {u'7', CharClass::Word},
      {u'_', CharClass::Word},    {u'Ж', CharClass::Word},    {u'é', CharClass::Word},
      {u'中', CharClass::Word},   {0xD835, CharClass::Word},  {0xDC00, CharClass::Word},
      {0x0301, CharClass::Word},  // a combining accent stays with its letter
      {u' ', CharClass::Space},   {u'\t', CharClass::Space},  {0x00A0, CharClass::Space},
      {0x2009, CharClass::Space}, {0x3000, CharClass::Space}, {u'.', CharClass::Other},
      {u'-', CharClass::Other},   {u'"', CharClass::Other},   {u'«', CharClass::Other},
      {u'»', CharClass::Other},   {u'–', CharClass::Other},   {u'…', CharClass::Other},
      {0xFFFD, CharClass::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassOf(c.Char), c.Class) << "U+" << std::hex << static_cast<int>(c.Char);
  }
}

TEST(WordRule, WordAtTakesTheRunOfOneClass) {
  const std::u16string line = u"1. «Пример_2.txt» –  x𝐀y";
  const struct {
    std::ptrdiff_t Column;
    TextSpan Expected;
  } cases[] = {
      {0, {0, 1}},     // "1"
      {1, {1, 2}},     // "."
      {2, {2, 3}},     // one blank
      {3, {3, 4}},     // "«" alone: quotes are not part of a name
      {6, {4, 12}},    // "Пример_2": Cyrillic, underscore and digit together
      {12, {12, 13}},  // "."
      {14, {13, 16}},  // "txt"
      {17, {17, 18}},  // one blank
      {19, {19, 21}},  // two blanks
      {21, {21, 25}},  // "x𝐀y": a letter beyond the first plane joins its neighbours
      {23, {21, 25}},  // from the second half of the pair too
      {25, {25, 25}},  // the end of the line: nothing
      {40, {40, 40}},
  };
  for (const auto& c : cases) EXPECT_EQ(WordAt(line, c.Column), c.Expected) << c.Column;
}

}  // namespace
}  // namespace korvane
