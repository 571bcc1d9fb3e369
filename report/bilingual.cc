/*
 * Chooses one side of a text pair by exact language code; the list helper moves the chosen string
 * in and leaves the list untouched for any other code.
 */
#include "report/bilingual.h"

namespace korvane {

std::optional<std::string> PickBilingual(const BilingualText& text, const LanguageCode& language) {
  if (language == "EN") return text.English.empty() ? text.Russian : text.English;
  if (language == "RU") return text.Russian.empty() ? text.English : text.Russian;
  return std::nullopt;
}

void AddBilingualToList(LineList& lines, const BilingualText& text, const LanguageCode& language) {
  if (auto picked = PickBilingual(text, language)) lines.push_back(std::move(*picked));
}

}  // namespace korvane
