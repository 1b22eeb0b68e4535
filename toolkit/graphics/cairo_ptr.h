#pragma once
// cairo's surfaces owned by a unique_ptr, destroyed with cairo's own call.
#include <cairo.h>

#include <memory>

namespace tk {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

}  // namespace tk
