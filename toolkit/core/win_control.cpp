/*
 * Keeps a container's child list in step with each child's parent pointer, and walks that list for
 * hit testing, tab order and scaling. The list holds plain pointers and nothing here deletes a
 * child. Hit testing and tab collection recurse into windowed children.
 */
#include "toolkit/core/win_control.h"

#include <algorithm>

namespace tk {

TWinControl::~TWinControl() {
  for (TControl* child : controls_) child->parent_ = nullptr;
}

const PropertyTable& TWinControl::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TControl::ClassProperties()).Add("TabStop", &TControl::TabStop, &TControl::SetTabStop));
  return table;
}

void TWinControl::InsertControl(TControl* child) {
  controls_.push_back(child);
  child->parent_ = this;
}

void TWinControl::RemoveControl(TControl* child) {
  std::erase(controls_, child);
  // A child already inserted elsewhere keeps its newer parent.
  if (child->parent_ == this) child->parent_ = nullptr;
}

TControl* TWinControl::ControlAt(Point p) {
  if (!Visible() || p.x < 0 || p.y < 0 || p.x >= Width() || p.y >= Height()) return nullptr;
  Point origin = ClientOriginInForm();
  Rect mine = RectInForm();
  Point inForm{p.x + mine.x, p.y + mine.y};
  // Windowed children lie above non-windowed ones, and later ones above earlier ones.
  for (bool windowed : {true, false}) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() != windowed || !c->Visible() || !c->TakesInput()) continue;
      Rect r = c->BoundsRect().Offset(origin.x, origin.y);
      if (!r.Contains(inForm)) continue;
      // With r.x 15, a form point at x 20 becomes 5 in the child's own coordinates.
      if (auto* w = dynamic_cast<TWinControl*>(c)) return w->ControlAt({inForm.x - r.x, inForm.y - r.y});
      return c;
    }
  }
  return this;
}

void TWinControl::CollectTabStops(std::vector<TControl*>& out) const {
  std::vector<TControl*> ordered;
  for (TControl* c : controls_)
    if (c->IsWindowed()) ordered.push_back(c);
  // Stable, so children with equal TabOrder stay in creation order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (TControl* c : ordered) {
    if (!c->Visible()) continue;
    if (c->TabStop()) out.push_back(c);
    // Descends even when c is no tab stop itself; the cast relies on every windowed control being
    // a TWinControl.
    static_cast<TWinControl*>(c)->CollectTabStops(out);
  }
}

void TWinControl::ScaleTo(int m, int d) {
  TControl::ScaleTo(m, d);
  for (TControl* c : controls_) c->ScaleTo(m, d);
}

}  // namespace tk
