#pragma once
// cairo's objects owned by a unique_ptr, each destroyed with cairo's own call for its kind: one owner
// type for surfaces, contexts, patterns, font faces, scaled fonts and font options alike.
#include <cairo.h>

#include <memory>

namespace tk {

template <auto Destroy>
struct CairoDeleter {
  template <class T>
  void operator()(T* object) const {
    Destroy(object);
  }
};

template <class T, auto Destroy>
using CairoPtr = std::unique_ptr<T, CairoDeleter<Destroy>>;

using SurfacePtr = CairoPtr<cairo_surface_t, cairo_surface_destroy>;
using ContextPtr = CairoPtr<cairo_t, cairo_destroy>;
using PatternPtr = CairoPtr<cairo_pattern_t, cairo_pattern_destroy>;
using FontFacePtr = CairoPtr<cairo_font_face_t, cairo_font_face_destroy>;
using ScaledFontPtr = CairoPtr<cairo_scaled_font_t, cairo_scaled_font_destroy>;
using FontOptionsPtr = CairoPtr<cairo_font_options_t, cairo_font_options_destroy>;

}  // namespace tk
