/*
 * Clamps designed sizes to the room available, with a floor that keeps sizes from going negative;
 * FitUnderPane takes the pane as FitPane left it.
 */
#include "window/window_fit.h"

#include <algorithm>

namespace korvane {

ScreenRect FitWindow(int width, int height, FrameMargins frame, ScreenRect available) {
  // The frame comes off first: 600 available with 8 each side leaves 584 of a designed 800. The
  // floor of 1 wins when the frame alone fills the space.
  const int clientWidth =
      std::max(1, std::min(width, available.Width - frame.Left - frame.Right));
  const int clientHeight =
      std::max(1, std::min(height, available.Height - frame.Top - frame.Bottom));
  const int outerWidth = clientWidth + frame.Left + frame.Right;
  const int outerHeight = clientHeight + frame.Top + frame.Bottom;
  // Centred; on a screen too small even for the smallest window, its top left corner stays on it.
  const int left = std::max(available.Left, available.Left + (available.Width - outerWidth) / 2);
  const int top = std::max(available.Top, available.Top + (available.Height - outerHeight) / 2);
  // Shifts from the frame's corner to the client area's.
  return {left + frame.Left, top + frame.Top, clientWidth, clientHeight};
}

ScreenRect FitPane(ScreenRect designed, int clientWidth, int clientHeight, int panelHeight,
                   int gap) {
  // Left counts twice for an equal right margin: Left 8 in 300 allows 284, ending at 292.
  designed.Width = std::max(0, std::min(designed.Width, clientWidth - 2 * designed.Left));
  designed.Height =
      std::max(0, std::min(designed.Height, clientHeight - panelHeight - gap - designed.Top));
  return designed;
}

ScreenRect FitUnderPane(ScreenRect designed, ScreenRect pane) {
  // A control starting beyond the pane's right edge gets width 0.
  designed.Width = std::max(0, std::min(designed.Width, pane.Left + pane.Width - designed.Left));
  designed.Height = std::max(0, std::min(designed.Height, pane.Top + pane.Height - designed.Top));
  return designed;
}

}  // namespace korvane
