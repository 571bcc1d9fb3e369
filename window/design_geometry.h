// The main window as designed, in pixels at 96 dots per inch: the client area, every control's
// rectangle in its parent, and where the labels stand in each language. The Qt and the Win32
// windows place their controls from here (scaled to the monitor on Windows), so the two cannot
// drift apart; a window smaller than designed is fitted by window_fit.h.
#pragma once

#include <array>
#include <string_view>

#include "report/bilingual.h"
#include "window/window_fit.h"

namespace korvane::design {

inline constexpr int kClientWidth = 507;
inline constexpr int kClientHeight = 417;

// Panel1 is docked at the bottom of the client area and follows the window's width.
inline constexpr int kPanelHeight = 49;
// Between the pane's bottom edge and the panel, when the window is too small for the pane.
inline constexpr int kPaneGap = 6;

// In the client area.
inline constexpr ScreenRect kPane{8, 27, 491, 335};      // reMemo
inline constexpr ScreenRect kIdleList{8, 27, 433, 290};  // lbResults, wholly under the pane

// In the panel.
inline constexpr ScreenRect kOk{232, -40, 75, 25};  // bOk, above the panel's top: never seen
inline constexpr ScreenRect kClose{393, 11, 80, 25};
inline constexpr ScreenRect kRun{31, 11, 98, 25};
inline constexpr ScreenRect kHelp{360, 11, 27, 25};
inline constexpr ScreenRect kSettingsBevel{153, 6, 184, 35};  // around the language and details
inline constexpr ScreenRect kLanguageBox{219, 14, 41, 21};    // the edit field, without its list
inline constexpr ScreenRect kDetailsBox{313, 16, 17, 17};

// A label takes the size of its caption; only its top left corner is designed. The language and
// details labels move with the language so that each caption ends near its box.
struct LabelPlace {
  int Left;
  int Top;
};
inline constexpr LabelPlace kResultsLabel{8, 8};  // in the client area

struct PanelLabels {
  LabelPlace Language;  // lLang
  LabelPlace Details;   // lDetails
};
// Where they stand as designed, before any language applies: the English places.
inline constexpr PanelLabels kDesignedLabels{{164, 16}, {270, 16}};

// The places of "EN" or "RU"; nullptr for any other language, which leaves the labels where they
// are.
const PanelLabels* LabelsOf(const LanguageCode& language);

// Every control with a designed rectangle, by its object name, for whoever checks a window
// against the design. A width or height of 0 means: sized to the caption.
struct DesignedControl {
  std::string_view Name;
  std::string_view Parent;  // "fKorvane" (the client area) or "Panel1"
  ScreenRect Rect;
};
inline constexpr std::array<DesignedControl, 13> kControls{{
    {"lResults", "fKorvane", {kResultsLabel.Left, kResultsLabel.Top, 0, 0}},
    {"Panel1", "fKorvane", {0, kClientHeight - kPanelHeight, kClientWidth, kPanelHeight}},
    {"bSettings", "Panel1", kSettingsBevel},
    {"lLang", "Panel1", {kDesignedLabels.Language.Left, kDesignedLabels.Language.Top, 0, 0}},
    {"lDetails", "Panel1", {kDesignedLabels.Details.Left, kDesignedLabels.Details.Top, 0, 0}},
    {"bOk", "Panel1", kOk},
    {"bClose", "Panel1", kClose},
    {"bRunKorvane", "Panel1", kRun},
    {"bHelp", "Panel1", kHelp},
    {"cbLang", "Panel1", kLanguageBox},
    {"chbDetails", "Panel1", kDetailsBox},
    {"lbResults", "fKorvane", kIdleList},
    {"reMemo", "fKorvane", kPane},
}};

}  // namespace korvane::design
