// The designed geometry both windows are placed from: a few of the design's numbers spelled out,
// so that a wrong edit of the table is caught, and the relations the windows rely on.
#include "window/design_geometry.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace korvane::design {
namespace {

const DesignedControl& Find(std::string_view name) {
  for (const DesignedControl& control : kControls) {
    if (control.Name == name) return control;
  }
  throw std::invalid_argument("no designed control " + std::string(name));
}

TEST(DesignGeometry, HoldsTheDesignedNumbers) {
  EXPECT_EQ(kClientWidth, 507);
  EXPECT_EQ(kClientHeight, 417);
  const struct {
    std::string_view Name;
    std::string_view Parent;
    ScreenRect Rect;
  } spotChecks[] = {
      {"Panel1", "fKorvane", {0, 368, 507, 49}},   {"reMemo", "fKorvane", {8, 27, 491, 335}},
      {"bRunKorvane", "Panel1", {31, 11, 98, 25}}, {"cbLang", "Panel1", {219, 14, 41, 21}},
      {"lLang", "Panel1", {164, 16, 0, 0}},        {"bOk", "Panel1", {232, -40, 75, 25}},
  };
  for (const auto& expected : spotChecks) {
    const DesignedControl& control = Find(expected.Name);
    EXPECT_EQ(control.Parent, expected.Parent) << expected.Name;
    EXPECT_EQ(control.Rect, expected.Rect) << expected.Name;
  }
}

TEST(DesignGeometry, LabelsMoveWithTheLanguage) {
  const struct {
    LanguageCode Language;
    int LanguageLeft;
    int DetailsLeft;
  } cases[] = {{"EN", 164, 270}, {"RU", 174, 268}};
  for (const auto& c : cases) {
    const PanelLabels* labels = LabelsOf(c.Language);
    ASSERT_NE(labels, nullptr) << c.Language;
    EXPECT_EQ(labels->Language.Left, c.LanguageLeft) << c.Language;
    EXPECT_EQ(labels->Details.Left, c.DetailsLeft) << c.Language;
    EXPECT_EQ(labels->Language.Top, 16) << c.Language;
    EXPECT_EQ(labels->Details.Top, 16) << c.Language;
  }
  // Only a language with captions moves them; as designed, they stand where English has them.
  EXPECT_EQ(LabelsOf("de"), nullptr);
  EXPECT_EQ(LabelsOf("en"), nullptr);
  EXPECT_EQ(&kDesignedLabels, LabelsOf("EN"));
}

TEST(DesignGeometry, ControlsLieWhereTheWindowsExpectThem) {
  std::set<std::string_view> names;
  for (const DesignedControl& control : kControls) {
    EXPECT_TRUE(names.insert(control.Name).second) << control.Name << " twice";
    EXPECT_TRUE(control.Parent == "fKorvane" || control.Parent == "Panel1") << control.Name;
    // The panel is as wide as the client area.
    EXPECT_LE(control.Rect.Left + control.Rect.Width, kClientWidth) << control.Name;
  }
  // The pane, designed, ends the gap above the panel, so a window of the designed size shows it
  // whole and FitPane leaves it as it is.
  EXPECT_EQ(kPane.Top + kPane.Height + kPaneGap, kClientHeight - kPanelHeight);
  EXPECT_EQ(FitPane(kPane, kClientWidth, kClientHeight, kPanelHeight, kPaneGap), kPane);
  // The idle list hides wholly under the pane, and bOk wholly above the panel's top edge.
  EXPECT_GE(kIdleList.Left, kPane.Left);
  EXPECT_GE(kIdleList.Top, kPane.Top);
  EXPECT_LE(kIdleList.Left + kIdleList.Width, kPane.Left + kPane.Width);
  EXPECT_LE(kIdleList.Top + kIdleList.Height, kPane.Top + kPane.Height);
  EXPECT_LE(kOk.Top + kOk.Height, 0);
}

}  // namespace
}  // namespace korvane::design
