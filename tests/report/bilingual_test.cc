/*
 * Checks how one of two texts is picked by a language code and how the pick reaches a list of
 * lines or a pane. Two outcomes are kept apart throughout: an empty pick is a real blank line and
 * gets written, while no pick writes nothing. The pane tests also pin that a style set beforehand
 * covers a single call, whether or not that call writes a line. The recording pane marks bold
 * lines with "B|" and plain ones with "P|".
 */
#include "report/bilingual.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/results_pane.h"
#include "tests/support/recording_pane.h"

namespace korvane {
namespace {

constexpr const char* kFullyEn = "Fully updated files:";
constexpr const char* kFullyRu = "Полностью обновленные файлы:";

TEST(PickBilingual, PicksByExactLanguageCode) {
  struct Case {
    BilingualText text;
    std::string language;
    // An engaged "" and std::nullopt are different results here: the first stands for a blank
    // line, the second for no line.
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      // Both sides empty: the blank line of every report and help text.
      {{"", ""}, "EN", ""},
      {{"", ""}, "RU", ""},
      // One side empty: the other side shows under either language.
      {{kFullyEn, ""}, "EN", kFullyEn},
      {{kFullyEn, ""}, "RU", kFullyEn},
      {{"", "---"}, "EN", "---"},
      {{"", "---"}, "RU", "---"},
      {{kFullyEn, kFullyRu}, "EN", kFullyEn},
      {{kFullyEn, kFullyRu}, "RU", kFullyRu},
      // Only the exact codes select anything.
      {{kFullyEn, kFullyRu}, "en", std::nullopt},
      {{kFullyEn, kFullyRu}, "ru", std::nullopt},
      {{kFullyEn, kFullyRu}, "EN ", std::nullopt},
      {{kFullyEn, kFullyRu}, "", std::nullopt},
      {{kFullyEn, kFullyRu}, "de", std::nullopt},
      {{"", ""}, "de", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("(\"" + c.text.English + "\", \"" + c.text.Russian + "\") under \"" + c.language + "\"");
    EXPECT_EQ(PickBilingual(c.text, c.language), c.expected);
  }
}

TEST(AddBilingualToList, AppendsThePickedTextOrNothing) {
  LineList lines{"first"};
  AddBilingualToList(lines, {kFullyEn, kFullyRu}, "RU");
  AddBilingualToList(lines, {"", ""}, "EN");
  AddBilingualToList(lines, {kFullyEn, kFullyRu}, "en");
  // Three calls add two lines: the blank pick is appended as "", and the unknown code "en" leaves
  // the list alone.
  EXPECT_EQ(lines, (LineList{"first", kFullyRu, ""}));
}

TEST(AddBilingual, BoldLastsForExactlyOneLine) {
  test::RecordingPane pane;
  pane.SetStyle(TextStyle::Bold);
  pane.AddBilingual({"one", "один"}, "EN");
  pane.AddBilingual({"two", "два"}, "EN");
  EXPECT_EQ(pane.Lines(), (std::vector<std::string>{"B|one", "P|two"}));
}

TEST(AddBilingual, ResetsStyleEvenWhenNothingIsPicked) {
  test::RecordingPane pane;
  pane.SetStyle(TextStyle::Bold);
  pane.AddBilingual({"one", "один"}, "de");
  // If the style outlived a call that wrote nothing, the file line below would come out as "B|1.
  // a.txt".
  EXPECT_EQ(pane.Style(), TextStyle::Plain);
  pane.AddLine("1. a.txt");
  EXPECT_EQ(pane.Lines(), (std::vector<std::string>{"P|1. a.txt"}));
}

}  // namespace
}  // namespace korvane
