/*
 * Builds a module's path from the running executable's own folder, which Linux names through
 * /proc/self/exe.
 */
#include "backend/modules/module_path.h"

#include <unistd.h>

#include <climits>

namespace modules {

std::string ModulePath(const char* file) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  // readlink writes no terminator, so the length must come from `n`.
  std::string dir(self, static_cast<size_t>(n));
  dir.erase(dir.rfind('/'));
  if (dir == QUIZ_BUILD_DIR) return dir + "/" + file;
  return dir + "/" QUIZ_INSTALLED_MODULE_DIR "/" + file;
}

}  // namespace modules
