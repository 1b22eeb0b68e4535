#pragma once
// A push button: OnClick when pressed and released over it, or when Space or Enter is pressed while
// it has the focus. It is never a default or cancel button: Enter or Escape elsewhere leaves it alone.
#include <string>

#include "toolkit/core/win_control.h"

namespace tk {

class TButton : public TWinControl {
  TK_CONTROL_CLASS(TButton, PushButton)

  TButton();

  const std::string& Caption() const { return caption_; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& caption);
  bool Pressed() const { return pressed_; }
  // Presses it from code (assistive technology's action): OnClick runs.
  using TWinControl::Click;

  void Paint(TCanvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  bool KeyDown(const KeyEvent& e) override;

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;

 private:
  void SetPressed(bool v);
  std::string caption_;
  bool pressed_ = false;
  bool tracking_ = false;
};

}  // namespace tk
