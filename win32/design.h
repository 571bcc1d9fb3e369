// The look shared by the window and its results pane: the designed font and scaling the designed
// pixels (at 96 dots per inch) to the monitor's.
#pragma once

#include <windows.h>

#include "window/window_fit.h"

namespace korvane {

// Tahoma at 8 points for `dpi`, bold or not. The caller deletes it.
HFONT MakeDesignFont(UINT dpi, bool bold);

// `designed` pixels at 96 dots per inch, in pixels at `dpi`.
inline int Scaled(int designed, UINT dpi) { return MulDiv(designed, static_cast<int>(dpi), 96); }

// A designed rectangle (window/design_geometry.h) in pixels at `dpi`, each number scaled alone as
// the design's numbers always were.
inline ScreenRect Scaled(const ScreenRect& designed, UINT dpi) {
  return {Scaled(designed.Left, dpi), Scaled(designed.Top, dpi), Scaled(designed.Width, dpi),
          Scaled(designed.Height, dpi)};
}

}  // namespace korvane
