/*
 * Opens the module, looks up its entry point and calls it with our version and host; a failure at
 * any step gives null.
 */
#include "backend/atspi/loader/bridge_loader.h"

#include <dlfcn.h>

#include <string>

#include "backend/atspi/module_entry.h"
#include "backend/modules/module_path.h"

namespace atspi {

tk::a11y::Bridge* LoadBridge(tk::a11y::Host& host) {
  std::string path = modules::ModulePath(QUIZ_A11Y_MODULE);
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  auto open = reinterpret_cast<EntryFunction>(dlsym(module, kEntrySymbol));
  tk::a11y::Bridge* bridge = open ? open(tk::a11y::kBridgeVersion, &host) : nullptr;
  // The bridge's code lives in the module, so it is closed only when no bridge came.
  if (!bridge) dlclose(module);
  return bridge;
}

}  // namespace atspi
