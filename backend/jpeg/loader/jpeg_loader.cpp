/*
 * Opens the decoder module, finds its entry and decodes through it within one call; the handle
 * closes when that call ends, normally or by an exception.
 */
#include "backend/jpeg/loader/jpeg_loader.h"

#include <dlfcn.h>

#include <string>

#include "backend/jpeg/jpeg_decoder.h"
#include "backend/modules/module_path.h"

namespace jpeg {
namespace {

struct Module {
  // Null when dlopen failed; the destructor then has nothing to close.
  void* handle;
  ~Module() {
    if (handle) dlclose(handle);
  }
};

[[noreturn]] void Refuse(std::string_view name, const std::string& problem) {
  throw tk::PictureError("picture \"" + std::string(name) + "\": " + problem);
}

}  // namespace

void DecodeByModule(tk::Bytes bytes, std::string_view name, tk::GrayRows& rows) {
  const std::string path = modules::ModulePath(QUIZ_JPEG_MODULE);
  // RTLD_LOCAL: its symbols (and libjpeg's) stay its own, and unloading it leaves no one bound to them.
  Module module{dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)};
  if (!module.handle) {
    const char* why = dlerror();
    Refuse(name, "cannot load the JPEG decoder " + path + ": " + (why ? why : "unknown error"));
  }
  auto entry = reinterpret_cast<EntryFunction>(dlsym(module.handle, kEntrySymbol));
  if (!entry) Refuse(name, path + " has no " + kEntrySymbol);
  // `module` is destroyed only after this returns or throws, so the code behind `entry` stays
  // mapped while it runs.
  DecodeWith(entry, bytes, name, rows);
}

}  // namespace jpeg
