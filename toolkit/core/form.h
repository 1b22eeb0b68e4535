#pragma once
// A top-level window. Its Left/Top/Width/Height are the outer frame on the screen; its children live
// in the client area inside the frame, which is the outer size less the frame's edges. The form
// routes input to its controls, keeps the keyboard focus, and collects the rectangles that need
// repainting.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/form_bindings.h"
#include "toolkit/core/win_control.h"

// The backend's surface, as cairo names it; the form paints into it without needing cairo's header.
typedef struct _cairo_surface cairo_surface_t;

namespace tk {

class TCanvas;

// The frame we assume around the client area where the desktop reports none.
struct FrameExtents {
  int left = 8, top = 31, right = 8, bottom = 8;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};
inline constexpr FrameExtents kDefaultFrame{};

// How a window is laid out: its default font's height, and the factor m/d every position, size and
// other font is scaled by from its design (the text height of that font over the recorded one).
struct FormScale {
  int font_height = 0;
  int m = 1, d = 1;
  friend bool operator==(const FormScale&, const FormScale&) = default;
};

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  TK_PROPERTY_TABLE
  // The fields and handlers of the concrete form class.
  virtual const FormBindings& Bindings() const;
  // The name of the built-in window description this form is read from.
  virtual std::string_view DescriptionName() const = 0;

  const std::string& Caption() const { return caption_; }
  a11y::Role AccessibleRole() const override { return a11y::Role::Frame; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& c);
  const ResourceRef& Icon() const { return icon_; }
  void SetIcon(const ResourceRef& icon) { icon_ = icon; }

  // The density the window is laid out for (the description's design density until it is scaled),
  // and the text height of the default font at the design density. Both positive; a setter throws
  // std::invalid_argument for anything else.
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int v);
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int v);
  // What the description designed: its density, its default font's height and its client area.
  int DesignPixelsPerInch() const { return design_ ? design_->pixels_per_inch : pixels_per_inch_; }
  int DesignFontHeight() const { return design_ ? design_->font_height : Font().Height; }
  Size DesignClientSize() const { return design_ ? design_->client : Size{ClientWidth(), ClientHeight()}; }

  int ClientWidth() const { return std::max(Width() - frame_.left - frame_.right, 0); }
  int ClientHeight() const { return std::max(Height() - frame_.top - frame_.bottom, 0); }
  // The desktop resized the window: nothing is laid out again, the new area just needs painting.
  void SetClientSize(int w, int h);
  void SetBounds(Rect r) override;
  // The frame around the client area: the one the desktop reports once it has, else kDefaultFrame.
  // A new frame keeps the client area's size; the outer size follows.
  FrameExtents Frame() const { return frame_; }
  void SetFrame(FrameExtents frame);

  Rect RectInForm() const override { return {0, 0, ClientWidth(), ClientHeight()}; }
  Point ClientOriginInForm() const override { return {0, 0}; }

  // Shown for the first time: the keyboard focus goes to the first tab stop.
  void Show();
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }
  // The program has shown the form, and readers are told it shows. Whether the display has put the
  // window on the screen yet is another fact, the platform's own: the form is shown before its first
  // frame is painted, and headless there is no display at all.
  bool IsShown() const { return shown_; }
  // Whether the desktop sends the keyboard to this window.
  bool Active() const { return active_window_; }
  void SetActive(bool active);

  TControl* ActiveControl() const { return active_; }
  void SetActiveControl(TControl* control);
  void SelectNext(bool forward);

  // Input in client coordinates. An exception from a control or handler is reported, not thrown.
  void HandleMouse(const MouseEvent& event);
  void HandleKey(const KeyEvent& event);

  // Called by a control that has just been hidden: focus and mouse capture must not stay inside it.
  void ControlHidden(TControl* control);

  // Damage: rectangles of the client area that need painting, merged where they overlap.
  void InvalidateFormRect(Rect r);
  bool HasDamage() const { return !damage_.empty(); }
  std::vector<Rect> TakeDamage();
  // Paints all that is damaged into `target` (an image of the client area) in one walk through the
  // controls, under one clip made of every damaged rectangle, and returns those rectangles for the
  // backend to put on the screen; nothing when nothing was damaged. Every backend paints this way.
  std::vector<Rect> PaintDamage(cairo_surface_t* target);

  void Paint(TCanvas& canvas) override;
  // The node above the form's own for assistive technology: the application's, once it holds the form.
  a11y::Node* AccessibleParent() const { return accessible_parent_; }
  void SetAccessibleParent(a11y::Node* parent) { accessible_parent_ = parent; }
  // Lays the whole window out at `scale` from its design; what it shows stays (the page, what is
  // hidden, the focus), and all of it is to be painted again. Also sets the factor ScaledLength uses.
  void ScaleTo(const FormScale& scale);
  // Keeps what the description designed (once), before anything lays the window out.
  void KeepDesign();
  FormScale Scale() const { return design_ ? scale_ : FormScale{Font().Height, 1, 1}; }
  int ScaledLength(int length) const { return MulDiv(length, scale_.m, scale_.d); }

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;

 private:
  void DispatchMouse(TControl* target, const MouseEvent& event);
  bool Contains(const TControl* ancestor, const TControl* c) const;

  std::string caption_;
  ResourceRef icon_;
  int pixels_per_inch_ = 96;
  int text_height_ = 13;
  struct Design {
    int pixels_per_inch;
    int font_height;
    Size client;
  };
  std::optional<Design> design_;  // kept when the window is first scaled
  FormScale scale_;
  FrameExtents frame_ = kDefaultFrame;
  bool closed_ = false;
  bool shown_ = false;
  bool active_window_ = false;
  TControl* active_ = nullptr;
  TControl* capture_ = nullptr;
  a11y::Node* accessible_parent_ = nullptr;
  std::vector<Rect> damage_;
};

}  // namespace tk
