// Where the main window opens and how large its results pane is, in any toolkit's pixels: the
// window keeps its designed size where the monitor's free area has room for it, and never opens
// with its title bar or its buttons off the screen; the pane never reaches under the bottom panel.
#pragma once

#include <ostream>

namespace korvane {

struct ScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << r.Width << "x" << r.Height << " at " << r.Left << "," << r.Top;
}

// What a window's frame adds around its client area on each side.
struct FrameMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// The window's client area at start: `width` by `height` where `available` (the free area of the
// monitor, without task bars) has room for it and the frame, else as large as it allows; centred
// on `available`, its frame wholly on it.
ScreenRect FitWindow(int width, int height, FrameMargins frame, ScreenRect available);

// The pane, designed at `designed` in a client area of `clientWidth` by `clientHeight` above a
// panel `panelHeight` high: its designed size while the client area has room, else it ends
// `gap` above the panel and as far from the right edge as from the left.
ScreenRect FitPane(ScreenRect designed, int clientWidth, int clientHeight, int panelHeight,
                   int gap);

// A control designed at `designed` wholly under the pane (the idle list), cut to end where the
// pane `pane` ends, so that a pane shrunk by FitPane still covers it.
ScreenRect FitUnderPane(ScreenRect designed, ScreenRect pane);

}  // namespace korvane
