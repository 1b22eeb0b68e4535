/*
 * Carries out what controls have in common: place, visibility, inherited font and colour, focus
 * and repainting. Lookups climb the parent_ chain: a font or colour comes from the nearest control
 * that sets one, and the form is found at the top. Setters that change the look call Invalidate,
 * which turns the area into form coordinates and hands it to the form.
 */
#include "toolkit/core/control.h"

#include <cstdlib>

#include "toolkit/core/control_accessible.h"
#include "toolkit/core/form.h"
#include "toolkit/core/notify.h"
#include "toolkit/core/win_control.h"

namespace tk {

// The product is taken in 64 bits so that it can't overflow before the division; d must not be
// zero. Division truncates, so half of d is added first: 5 * 3 / 2 gives (15 + 1) / 2 = 8, and -5
// gives (-15 - 1) / 2 = -8.
int MulDiv(int value, int m, int d) {
  long long p = static_cast<long long>(value) * m;
  long long half = std::llabs(d) / 2;
  return static_cast<int>(((p >= 0) == (d > 0) ? p + half : p - half) / d);
}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

// Made on first use rather than in the constructor, where the virtual CreateAccessible would not
// yet reach the derived class's version. Later calls return the same node.
a11y::Node& TControl::Accessible() {
  if (!accessible_) accessible_ = CreateAccessible();
  return *accessible_;
}

std::unique_ptr<a11y::Node> TControl::CreateAccessible() { return std::make_unique<a11y::ControlNode>(*this); }

const PropertyTable& TControl::ClassProperties() {
  static const PropertyTable table = std::move(PropertyTable()
                                                   .Add("Left", &TControl::Left, &TControl::SetLeft)
                                                   .Add("Top", &TControl::Top, &TControl::SetTop)
                                                   .Add("Width", &TControl::Width, &TControl::SetWidth)
                                                   .Add("Height", &TControl::Height, &TControl::SetHeight)
                                                   .Add("Visible", &TControl::Visible, &TControl::SetVisible)
                                                   .Add("Font", &TControl::Font, &TControl::SetFont)
                                                   .Add("Color", &TControl::Color, &TControl::SetColor)
                                                   .Add("TabOrder", &TControl::TabOrder, &TControl::SetTabOrder)
                                                   .Add("Hint", &TControl::Hint, &TControl::SetHint));
  return table;
}

void TControl::SetBounds(Rect r) {
  if (r == bounds_) return;
  // Called before and after the change, so that both the area left and the area newly covered are
  // repainted.
  Invalidate();
  bounds_ = r;
  Invalidate();
}

void TControl::SetHint(const std::string& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  a11y::NotifyChanged();  // nothing repaints for it
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  // InvalidateRect asks for no repaint of a control that is not visible, so hiding must invalidate
  // before the flag changes and showing after it.
  if (!v) Invalidate();
  visible_ = v;
  if (v) Invalidate();
  // The form hears of it once visible_ is false, so Showing and CanFocus already answer false for
  // this control.
  if (TForm* form = ParentForm(); form && !v) form->ControlHidden(this);
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);  // sets parent_ when the container accepts us
  // A font inherited from the parent may differ under the new one, even though font_ is untouched.
  FontChanged();
  Invalidate();
}

int TControl::Scaled(int length) const {
  TForm* form = ParentForm();
  return form ? form->ScaledLength(length) : length;
}

// A form without a parent finds itself; a control whose topmost ancestor is no form gets null,
// which callers must test for.
TForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

const TFont& TControl::Font() const {
  static const TFont kDefault;
  for (const TControl* c = this; c; c = c->parent_)
    if (c->font_) return *c->font_;
  return kDefault;
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  FontChanged();
  Invalidate();
}

TColor TControl::Color() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (c->color_) return *c->color_;
  return clBtnFace;
}

void TControl::SetColor(TColor color) {
  color_ = color;
  Invalidate();
}

void TControl::Paint(TCanvas&) {}

bool TControl::CanFocus() const { return IsWindowed() && tab_stop_ && Showing() && ParentForm(); }

bool TControl::Focused() const {
  TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

void TControl::SetFocus() {
  if (TForm* form = ParentForm()) form->SetActiveControl(this);
}

Point TControl::ClientOriginInForm() const {
  Rect r = RectInForm();
  return {r.x, r.y};
}

// The topmost control lies at 0, 0 whatever its own left and top are. Below it, the parent's
// origin comes from the parent's own RectInForm, so offsets add up level by level: a child at 5 in
// a panel at 20 starts at 25.
Rect TControl::RectInForm() const {
  if (!parent_) return {0, 0, bounds_.w, bounds_.h};
  Point origin = parent_->ClientOriginInForm();
  return bounds_.Offset(origin.x, origin.y);
}

void TControl::Invalidate() { InvalidateRect({0, 0, bounds_.w, bounds_.h}); }

void TControl::InvalidateRect(Rect local) {
  // What a reader hears changes with what the screen shows (even where it is hidden just now).
  a11y::NotifyChanged();
  if (!visible_) return;
  TForm* form = ParentForm();
  if (!form) return;
  Rect mine = RectInForm();
  // Cut to the control's own rectangle, so that an oversized area does not make its neighbours
  // repaint.
  form->InvalidateFormRect(local.Offset(mine.x, mine.y).Intersect(mine));
}

void TControl::ScaleTo(int m, int d) {
  // The design is recorded only once, so every later call starts from the same numbers and not
  // from an already rounded result.
  if (!design_) design_ = Design{bounds_, font_ ? font_->Height : 0};
  // Edges scale, not sizes: rounding left and width apart would open gaps between controls that
  // touched and change by a pixel how far they overlap.
  const Rect& r = design_->bounds;
  // At 3/2, a control at 3 with width 5 gets left 5 and right 12, hence width 7. A neighbour
  // starting at 8 also lands on 12 and still touches it; scaling the width by itself would give 8
  // and overlap by a pixel.
  int left = MulDiv(r.x, m, d), top = MulDiv(r.y, m, d);
  bounds_ = {left, top, MulDiv(r.Right(), m, d) - left, MulDiv(r.Bottom(), m, d) - top};
  if (font_) font_->Height = MulDiv(design_->font_height, m, d);
  FontChanged();
}

void TControl::Click() {
  // Calling an empty std::function throws, so a control without a handler has to be passed over.
  if (OnClick) OnClick(this);
}

}  // namespace tk
