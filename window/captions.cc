/*
 * Picks a language's fixed texts by exact code, so "en" finds nothing. The progress title is put
 * together at each call from the grouped counts, and typed text is matched byte by byte with only
 * ASCII letters folded.
 */
#include "window/captions.h"

#include "report/grouped_number.h"
#include "window/error_box.h"

namespace korvane {
namespace {

// Filled by position, so the order must be that of the members of Captions; the empty fourth text
// leaves Help without a caption.
constexpr Captions kEnglishCaptions{
    kApplicationTitle,
    "Results list:",
    "&Run",
    "",
    "&Close",
    "Language",
    "Details",
    "Help",
    "&Copy",
    "Select All",
    "Stop the run? The files already written stay in Output.",
    "&Yes",
    "&No"};
constexpr Captions kRussianCaptions{
    kApplicationTitle,
    "Результаты:",
    "&Выполнить",
    "",
    "&Закрыть",
    "Язык",
    "Детали",
    "Справка",
    "&Копировать",
    "Выделить всё",
    "Остановить запуск? Уже записанные файлы останутся в Output.",
    "&Да",
    "&Нет"};

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const Captions* CaptionsOf(const LanguageCode& language) {
  if (language == "EN") return &kEnglishCaptions;
  if (language == "RU") return &kRussianCaptions;
  return nullptr;
}

const Captions& DesignCaptions() { return kEnglishCaptions; }

std::string RunProgressTitle(const LanguageCode& language, std::int64_t filesDone,
                             std::int64_t filesTotal) {
  const BilingualText done = GroupedNumber(filesDone);
  const BilingualText total = GroupedNumber(filesTotal);
  const std::string title = std::string(kApplicationTitle) + " — ";
  if (language == "EN") {
    return title + done.English + " of " + total.English + (filesTotal == 1 ? " file" : " files");
  }
  if (language == "RU") {
    // "из" takes the genitive: из 1 файла, из 21 файла, but из 2 файлов, из 11 файлов.
    const bool singular = filesTotal % 10 == 1 && filesTotal % 100 != 11;
    // The noun follows the total alone: 21 gives the singular, but 111 the plural, as 111 % 100 is
    // 11.
    return title + done.Russian + " из " + total.Russian + (singular ? " файла" : " файлов");
  }
  return {};
}

int CompletedLanguageItem(std::string_view typed) {
  // Every item begins with the empty text, so without this check it would complete to the first
  // one.
  if (typed.empty()) return -1;
  for (int index = 0; index < static_cast<int>(kLanguageItems.size()); ++index) {
    const std::string_view item = kLanguageItems[index];
    // Keeps item[i] below in range: "ENG" skips both items and gives -1.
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
