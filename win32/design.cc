/*
 * Creates the Tahoma font at the given DPI.
 */
#include "win32/design.h"

namespace korvane {

HFONT MakeDesignFont(UINT dpi, bool bold) {
  // Negative selects character height: at 96 dpi, 10.67 rounds to -11.
  return CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                     FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

}  // namespace korvane
