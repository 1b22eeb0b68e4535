#include "toolkit/graphics/canvas.h"

#include <algorithm>
#include <string>

#include "toolkit/graphics/fonts.h"

namespace tk {

void TCanvas::SetColor(TColor color) {
  Rgb c = ColorToRgb(color);
  cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void TCanvas::ClipTo(Rect r) {
  cairo_identity_matrix(cr_);
  cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  cairo_clip(cr_);
  cairo_translate(cr_, origin_.x, origin_.y);
}

void TCanvas::SetOrigin(Point p) {
  origin_ = p;
  cairo_identity_matrix(cr_);
  cairo_translate(cr_, p.x, p.y);
}

void TCanvas::FillRect(Rect r, TColor color) {
  if (r.Empty()) return;
  SetColor(color);
  cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
  cairo_fill(cr_);
}

Rect TCanvas::Bevel(Rect r, std::initializer_list<BevelRing> rings) {
  for (const BevelRing& ring : rings) {
    if (r.Empty()) break;
    FillRect({r.x, r.y, r.w, 1}, ring.top_left);
    FillRect({r.x, r.y, 1, r.h}, ring.top_left);
    FillRect({r.x, r.Bottom() - 1, r.w, 1}, ring.bottom_right);
    FillRect({r.Right() - 1, r.y, 1, r.h}, ring.bottom_right);
    r = r.Inflate(-1);
  }
  return r;
}

void TCanvas::DottedFocusRect(Rect r, int dot) {
  SetColor(clBlack);
  for (int x = r.x; x < r.Right(); x += 2 * dot) {
    cairo_rectangle(cr_, x, r.y, std::min(dot, r.Right() - x), dot);
    cairo_rectangle(cr_, x, r.Bottom() - dot, std::min(dot, r.Right() - x), dot);
  }
  for (int y = r.y; y < r.Bottom(); y += 2 * dot) {
    cairo_rectangle(cr_, r.x, y, dot, std::min(dot, r.Bottom() - y));
    cairo_rectangle(cr_, r.Right() - dot, y, dot, std::min(dot, r.Bottom() - y));
  }
  cairo_fill(cr_);
}

void TCanvas::TextOut(int x, int y, std::string_view utf8, const TFont& font) {
  if (utf8.empty()) return;
  std::string text(utf8);
  cairo_set_scaled_font(cr_, Fonts::Scaled(font));
  SetColor(font.Color);
  cairo_move_to(cr_, x, y + Fonts::Metrics(font).ascent);
  cairo_show_text(cr_, text.c_str());
  cairo_new_path(cr_);
}

int TCanvas::TextWidth(const TFont& font, std::string_view utf8) const { return Fonts::TextWidth(font, utf8); }

int TCanvas::TextHeight(const TFont& font) const { return Fonts::Metrics(font).Height(); }

}  // namespace tk
