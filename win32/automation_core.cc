#include "win32/automation_core.h"

namespace korvane {
namespace {

template <typename Function>
void Find(HMODULE library, const char* name, Function& function) {
  // The library's exports have the types declared for them in automation_core.h.
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

AutomationCore Load() {
  AutomationCore core;
  // From the system folder only, never beside the program; kept loaded for the process's life.
  const HMODULE library =
      LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return core;
  Find(library, "UiaReturnRawElementProvider", core.ReturnRawElementProvider);
  Find(library, "UiaHostProviderFromHwnd", core.HostProviderFromHwnd);
  Find(library, "UiaRaiseAutomationEvent", core.RaiseAutomationEvent);
  Find(library, "UiaClientsAreListening", core.ClientsAreListening);
  Find(library, "UiaGetReservedNotSupportedValue", core.GetReservedNotSupportedValue);
  Find(library, "UiaGetReservedMixedAttributeValue", core.GetReservedMixedAttributeValue);
  return core;
}

}  // namespace

const AutomationCore& AutomationCore::Get() {
  static const AutomationCore core = Load();
  return core;
}

}  // namespace korvane
