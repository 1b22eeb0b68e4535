#pragma once
// uiautomationcore.dll, loaded from the system folder the first time a client asks for our window
// (never from the program's folder: the quiz runs from USB sticks, where anybody can put a DLL), and
// its entry points. A function this system lacks is null, and what needs it is left undone.
#include "backend/uia/uia_declarations.h"

namespace backend::uia {

struct UiaCore {
  ReturnRawElementProviderFn return_raw_element_provider = nullptr;
  HostProviderFromHwndFn host_provider_from_hwnd = nullptr;
  RaiseAutomationEventFn raise_automation_event = nullptr;
  RaisePropertyChangedEventFn raise_property_changed_event = nullptr;
  RaiseStructureChangedEventFn raise_structure_changed_event = nullptr;
  RaiseNotificationEventFn raise_notification_event = nullptr;  // Windows 10 1709 and later
  DisconnectProviderFn disconnect_provider = nullptr;           // Windows 8 and later
  ClientsAreListeningFn clients_are_listening = nullptr;

  // Whether a provider can be handed out at all.
  bool Usable() const { return return_raw_element_provider && host_provider_from_hwnd; }
};

// Loads the library (a second call finds it loaded) and looks its functions up; all null where it
// cannot be loaded. It stays loaded for the rest of the run: the core's own threads may still hold
// our providers after the window has gone.
UiaCore LoadUiaCore();

}  // namespace backend::uia
