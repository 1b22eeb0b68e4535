/*
 * Opens libjpeg at run time and fills a table with the addresses of its functions, handed out
 * behind a shared_ptr whose last release closes the library. Requests for the default soname meet
 * in one weak_ptr under a mutex; any other name goes straight to Load.
 */
#include "toolkit/graphics/jpeg_library.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>

namespace tk {
namespace {

struct LoadedJpeg : JpegFunctions {
  void* handle = nullptr;
  // Runs even though holders see only the base, which has no virtual destructor: make_shared
  // remembers the type it made.
  ~LoadedJpeg() {
    if (handle) dlclose(handle);
  }
};

template <typename Function>
void Resolve(LoadedJpeg& library, Function& function, const char* symbol, const std::string& soname) {
  function = reinterpret_cast<Function>(dlsym(library.handle, symbol));
  // Throwing here also closes the library, as Load's shared_ptr unwinds.
  if (!function) throw std::runtime_error(soname + " has no " + symbol + ": it is not the libjpeg we were built for");
}

JpegLibrary Load(const std::string& soname) {
  auto library = std::make_shared<LoadedJpeg>();
  // RTLD_LOCAL: its symbols stay its own, and unloading it leaves no one bound to them.
  library->handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library->handle) {
    // Reading dlerror clears it, so it is called once and kept.
    const char* why = dlerror();
    throw std::runtime_error("cannot load " + soname + ": " + (why ? why : "unknown error"));
  }
  LoadedJpeg& l = *library;
  Resolve(l, l.std_error, "jpeg_std_error", soname);
  Resolve(l, l.create_decompress, "jpeg_CreateDecompress", soname);
  Resolve(l, l.mem_src, "jpeg_mem_src", soname);
  Resolve(l, l.read_header, "jpeg_read_header", soname);
  Resolve(l, l.start_decompress, "jpeg_start_decompress", soname);
  Resolve(l, l.read_scanlines, "jpeg_read_scanlines", soname);
  Resolve(l, l.finish_decompress, "jpeg_finish_decompress", soname);
  Resolve(l, l.destroy_decompress, "jpeg_destroy_decompress", soname);
  return library;
}

}  // namespace

const char* JpegSoname() { return QUIZ_JPEG_SONAME; }

JpegLibrary UseJpegLibrary() { return UseJpegLibrary(QUIZ_JPEG_SONAME); }

JpegLibrary UseJpegLibrary(const std::string& soname) {
  // Only the library of the default name is shared; one of another name is a test's own.
  if (soname != QUIZ_JPEG_SONAME) return Load(soname);
  static std::mutex mutex;
  // Weak, so this static does not itself keep the library loaded; after the last holder goes,
  // lock() gives null.
  static std::weak_ptr<const JpegFunctions> shared;
  // Held through Load, so two threads cannot both find nothing and load twice.
  std::lock_guard lock(mutex);
  JpegLibrary library = shared.lock();
  if (!library) shared = library = Load(soname);
  return library;
}

}  // namespace tk
