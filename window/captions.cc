#include "window/captions.h"

#include "window/error_box.h"

namespace korvane {
namespace {

constexpr Captions kEnglishCaptions{kApplicationTitle, "Results list:", "&Run",    "",
                                    "&Close",          "Language",      "Details", "Help",
                                    "&Copy",           "Select All"};
constexpr Captions kRussianCaptions{kApplicationTitle, "Результаты:", "&Выполнить", "",
                                    "&Закрыть",        "Язык",        "Детали",     "Справка",
                                    "&Копировать",     "Выделить всё"};

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const Captions* CaptionsOf(const LanguageCode& language) {
  if (language == "EN") return &kEnglishCaptions;
  if (language == "RU") return &kRussianCaptions;
  return nullptr;
}

const Captions& DesignCaptions() { return kEnglishCaptions; }

int CompletedLanguageItem(std::string_view typed) {
  if (typed.empty()) return -1;
  for (int index = 0; index < static_cast<int>(kLanguageItems.size()); ++index) {
    const std::string_view item = kLanguageItems[index];
    if (typed.size() > item.size()) continue;
    bool begins = true;
    for (std::size_t i = 0; i < typed.size() && begins; ++i) {
      begins = AsciiUpper(typed[i]) == AsciiUpper(item[i]);
    }
    if (begins) return index;
  }
  return -1;
}

}  // namespace korvane
