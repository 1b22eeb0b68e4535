// The module's one entry point, looked up by name after the program loads it.
#include <memory>

#include "backend/atspi/atspi_bridge.h"

extern "C" __attribute__((visibility("default"))) tk::a11y::Bridge* quiz_open_accessibility_bridge(
    int version, tk::a11y::Host* host, const char* address) {
  if (version != tk::a11y::kBridgeVersion || !host) return nullptr;
  try {
    auto bridge = std::make_unique<atspi::AtspiBridge>(*host);
    return bridge->Start(address) ? bridge.release() : nullptr;
  } catch (...) {
    return nullptr;  // out of memory: the program goes on without
  }
}
