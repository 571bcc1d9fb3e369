// The entry point of the window program on Windows: the one main window and the message loop.
// Exit code 0 after a normal end and after an error that escaped; 1 only through FatalStop.
#include <string>

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "engine/fatal_stop.h"
#include "win32/main_window.h"
#include "win32/message_boxes.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // The taskbar button's progress is a COM object of the shell, used from this thread only.
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  korvane::Win32MessageBoxes boxes;
  korvane::SetFatalPresenter([&boxes](const std::string& message) { boxes.ShowMessage(message); });

  korvane::RunShowingErrors(boxes, [&] {
    korvane::MainWindow fKorvane(instance, boxes);
    boxes.SetOwner(fKorvane.Handle());
    fKorvane.Show(show);
    MSG message;
    while (fKorvane.NextMessage(message)) {
      if (fKorvane.Translate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    boxes.SetOwner(nullptr);
  });
  if (com) CoUninitialize();
  return 0;
}
