#include "toolkit/graphics/canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>

#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/system_colors.h"

namespace tk {
namespace {

// One ring of a bevel: the colour of its top and left edges, then of its bottom and right edges. Only
// system colours: the desktop decides the shades (a high-contrast one makes them all one edge colour).
struct Ring {
  TColor top_left;
  TColor bottom_right;
};

// Rings drawn from the outside in, each one pixel wide.
void DrawRings(TCanvas& canvas, Rect r, std::initializer_list<Ring> rings) {
  for (const Ring& ring : rings) {
    if (r.Empty()) break;
    canvas.FillRect({r.x, r.y, r.w, 1}, ring.top_left);
    canvas.FillRect({r.x, r.y, 1, r.h}, ring.top_left);
    canvas.FillRect({r.x, r.Bottom() - 1, r.w, 1}, ring.bottom_right);
    canvas.FillRect({r.Right() - 1, r.y, 1, r.h}, ring.bottom_right);
    r = r.Inflate(-1);
  }
}

// A shadow line with a highlight line one pixel inside and below it, all round.
void DrawEtched(TCanvas& canvas, Rect r) {
  Rect shadow{r.x, r.y, r.w - 1, r.h - 1};
  DrawRings(canvas, shadow.Offset(1, 1), {{clBtnHighlight, clBtnHighlight}});
  DrawRings(canvas, shadow, {{clBtnShadow, clBtnShadow}});
}

// Raised on the left and top with clipped corners, shadowed on the right, open at the bottom.
void DrawTab(TCanvas& canvas, Rect r) {
  canvas.FillRect({r.x, r.y + 2, 1, r.h - 2}, clBtnHighlight);
  canvas.FillRect({r.x + 1, r.y + 1, 1, 1}, clBtnHighlight);
  canvas.FillRect({r.x + 2, r.y, r.w - 4, 1}, clBtnHighlight);
  canvas.FillRect({r.Right() - 2, r.y + 1, 1, 1}, cl3DDkShadow);
  canvas.FillRect({r.Right() - 1, r.y + 2, 1, r.h - 2}, cl3DDkShadow);
  canvas.FillRect({r.Right() - 2, r.y + 2, 1, r.h - 2}, clBtnShadow);
}

// A kind's drawing and, beside it, how far its edges reach in: a control never types a bevel's
// thickness.
struct Bevel {
  void (*draw)(TCanvas&, Rect);
  BevelInsets insets;
};

// One row per kind, in the enumeration's order.
constexpr std::array<Bevel, 7> kBevels{{
    {[](TCanvas& c, Rect r) { DrawRings(c, r, {{clBtnHighlight, clBtnShadow}}); }, {1, 1, 1, 1}},  // RaisedTile
    {[](TCanvas& c, Rect r) { DrawRings(c, r, {{clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}}); },
     {2, 2, 2, 2}},  // ButtonFace
    {[](TCanvas& c, Rect r) { DrawRings(c, r, {{cl3DDkShadow, clBtnHighlight}, {clBtnShadow, cl3DLight}}); },
     {2, 2, 2, 2}},  // Pressed
    {[](TCanvas& c, Rect r) { DrawRings(c, r, {{cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}}); },
     {2, 2, 2, 2}},  // ArrowButton
    {[](TCanvas& c, Rect r) { DrawRings(c, r, {{clBtnShadow, clBtnShadow}}); }, {1, 1, 1, 1}},  // ArrowPressed
    {DrawEtched, {2, 2, 2, 2}},                                                                 // GroupFrame
    {DrawTab, {1, 1, 2, 0}},                                                                    // TabOutline
}};
static_assert(kBevels.size() == kBevelKindCount, "one row of kBevels per BevelKind");

}  // namespace

TCanvas::TCanvas(cairo_t* cr, std::vector<Rect> region) : cr_(cr), clip_(std::move(region)) {
  cairo_new_path(cr_);
  for (const Rect& r : clip_) cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  cairo_clip(cr_);
}

void TCanvas::Save() {
  cairo_save(cr_);
  saved_.push_back({origin_, clip_});
}

void TCanvas::Restore() {
  cairo_restore(cr_);
  origin_ = saved_.back().origin;
  clip_ = std::move(saved_.back().clip);
  saved_.pop_back();
}

void TCanvas::ClipTo(Rect r) {
  cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  cairo_clip(cr_);
  Rect in_target = r.Offset(origin_.x, origin_.y);
  std::vector<Rect> narrowed;
  for (const Rect& c : clip_)
    if (Rect common = c.Intersect(in_target); !common.Empty()) narrowed.push_back(common);
  clip_ = std::move(narrowed);
}

void TCanvas::ClipTo(const std::vector<Rect>& region) {
  cairo_new_path(cr_);
  std::vector<Rect> narrowed;
  for (const Rect& r : region) {
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    Rect in_target = r.Offset(origin_.x, origin_.y);
    for (const Rect& c : clip_)
      if (Rect common = c.Intersect(in_target); !common.Empty()) narrowed.push_back(common);
  }
  cairo_clip(cr_);
  clip_ = std::move(narrowed);
}

void TCanvas::SetOrigin(Point p) {
  origin_ = p;
  cairo_identity_matrix(cr_);
  cairo_translate(cr_, p.x, p.y);
}

bool TCanvas::Touches(Rect r) const {
  Rect in_target = r.Offset(origin_.x, origin_.y);
  for (const Rect& c : clip_)
    if (!c.Intersect(in_target).Empty()) return true;
  return false;
}

void TCanvas::SetColor(TColor color) {
  Rgb c = ColorToRgb(color);
  cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void TCanvas::FillRect(Rect r, TColor color) {
  if (r.Empty()) return;
  SetColor(color);
  cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  cairo_fill(cr_);
}

void TCanvas::FillRects(const std::vector<Rect>& rects, TColor color) {
  bool any = false;
  for (const Rect& r : rects) {
    if (r.Empty()) continue;
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    any = true;
  }
  if (!any) return;
  SetColor(color);
  cairo_fill(cr_);
}

void TCanvas::FillSplitDisc(double cx, double cy, double radius, TColor upper_left, TColor lower_right) {
  for (bool upper : {true, false}) {
    cairo_save(cr_);
    // The half-plane above the diagonal from the lower left to the upper right, or below it.
    double far = 4.0 * radius + 2.0;
    cairo_move_to(cr_, cx - far, cy + far);
    cairo_line_to(cr_, cx + far, cy - far);
    cairo_line_to(cr_, upper ? cx - far : cx + far, upper ? cy - far : cy + far);
    cairo_close_path(cr_);
    cairo_clip(cr_);
    SetColor(upper ? upper_left : lower_right);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }
}

Rect TCanvas::DrawBevel(BevelKind kind, Rect r) {
  kBevels[static_cast<size_t>(kind)].draw(*this, r);
  return InsideBevel(kind, r);
}

Rect TCanvas::InsideBevel(BevelKind kind, Rect r) {
  const BevelInsets& in = kBevels[static_cast<size_t>(kind)].insets;
  return {r.x + in.left, r.y + in.top, r.w - in.left - in.right, r.h - in.top - in.bottom};
}

void TCanvas::DottedFocusRect(Rect r, int dot) {
  if (r.Empty() || dot < 1) return;
  // In the text's colour: it marks text, and stays as readable as the text whatever the desktop's colours.
  Rgb c = ColorToRgb(clWindowText);
  const uint32_t ink = 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
  // Each side is one rectangle filled with a repeating tile (a dot, then a clear gap as wide), not a
  // rectangle per dot: building a path of hundreds of dots was most of what an answer cost.
  for (bool across : {true, false}) {
    int tile_w = across ? 2 * dot : dot, tile_h = across ? dot : 2 * dot;
    SurfacePtr tile(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tile_w, tile_h));
    cairo_surface_flush(tile.get());
    unsigned char* data = cairo_image_surface_get_data(tile.get());
    int stride = cairo_image_surface_get_stride(tile.get());
    for (int y = 0; y < tile_h; ++y)
      for (int x = 0; x < tile_w; ++x)
        *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = (across ? x : y) < dot ? ink : 0u;
    cairo_surface_mark_dirty(tile.get());
    PatternPtr dots(cairo_pattern_create_for_surface(tile.get()));
    cairo_pattern_set_extend(dots.get(), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(dots.get(), CAIRO_FILTER_NEAREST);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, -r.x, -r.y);  // the first dot at the corner
    cairo_pattern_set_matrix(dots.get(), &at);
    cairo_set_source(cr_, dots.get());
    if (across) {
      cairo_rectangle(cr_, r.x, r.y, r.w, dot);
      cairo_rectangle(cr_, r.x, r.Bottom() - dot, r.w, dot);
    } else {
      cairo_rectangle(cr_, r.x, r.y, dot, r.h);
      cairo_rectangle(cr_, r.Right() - dot, r.y, dot, r.h);
    }
    cairo_fill(cr_);
  }
}

void TCanvas::TextOut(int x, int y, std::string_view utf8, const TFont& font) {
  if (utf8.empty()) return;
  cairo_set_scaled_font(cr_, Fonts::Scaled(font));
  SetColor(font.Color);
  std::string text(utf8);  // cairo wants a terminated string
  cairo_move_to(cr_, x, y + Fonts::Metrics(font).ascent);
  cairo_show_text(cr_, text.c_str());
  cairo_new_path(cr_);
}

int TCanvas::TextWidth(const TFont& font, std::string_view utf8) const { return Fonts::TextWidth(font, utf8); }

int TCanvas::TextHeight(const TFont& font) const { return Fonts::Metrics(font).Height(); }

void TCanvas::DrawGrayLevels(cairo_surface_t* levels, int w, int h, Point at) {
  ScopedClip picture(*this, {at.x, at.y, w, h});
  // White added to black through a coverage of g/255 comes out as exactly (g, g, g): pixman rounds
  // 255 * g / 255 back to g. Adding costs about half what blending over does, for the same pixels.
  cairo_set_source_rgb(cr_, 0, 0, 0);
  cairo_paint(cr_);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_set_operator(cr_, CAIRO_OPERATOR_ADD);
  PatternPtr mask(cairo_pattern_create_for_surface(levels));
  cairo_matrix_t place;
  cairo_matrix_init_translate(&place, -at.x, -at.y);
  cairo_pattern_set_matrix(mask.get(), &place);
  // Whole-pixel offsets and no scaling: a straight copy of coverage, never a resampled one.
  cairo_pattern_set_filter(mask.get(), CAIRO_FILTER_NEAREST);
  cairo_mask(cr_, mask.get());
}

}  // namespace tk
