/*
 * A button that follows the mouse from press to release and clicks only if the release is inside.
 * `tracking_` says a press began here, while `pressed_` says how it looks, so dragging out raises
 * the button without giving up the press. Keys skip both and click at once.
 */
#include "toolkit/controls/button.h"

#include "toolkit/graphics/canvas.h"

namespace tk {

TButton::TButton() { SetTabStop(true); }

const PropertyTable& TButton::ClassProperties() {
  static const PropertyTable table =
      std::move(PropertyTable(&TWinControl::ClassProperties())
                    .Add("Caption", &TButton::Caption, &TButton::SetCaption)
                    .Add("OnClick", &TButton::ClickHandler, &TButton::SetOnClick));
  return table;
}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TButton::SetPressed(bool v) {
  if (v == pressed_) return;
  pressed_ = v;
  Invalidate();
}

void TButton::Paint(TCanvas& canvas) {
  Rect r{0, 0, Width(), Height()};
  Rect face = canvas.DrawBevel(pressed_ ? BevelKind::Pressed : BevelKind::ButtonFace, r);
  canvas.FillRect(face, clBtnFace);
  const TFont& font = Font();
  // The caption moves with the pressed face: 40 pixels of text in a width of 75 start at 17, or at
  // 18 when pressed.
  int shift = pressed_ ? 1 : 0;
  int x = (Width() - canvas.TextWidth(font, caption_)) / 2 + shift;
  int y = (Height() - canvas.TextHeight(font)) / 2 + shift;
  canvas.TextOut(x, y, caption_, font);
  if (Focused()) canvas.DottedFocusRect(r.Inflate(-Scaled(4)), Scaled(1));
}

void TButton::MouseDown(const MouseEvent&) {
  tracking_ = true;
  SetPressed(true);
}

void TButton::MouseMove(const MouseEvent& e) {
  if (tracking_) SetPressed(Rect{0, 0, Width(), Height()}.Contains({e.x, e.y}));
}

void TButton::MouseUp(const MouseEvent& e) {
  if (!tracking_) return;
  tracking_ = false;
  bool inside = Rect{0, 0, Width(), Height()}.Contains({e.x, e.y});
  // Raised before the click, so that the OnClick handler already finds the button up.
  SetPressed(false);
  if (inside) Click();
}

bool TButton::KeyDown(const KeyEvent& e) {
  // With a modifier held the key is reported as not handled, so Shift+Space does not click.
  if ((e.key != Key::Space && e.key != Key::Enter) || e.modifiers != 0) return false;
  Click();
  return true;
}

}  // namespace tk
