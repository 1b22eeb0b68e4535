#include "toolkit/core/form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "toolkit/core/exceptions.h"
#include "toolkit/core/notify.h"
#include "toolkit/graphics/cairo_ptr.h"
#include "toolkit/graphics/canvas.h"

namespace tk {

TForm::TForm() { SetTabStop(false); }

// Owned controls point at their parents inside this form: release them while the form is whole.
TForm::~TForm() { DestroyComponents(); }

const PropertyTable& TForm::ClassProperties() {
  static const PropertyTable table = std::move(PropertyTable(&TWinControl::ClassProperties())
                                                   .Add("Caption", &TForm::Caption, &TForm::SetCaption)
                                                   .Add("Icon", &TForm::Icon, &TForm::SetIcon)
                                                   .Add("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
                                                   .Add("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight));
  return table;
}

namespace {

// A density or a text height: a count of pixels, never none and never absurd.
int Positive(int v) {
  if (v <= 0 || v > 10000) throw std::invalid_argument("expected a positive integer");
  return v;
}

}  // namespace

void TForm::SetPixelsPerInch(int v) { pixels_per_inch_ = Positive(v); }

void TForm::SetTextHeight(int v) { text_height_ = Positive(v); }

const FormBindings& TForm::Bindings() const {
  static const FormBindings none;
  return none;
}

void TForm::SetBounds(Rect r) {
  // The whole client area is damaged where its size changes (the control's own invalidation covers
  // only its old and new rectangles).
  Size before{ClientWidth(), ClientHeight()};
  TWinControl::SetBounds(r);
  if (Size{ClientWidth(), ClientHeight()} != before) InvalidateFormRect(RectInForm());
}

void TForm::SetFrame(FrameExtents frame) {
  int w = ClientWidth(), h = ClientHeight();
  frame_ = frame;
  SetClientSize(w, h);
}

void TForm::SetCaption(const std::string& c) {
  caption_ = c;
  a11y::NotifyChanged();  // the title is the window manager's to draw
}

void TForm::SetClientSize(int w, int h) {
  SetBounds({Left(), Top(), std::max(w, 0) + frame_.left + frame_.right, std::max(h, 0) + frame_.top + frame_.bottom});
}

void TForm::Show() {
  shown_ = true;
  if (!active_) SelectNext(true);
  InvalidateFormRect(RectInForm());
}

void TForm::SetActive(bool active) {
  if (active == active_window_) return;
  active_window_ = active;
  a11y::NotifyChanged();  // nothing of ours repaints for it
  // The focus is where it was; a reader hears it again as the window comes back.
  if (active) a11y::NotifyFocus(active_);
}

void TForm::SetActiveControl(TControl* control) {
  if (control == active_) return;
  TControl* old = active_;
  active_ = control;
  if (old) old->FocusChanged(false);
  if (active_) active_->FocusChanged(true);
  a11y::NotifyFocus(active_);
}

void TForm::SelectNext(bool forward) {
  std::vector<TControl*> stops;
  CollectTabStops(stops);
  std::erase_if(stops, [](TControl* c) { return !c->CanFocus(); });
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), active_);
  size_t n = stops.size();
  size_t next;
  if (it == stops.end())
    next = forward ? 0 : n - 1;
  else
    next = (static_cast<size_t>(it - stops.begin()) + (forward ? 1 : n - 1)) % n;
  SetActiveControl(stops[next]);
}

bool TForm::Contains(const TControl* ancestor, const TControl* c) const {
  for (; c; c = c->Parent())
    if (c == ancestor) return true;
  return false;
}

void TForm::ControlHidden(TControl* control) {
  if (Contains(control, capture_)) capture_ = nullptr;
  if (!Contains(control, active_)) return;
  // The focus goes to the nearest container that can hold it, else to the next tab stop.
  for (TControl* c = control->Parent(); c; c = c->Parent()) {
    if (c->CanFocus()) {
      SetActiveControl(c);
      return;
    }
  }
  SetActiveControl(nullptr);
  SelectNext(true);
}

void TForm::DispatchMouse(TControl* target, const MouseEvent& event) {
  Rect r = target->RectInForm();
  MouseEvent local = event;
  local.x -= r.x;
  local.y -= r.y;
  switch (event.type) {
    case MouseEvent::Type::Down: target->MouseDown(local); break;
    case MouseEvent::Type::Up: target->MouseUp(local); break;
    case MouseEvent::Type::Move: target->MouseMove(local); break;
  }
}

void TForm::HandleMouse(const MouseEvent& event) {
  Guarded([&] {
    TControl* target = capture_ ? capture_ : ControlAt({event.x, event.y});
    if (!target) return;
    if (event.type == MouseEvent::Type::Down) {
      if (event.button != MouseButton::Left) return;
      capture_ = target;
      if (target->CanFocus()) target->SetFocus();
    } else if (event.type == MouseEvent::Type::Up) {
      if (event.button != MouseButton::Left) return;
      capture_ = nullptr;
    }
    // A handler run by the focus change may have hidden the target.
    if (target->Showing()) DispatchMouse(target, event);
  });
}

void TForm::HandleKey(const KeyEvent& event) {
  Guarded([&] {
    if (event.key == Key::F4 && event.Has(kAlt)) {
      Close();
      return;
    }
    for (TControl* c = active_ ? active_ : this; c; c = c->Parent())
      if (c->KeyDown(event)) return;
    if (event.key == Key::Tab && !event.Has(kCtrl) && !event.Has(kAlt)) SelectNext(!event.Has(kShift));
  });
}

void TForm::InvalidateFormRect(Rect r) {
  a11y::NotifyChanged();
  r = r.Intersect(RectInForm());
  if (r.Empty()) return;
  // Merge with what overlaps, repeatedly, so that the list stays short and never paints twice.
  for (auto it = damage_.begin(); it != damage_.end();) {
    if (!it->Intersect(r.Inflate(1)).Empty()) {
      r = r.Union(*it);
      damage_.erase(it);
      it = damage_.begin();
    } else {
      ++it;
    }
  }
  damage_.push_back(r);
}

std::vector<Rect> TForm::TakeDamage() { return std::exchange(damage_, {}); }

namespace {

// What of `area` the given rectangles leave uncovered: rectangles apart from one another.
std::vector<Rect> Uncovered(Rect area, const std::vector<Rect>& covers) {
  std::vector<Rect> left{area}, next;
  for (const Rect& c : covers) {
    next.clear();
    for (const Rect& r : left) {
      Rect common = r.Intersect(c);
      if (common.Empty()) {
        next.push_back(r);
        continue;
      }
      // Up to four pieces of r lie outside c: above, below, left and right of the common part.
      Rect pieces[] = {{r.x, r.y, r.w, common.y - r.y},
                       {r.x, common.Bottom(), r.w, r.Bottom() - common.Bottom()},
                       {r.x, common.y, common.x - r.x, common.h},
                       {common.Right(), common.y, r.Right() - common.Right(), common.h}};
      for (const Rect& piece : pieces)
        if (!piece.Empty()) next.push_back(piece);
    }
    left.swap(next);
    if (left.empty()) break;
  }
  return left;
}

bool Covered(Rect area, const std::vector<Rect>& covers) { return Uncovered(area, covers).empty(); }

// A part of the client area: rectangles apart from one another.
using Region = std::vector<Rect>;

Region Intersect(const Region& region, Rect r) {
  Region common;
  for (const Rect& part : region)
    if (Rect c = part.Intersect(r); !c.Empty()) common.push_back(c);
  return common;
}

Region Uncovered(const Region& region, const std::vector<Rect>& covers) {
  if (covers.empty()) return region;
  Region left;
  for (const Rect& part : region) {
    std::vector<Rect> pieces = Uncovered(part, covers);
    left.insert(left.end(), pieces.begin(), pieces.end());
  }
  return left;
}

std::vector<Rect> OpaqueChildren(const TWinControl& container) {
  std::vector<Rect> covers;
  for (TControl* child : container.Controls())
    if (child->Visible() && child->Opaque()) covers.push_back(child->RectInForm());
  return covers;
}

void PaintControl(TControl& control, TCanvas& canvas, const Region& area);

// Children in painting order: the non-windowed ones on the container's own surface, beneath all
// windowed ones. A child hidden in this area by opaque children painted after it is skipped (the
// picture under its tiles, until a tile goes).
void PaintChildren(const TWinControl& container, TCanvas& canvas, const Region& area) {
  std::vector<TControl*> order;
  for (bool windowed : {false, true})
    for (TControl* child : container.Controls())
      if (child->IsWindowed() == windowed) order.push_back(child);
  // From the top down, so that each child is checked against the opaque ones above it, gathered once.
  std::vector<bool> shows(order.size());
  std::vector<Rect> covers;
  for (size_t i = order.size(); i-- > 0;) {
    if (!order[i]->Visible()) continue;
    Region clip = Intersect(area, order[i]->RectInForm());
    shows[i] = std::any_of(clip.begin(), clip.end(), [&](Rect r) { return !Covered(r, covers); });
    if (order[i]->Opaque()) covers.insert(covers.end(), clip.begin(), clip.end());
  }
  for (size_t i = 0; i < order.size(); ++i)
    if (shows[i]) PaintControl(*order[i], canvas, area);
}

// The control and what it holds, clipped to the part of `area` it covers: the canvas's clip narrows
// along the way down, so that a control can ask it what it need not draw.
void PaintControl(TControl& control, TCanvas& canvas, const Region& area) {
  if (!control.Visible()) return;
  Rect bounds = control.RectInForm();
  Region clip = Intersect(area, bounds);
  if (clip.empty()) return;
  canvas.Save();
  canvas.SetOrigin({0, 0});
  canvas.ClipTo(bounds);
  auto* container = dynamic_cast<TWinControl*>(&control);
  // A container draws only what its opaque children leave showing: a notebook and its page are not
  // painted beneath a question that goes, only to be painted over.
  Region own = container ? Uncovered(clip, OpaqueChildren(*container)) : clip;
  bool narrowed = own != clip;
  if (narrowed) {
    canvas.Save();
    canvas.ClipTo(own);
  }
  canvas.SetOrigin({bounds.x, bounds.y});
  if (!own.empty()) Guarded([&] { control.Paint(canvas); });
  if (narrowed) canvas.Restore();
  if (container) {
    canvas.SetOrigin({0, 0});
    PaintChildren(*container, canvas, clip);
  }
  canvas.Restore();
}

}  // namespace

void TForm::Paint(TCanvas& canvas) { canvas.FillRect(RectInForm(), Color()); }

std::vector<Rect> TForm::PaintDamage(cairo_surface_t* target) {
  std::vector<Rect> damage = TakeDamage();
  if (damage.empty()) return damage;
  {
    ContextPtr cr(cairo_create(target));
    TCanvas canvas(cr.get(), damage);
    PaintControl(*this, canvas, damage);
  }
  cairo_surface_flush(target);
  return damage;
}

void TForm::KeepDesign() {
  if (design_) return;
  design_ = Design{pixels_per_inch_, Font().Height, {ClientWidth(), ClientHeight()}};
  scale_ = {design_->font_height, 1, 1};
}

void TForm::ScaleTo(const FormScale& scale) {
  KeepDesign();
  // The frame keeps its place on the screen; the client area and everything in it scales.
  // First, so that children already draw and lay out their own parts at the new factor.
  scale_ = scale;
  TFont font = Font();
  font.Height = scale.font_height;
  SetFont(font);
  int cw = MulDiv(design_->client.w, scale.m, scale.d), ch = MulDiv(design_->client.h, scale.m, scale.d);
  for (TControl* c : Controls()) c->ScaleTo(scale.m, scale.d);
  SetClientSize(cw, ch);
  InvalidateFormRect({0, 0, cw, ch});
}

}  // namespace tk
