#pragma once
// What controls paint on: a cairo context with whole-pixel helpers, an origin at the control's
// top-left corner, and text in our fonts.
#include <cairo.h>

#include <initializer_list>
#include <string_view>

#include "toolkit/core/colors.h"
#include "toolkit/core/font.h"
#include "toolkit/core/geometry.h"

namespace tk {

// One ring of a bevel: the colour of its top and left edges, then of its bottom and right edges.
struct BevelRing {
  TColor top_left;
  TColor bottom_right;
};

class TCanvas {
 public:
  explicit TCanvas(cairo_t* cr) : cr_(cr) {}
  cairo_t* Cairo() const { return cr_; }

  void Save() { cairo_save(cr_); }
  void Restore() { cairo_restore(cr_); }
  // Both in form coordinates, whatever the current origin.
  void ClipTo(Rect r);
  void SetOrigin(Point p);

  void FillRect(Rect r, TColor color);
  // Rings drawn from the outside in, each one pixel wide; returns the area inside them.
  Rect Bevel(Rect r, std::initializer_list<BevelRing> rings);
  // Dots `dot` pixels square, a dot's width apart.
  void DottedFocusRect(Rect r, int dot = 1);

  // Text with the top of its cell at y.
  void TextOut(int x, int y, std::string_view utf8, const TFont& font);
  int TextWidth(const TFont& font, std::string_view utf8) const;
  int TextHeight(const TFont& font) const;

 private:
  void SetColor(TColor color);
  cairo_t* cr_;
  Point origin_{};
};

}  // namespace tk
