/*
 * Builds the DLL's full path, loads it and fills a UiaCore by exported name. Without the library
 * the struct comes back with the null pointers it was created with.
 */
#include "backend/uia/uia_core.h"

#include <string>

namespace backend::uia {
namespace {

HMODULE LoadFromSystemFolder() {
  wchar_t folder[MAX_PATH];
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  // GetSystemDirectoryW gives 0 on failure and the size it needs when the buffer is too small, so
  // only a smaller value is a usable length.
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::wstring path(folder, n);
  path += L"\\uiautomationcore.dll";
  return LoadLibraryW(path.c_str());
}

template <class Fn>
void Find(HMODULE library, const char* name, Fn& fn) {
  // GetProcAddress returns null for a missing export, so fn itself tells whether the system has
  // it.
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

UiaCore LoadUiaCore() {
  UiaCore core;
  HMODULE library = LoadFromSystemFolder();
  if (!library) return core;
  Find(library, "UiaReturnRawElementProvider", core.return_raw_element_provider);
  Find(library, "UiaHostProviderFromHwnd", core.host_provider_from_hwnd);
  Find(library, "UiaRaiseAutomationEvent", core.raise_automation_event);
  Find(library, "UiaRaiseAutomationPropertyChangedEvent", core.raise_property_changed_event);
  Find(library, "UiaRaiseStructureChangedEvent", core.raise_structure_changed_event);
  Find(library, "UiaRaiseNotificationEvent", core.raise_notification_event);
  Find(library, "UiaDisconnectProvider", core.disconnect_provider);
  Find(library, "UiaClientsAreListening", core.clients_are_listening);
  return core;
}

}  // namespace backend::uia
