/*
 * Keeps the guide as a table of rows, each with its text in two languages and a style, and writes
 * it into a pane row by row. The table is built once, at the first request, and shared by all
 * later ones, so the language is chosen only while writing and a change of language needs no new
 * table.
 */
#include "window/help_text.h"

#include <string>

namespace korvane {
namespace {

#if defined(_WIN32)
constexpr std::string_view kOperatingSystem = "Windows";
#elif defined(__APPLE__)
constexpr std::string_view kOperatingSystem = "macOS";
#elif defined(__linux__)
constexpr std::string_view kOperatingSystem = "Linux";
#else
// Chosen when the program is built; a system that none of the tests above names, such as FreeBSD,
// is shown as Unix.
constexpr std::string_view kOperatingSystem = "Unix";
#endif

// Makes both parts strings first, as string views cannot be joined with + directly.
std::string Join(std::string_view head, std::string_view tail) {
  return std::string(head) + std::string(tail);
}

// Leave `russian` out for text that is the same in both languages: the row then falls back on the
// English.
HelpRow Bold(std::string english, std::string russian = {}) {
  return {{std::move(english), std::move(russian)}, TextStyle::Bold};
}

// With no arguments it makes a blank row, which still takes a line of its own and so spaces the
// sections.
HelpRow Plain(std::string english = {}, std::string russian = {}) {
  return {{std::move(english), std::move(russian)}, TextStyle::Plain};
}

// The order here is the order on screen. The braced list copies its rows into the vector, a cost
// paid once because HelpRows keeps the result. The numbers in the two samples must go on matching,
// since the text for block 1 in the second is described as the new text for block 1 in the first.
std::vector<HelpRow> MakeHelpRows() {
  return {
      Bold("KORVANE:"),
      Plain(),
      Plain("Name: tool for mass change of text files",
            "Название: программа для массового изменения текстовых файлов"),
      Plain(Join("Operating system: ", kOperatingSystem),
            Join("Операционная система: ", kOperatingSystem)),
      Plain("Developer: Quenlow", "Разработчик: Quenlow"),
      Plain(Join("Version: ", KORVANE_VERSION), Join("Версия: ", KORVANE_VERSION)),
      Plain(Join("Webpage: ", kProductPageAddress), Join("Сайт: ", kProductPageAddress)),
      Plain(),
      Plain(),
      Bold("HOW TO USE:", "КАК ИСПОЛЬЗОВАТЬ ПРОГРАММУ:"),
      Plain(),
      Bold("Step 1 – place input text-based files into directory «Input»",
           "Шаг 1 – поместите текстовые файлы в папку «Input»"),
      Plain(),
      Bold("Step 2 – populate file «ItemsToBeReplaced.txt» in directory «Replacement»",
           "Шаг 2 – заполните файл «ItemsToBeReplaced.txt» в папке «Replacement»"),
      Plain("File «ItemsToBeReplaced.txt» must contain text which needs to be replaced in a format:",
            "Файл «ItemsToBeReplaced.txt» должен содержать текст для замены в формате:"),
      Plain(),
      Plain("UPDATE_BEGIN_1"),
      Plain("<text 1 to be replaced>", "<текст 1 для замены>"),
      Plain("UPDATE_END_1"),
      Plain("UPDATE_BEGIN_2"),
      Plain("<text 2 to be replaced>", "<текст 2 для замены>"),
      Plain("UPDATE_END_2"),
      Plain("UPDATE_BEGIN_3"),
      Plain("<text 3 to be replaced>", "<текст 3 для замены>"),
      Plain("UPDATE_END_3"),
      Plain(),
      Bold("Step 3 – populate file «Replacement.txt» in directory «Replacement»",
           "Шаг 3 – заполните файл «Replacement.txt» в папке «Replacement»"),
      Plain("File «Replacement.txt» must contain text which would be used as an update in a format:",
            "Файл «Replacement.txt» должен содержать измененный текст в формате:"),
      Plain(),
      Plain("UPDATE_BEGIN_1"),
      Plain("<new text for text 1 to be replaced>", "<новый текст для замены текста 1>"),
      Plain("UPDATE_END_1"),
      Plain("UPDATE_BEGIN_2"),
      Plain("<new text for text 2 to be replaced>", "<новый текст для замены текста 2>"),
      Plain("UPDATE_END_2"),
      Plain("UPDATE_BEGIN_3"),
      Plain("<new text for text 3 to be replaced>", "<новый текст для замены текста 3>"),
      Plain("UPDATE_END_3"),
      Plain(),
      Bold("Step 4 – run program «Korvane» and press button «Run»",
           "Шаг 4 – запустите программу «Korvane» и нажмите «Выполнить»"),
      Plain("Change language and tick details if it is needed before run.",
            "При необходимости измените язык и установите индикатор детализации результатов."),
      Plain(),
      Bold("Step 5 – check results at the bottom of the program screen",
           "Шаг 5 – проверьте детали работы программы внизу экрана"),
      Plain(),
      Bold("Step 6 – check updated output files in directory «Output»",
           "Шаг 6 – проверьте обновленные файлы в папке «Output»"),
  };
}

}  // namespace

const std::vector<HelpRow>& HelpRows() {
  // Initialised once even if threads race to the first call; the reference returned stays good
  // until the program's statics are destroyed.
  static const std::vector<HelpRow> rows = MakeHelpRows();
  return rows;
}

void WriteHelpText(ResultsPane& pane, const LanguageCode& language) {
  // Comes first, so that pressing Help again replaces the guide instead of adding a second copy
  // below it.
  pane.Clear();
  for (const HelpRow& row : HelpRows()) {
    // Only bold rows set a style; a plain row takes the one that the pane has after the line
    // before it.
    if (row.Style == TextStyle::Bold) pane.SetStyle(TextStyle::Bold);
    pane.AddBilingual(row.Text, language);
  }
  pane.MoveToTop();
  // The last row is a bold one, so the style is set once more for whatever is written next.
  pane.SetStyle(TextStyle::Plain);
}

}  // namespace korvane
