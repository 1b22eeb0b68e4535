#pragma once
// What controls paint on, and the only way they paint: a cairo context with whole-pixel helpers, an
// origin at the control's top-left corner, a clip that knows which rectangles are being painted (so
// that a control can skip what lies outside them), bevels by kind, text in our fonts, and gray
// pictures.
#include <cairo.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "toolkit/base/colors.h"
#include "toolkit/base/font.h"
#include "toolkit/base/geometry.h"

namespace tk {

// The bevels our controls draw, each one row of the table in canvas.cpp (as a box type is in FLTK).
enum class BevelKind {
  RaisedTile,     // a panel: one ring, lit top left
  ButtonFace,     // a push button or a notebook's page frame: two rings, lit top left
  Pressed,        // a push button held down: the button face turned inside out
  ArrowButton,    // a scroll arrow: two rings, the light one inside
  ArrowPressed,   // a scroll arrow held down: one flat shadow ring
  GroupFrame,     // an option group's etched frame: a shadow line with a highlight just inside and below
  TabOutline,     // a notebook tab: raised left and top with clipped corners, shadowed right, open below
};
inline constexpr std::size_t kBevelKindCount = static_cast<std::size_t>(BevelKind::TabOutline) + 1;

// How far a bevel's edges reach in from each side of the rectangle it is drawn along.
struct BevelInsets {
  int left, top, right, bottom;
};

class TCanvas {
 public:

  // Paints through `cr`, clipped to `region`: rectangles in the target's coordinates, apart from one
  // another (the damage being repainted).
  TCanvas(cairo_t* cr, std::vector<Rect> region);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Clip and origin, saved and restored together.
  void Save();
  void Restore();
  // Narrows the clip to `r`, in the current origin's coordinates.
  void ClipTo(Rect r);
  // Narrows the clip to the rectangles of `region` (apart from one another), in the current origin's
  // coordinates.
  void ClipTo(const std::vector<Rect>& region);
  // The origin, in the target's coordinates.
  void SetOrigin(Point p);

  // Whether anything painted inside `r` (current coordinates) can show: it meets the clip.
  bool Touches(Rect r) const;

  void FillRect(Rect r, TColor color);
  // Rectangles in one colour filled at once, as one path: the same pixels as one FillRect each when
  // they do not overlap, for a fraction of the cost when there are many small ones.
  void FillRects(const std::vector<Rect>& rects, TColor color);
  // A disc split along the diagonal from its lower left to its upper right: the upper left half in
  // one colour, the lower right in the other (a radio circle's rings at any size).
  void FillSplitDisc(double cx, double cy, double radius, TColor upper_left, TColor lower_right);
  // Draws the bevel's edges along `r`; returns the area inside them (InsideBevel).
  Rect DrawBevel(BevelKind kind, Rect r);
  // The area inside a bevel's edges drawn along `r`, from the bevel table's insets, without drawing.
  static Rect InsideBevel(BevelKind kind, Rect r);
  // Dots `dot` pixels square, a dot's width apart, in the text's colour.
  void DottedFocusRect(Rect r, int dot = 1);

  // Text with the top of its cell at y.
  void TextOut(int x, int y, std::string_view utf8, const TFont& font);
  int TextWidth(const TFont& font, std::string_view utf8) const;
  int TextHeight(const TFont& font) const;

  // A gray picture w by h pixels: a surface of gray levels (alpha only), each level g painted as the
  // colour (g, g, g), with its top-left corner at `at`, at its natural size.
  void DrawGrayLevels(cairo_surface_t* levels, int w, int h, Point at);
  // The surface painted on: what a picture is kept like, so that drawing it costs no conversion.
  cairo_surface_t* Target() const { return cairo_get_target(cr_); }

 private:
  struct State {
    Point origin;
    std::vector<Rect> clip;
  };
  void SetColor(TColor color);
  cairo_t* cr_;
  Point origin_{};
  std::vector<Rect> clip_;  // in the target's coordinates
  std::vector<State> saved_;
};

// Narrows the canvas's clip to a rectangle for as long as it lives.
class ScopedClip {
 public:
  ScopedClip(TCanvas& canvas, Rect r) : canvas_(canvas) {
    canvas_.Save();
    canvas_.ClipTo(r);
  }
  ~ScopedClip() { canvas_.Restore(); }
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  TCanvas& canvas_;
};

}  // namespace tk
