#include "window/design_geometry.h"

namespace korvane::design {
namespace {

// The Russian captions are of other lengths: "Язык" stands further right, "Детали" a little left.
constexpr PanelLabels kRussianLabels{{174, 16}, {268, 16}};

}  // namespace

const PanelLabels* LabelsOf(const LanguageCode& language) {
  if (language == "EN") return &kDesignedLabels;
  if (language == "RU") return &kRussianLabels;
  return nullptr;
}

}  // namespace korvane::design
