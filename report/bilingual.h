// Every user-visible line exists as an English/Russian pair and is picked when it is written.
// Texts are byte strings; our Russian texts are UTF-8.
#pragma once

#include <optional>
#include <string>

#include "engine/line_list.h"

namespace korvane {

// A language code as the settings give it: only "EN" and "RU" (exact bytes) select anything.
using LanguageCode = std::string;

struct BilingualText {
  std::string English;
  std::string Russian;
};

// The text of `text` in `language`. A pair with one empty side yields its other side in both
// languages; a pair with two empty sides yields the empty text; a language other than "EN" and
// "RU" yields nothing.
std::optional<std::string> PickBilingual(const BilingualText& text, const LanguageCode& language);

// Appends the picked text, if any, as the last line of `lines`.
void AddBilingualToList(LineList& lines, const BilingualText& text, const LanguageCode& language);

}  // namespace korvane
