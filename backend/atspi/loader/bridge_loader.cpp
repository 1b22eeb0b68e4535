#include "backend/atspi/loader/bridge_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "backend/atspi/module_entry.h"

namespace atspi {
namespace {

std::string ModulePath() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.rfind('/'));
  if (dir == QUIZ_BUILD_DIR) return dir + "/" QUIZ_A11Y_MODULE;
  return dir + "/" QUIZ_INSTALLED_A11Y_MODULE;
}

}  // namespace

tk::a11y::Bridge* LoadBridge(tk::a11y::Host& host) {
  std::string path = ModulePath();
  void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  auto open = reinterpret_cast<EntryFunction>(dlsym(module, kEntrySymbol));
  tk::a11y::Bridge* bridge = open ? open(tk::a11y::kBridgeVersion, &host) : nullptr;
  if (!bridge) dlclose(module);
  return bridge;
}

}  // namespace atspi
