#pragma once
// The module's one exported function, named here and nowhere else: module.cpp defines it, the loader
// looks it up by the same name. The declaration gives both sides the same type.
#include "toolkit/accessibility/bridge.h"

#define QUIZ_ATSPI_ENTRY quiz_open_accessibility_bridge
#define QUIZ_ATSPI_NAME_OF(name) QUIZ_ATSPI_SPELL(name)
#define QUIZ_ATSPI_SPELL(name) #name

// A bridge for `host` that finds its bus by itself; null when the module cannot serve `version`.
extern "C" __attribute__((visibility("default"))) tk::a11y::Bridge* QUIZ_ATSPI_ENTRY(int version, tk::a11y::Host* host);

namespace atspi {
inline constexpr char kEntrySymbol[] = QUIZ_ATSPI_NAME_OF(QUIZ_ATSPI_ENTRY);
using EntryFunction = decltype(&QUIZ_ATSPI_ENTRY);
}  // namespace atspi
