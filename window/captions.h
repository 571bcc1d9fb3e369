// The captions of each language, and the items of the language box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/bilingual.h"

namespace korvane {

// What ApplyCaptions sets, in the order it sets it; the labels' places are in design_geometry.h.
struct Captions {
  std::string_view Window;
  std::string_view Results;
  std::string_view Run;
  std::string_view Help;
  std::string_view Close;
  std::string_view Lang;
  std::string_view Details;
  std::string_view HelpTip;   // the Help button's tooltip
  std::string_view CopyItem;  // the pane's context menu
  std::string_view SelectAllItem;
  // The question Escape and Close ask while a run goes on, and its two buttons.
  std::string_view StopQuestion;
  std::string_view Yes;
  std::string_view No;
};

// The captions of "EN" or "RU"; nullptr for any other language.
const Captions* CaptionsOf(const LanguageCode& language);

// The captions the controls are made with, before start-up applies the settings' language: the
// English ones, but for the window's title, which the views set on their own.
const Captions& DesignCaptions();

// The title while a run goes on: "Korvane by Quenlow — 1,234 of 5,000 files" in "EN", its
// Russian form in "RU", the counts grouped by threes; empty for any other language.
std::string RunProgressTitle(const LanguageCode& language, std::int64_t filesDone,
                             std::int64_t filesTotal);

// The language box's items, in order; the item of English is selected at start.
inline constexpr std::array<std::string_view, 2> kLanguageItems = {"EN", "RU"};
inline constexpr int kEnglishItem = 0;
inline constexpr int kRussianItem = 1;

// The first item that begins with `typed` in any letter case, or -1 (also for empty text).
int CompletedLanguageItem(std::string_view typed);

}  // namespace korvane
