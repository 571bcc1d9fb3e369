// The functions of Windows' UI Automation core that the pane calls, found at run time in
// uiautomationcore.dll: the programs stay free of import libraries that MinGW lacks, and start on
// a system without the library, where the pane simply answers no automation client.
#pragma once

#include <windows.h>

#include "win32/automation_interfaces.h"

namespace korvane {

struct AutomationCore {
  // Each is null when the library or the function is absent.
  LRESULT(WINAPI* ReturnRawElementProvider)
  (HWND window, WPARAM wParam, LPARAM lParam, IRawElementProviderSimple* provider) = nullptr;
  HRESULT(WINAPI* HostProviderFromHwnd)
  (HWND window, IRawElementProviderSimple** provider) = nullptr;
  HRESULT(WINAPI* RaiseAutomationEvent)(IRawElementProviderSimple* provider, EVENTID id) = nullptr;
  BOOL(WINAPI* ClientsAreListening)() = nullptr;
  HRESULT(WINAPI* GetReservedNotSupportedValue)(IUnknown** value) = nullptr;
  HRESULT(WINAPI* GetReservedMixedAttributeValue)(IUnknown** value) = nullptr;

  // Loaded once, on the first call.
  static const AutomationCore& Get();
};

}  // namespace korvane
