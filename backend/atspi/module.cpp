// The module's one entry point, looked up by name after the program loads it.
#include "backend/atspi/module_entry.h"

#include <memory>

#include "backend/atspi/atspi_bridge.h"

tk::a11y::Bridge* QUIZ_ATSPI_ENTRY(int version, tk::a11y::Host* host) {
  if (version != tk::a11y::kBridgeVersion || !host) return nullptr;
  try {
    auto bridge = std::make_unique<atspi::AtspiBridge>(*host);
    bridge->Start();
    return bridge.release();
  } catch (...) {
    return nullptr;  // out of memory: the program goes on without
  }
}
