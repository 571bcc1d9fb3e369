#include "runner/console_text.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Shows which stretch went to the legacy code page: its bytes in hex between brackets.
void MarkLegacy(std::string_view bytes, std::u16string& text) {
  text += u'[';
  for (const char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
    text += static_cast<char16_t>(hex[0]);
    text += static_cast<char16_t>(hex[1]);
  }
  text += u']';
}

TEST(ConsoleText, TakesUtf8AsUtf8AndTheRestAsTheLegacyCodePageReadsIt) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"", u""},
      {"1. plain.txt\n", u"1. plain.txt\n"},
      {"Файл 文件.txt", u"Файл 文件.txt"},
      {"smile \xf0\x9f\x98\x80!", u"smile \U0001F600!"},
      // A Windows-1251 name inside our own UTF-8 line: the stretch runs over the ASCII after it
      // and ends where the UTF-8 starts again.
      {"Файл \xcf\xf0\xe8.txt: найден", u"Файл [cff0e82e7478743a20]найден"},
      {"a\xff", u"a[ff]"},
      // A double-byte character whose trail byte is ASCII stays whole.
      {"\x83\x5c" "b", u"[835c62]"},
      // Sequences that are not well-formed: cut short, a surrogate, overlong.
      {"\xd0" "a", u"[d061]"},
      {"\xed\xa0\x80" "я", u"[eda080]я"},
      {"\xc0\xaf/", u"[c0af2f]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleText(c.bytes, MarkLegacy), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace korvane
