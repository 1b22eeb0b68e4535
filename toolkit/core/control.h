#pragma once
// A visible thing with a place in its parent. Non-windowed controls draw on their parent's own surface,
// beneath every windowed sibling; windowed ones (TWinControl) stack among themselves in creation order.
#include <memory>
#include <optional>
#include <string>

#include "toolkit/accessibility/accessible.h"
#include "toolkit/base/font.h"
#include "toolkit/base/geometry.h"
#include "toolkit/base/input.h"
#include "toolkit/core/component.h"
#include "toolkit/core/properties.h"

// A control class's identity: TK_COMPONENT_CLASS, and the role that tells assistive technology what
// kind of thing it is (a11y::Role), as data of the class.
#define TK_CONTROL_CLASS(Name, role)                                                    \
  TK_COMPONENT_CLASS(Name)                                                              \
  static constexpr ::tk::a11y::Role kAccessibleRole = ::tk::a11y::Role::role;           \
  ::tk::a11y::Role AccessibleRole() const override { return kAccessibleRole; }

namespace tk {

class TCanvas;
class TForm;
class TWinControl;

class TControl : public TComponent {
 public:
  ~TControl() override;

  TK_PROPERTY_TABLE

  // Geometry, in the parent's client coordinates.
  int Left() const { return bounds_.x; }
  int Top() const { return bounds_.y; }
  int Width() const { return bounds_.w; }
  int Height() const { return bounds_.h; }
  Rect BoundsRect() const { return bounds_; }
  void SetLeft(int v) { SetBounds({v, bounds_.y, bounds_.w, bounds_.h}); }
  void SetTop(int v) { SetBounds({bounds_.x, v, bounds_.w, bounds_.h}); }
  void SetWidth(int v) { SetBounds({bounds_.x, bounds_.y, v, bounds_.h}); }
  void SetHeight(int v) { SetBounds({bounds_.x, bounds_.y, bounds_.w, v}); }
  virtual void SetBounds(Rect r);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Visible, and so are all its parents up to the form.
  bool Showing() const;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  TForm* ParentForm() const;

  // Font and colour: the control's own where it sets one, else its parent's.
  const TFont& Font() const;
  void SetFont(const TFont& font);
  TColor Color() const;
  void SetColor(TColor color);

  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int v) { tab_order_ = v; }
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool v) { tab_stop_ = v; }

  // Words a screen reader says after the control's name; never drawn.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);

  TNotifyEvent OnClick;
  const TNotifyEvent& ClickHandler() const { return OnClick; }
  void SetOnClick(TNotifyEvent e) { OnClick = std::move(e); }

  virtual bool IsWindowed() const { return false; }
  // Whether clicks land on this control; false lets them through to what lies beneath.
  virtual bool TakesInput() const { return false; }

  // Drawing, in the control's own coordinates; the canvas is clipped to the control and the damage.
  virtual void Paint(TCanvas& canvas);
  // Whether Paint covers every pixel of the control, so that what lies beneath need not be drawn.
  virtual bool Opaque() const { return false; }
  // Does now the work the control's first drawing would otherwise do, so that showing it later costs
  // no more than drawing the rest: a picture decodes, even one hidden under others, and is kept where
  // canvases like `like` draw (on a display's server, say; a null `like` keeps it in this process).
  // The platform calls it on the form once, after the first frame is on the screen, when no input
  // waits.
  virtual void PrepareForDrawing(const TCanvas* /*like*/) {}
  // Lets go of what drawing keeps on the platform's side (a picture on a display's server); the
  // platform calls it on the form before it closes the surfaces drawn on.
  virtual void ReleaseDrawing() {}

  // Input, in the control's own coordinates. KeyDown returns whether the key was used.
  virtual void MouseDown(const MouseEvent&) {}
  virtual void MouseUp(const MouseEvent&) {}
  virtual void MouseMove(const MouseEvent&) {}
  virtual bool KeyDown(const KeyEvent&) { return false; }
  virtual void FocusChanged(bool /*focused*/) { Invalidate(); }

  bool CanFocus() const;
  bool Focused() const;
  void SetFocus();

  // Where this control lies in the form's client area, and where its children's origin is.
  virtual Rect RectInForm() const;
  virtual Point ClientOriginInForm() const;

  void Invalidate();
  void InvalidateRect(Rect local);

  // A length of the toolkit's own drawing (a radio circle, focus-mark dots, a padding) at the window's
  // density: scaled by the factor the window description was, so it grows with the text. Unchanged at
  // the design density.
  int Scaled(int length) const;

  // Lays the control out at m/d of its design (the window's density rule): position, size and own
  // font, from what they were before it was first scaled, so that scaling again and again loses
  // nothing to rounding. The edges are what scale, so the right edge is the scaled left + width.
  virtual void ScaleTo(int m, int d);

  // What assistive technology is told first: its kind (set by TK_CONTROL_CLASS) and its name (a
  // control with a caption gives that).
  virtual a11y::Role AccessibleRole() const { return a11y::Role::Filler; }
  virtual std::string AccessibleName() const { return {}; }
  // Its description for assistive technology, made when first asked for.
  a11y::Node& Accessible();
  // The node that has the focus while this control has it: an option inside a group, say.
  virtual a11y::Node& FocusedAccessible() { return Accessible(); }

 protected:
  // A ControlNode, which tells the role, the name, the place, the states and the children. A control
  // kind whose node says more (its actions, its own states or children) makes it in its own
  // *_accessible.cpp.
  virtual std::unique_ptr<a11y::Node> CreateAccessible();
  virtual void Click();
  // Called after the font a control draws with may have changed (own or inherited).
  virtual void FontChanged() {}

 private:
  friend class TWinControl;
  Rect bounds_;
  bool visible_ = true;
  TWinControl* parent_ = nullptr;
  std::optional<TFont> font_;
  // Bounds and own font height as designed: kept when the control is first scaled.
  struct Design {
    Rect bounds;
    int font_height = 0;
  };
  std::optional<Design> design_;
  std::optional<TColor> color_;
  int tab_order_ = 0;
  std::string hint_;
  bool tab_stop_ = false;
  std::unique_ptr<a11y::Node> accessible_;
};

// Multiplies and divides with rounding, as scaling of whole-pixel geometry needs.
int MulDiv(int value, int m, int d);

}  // namespace tk
