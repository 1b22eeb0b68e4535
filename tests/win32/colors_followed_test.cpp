// The desktop's colours changed while the window runs (SetSysColors, as the Control Panel and high
// contrast change them) are followed on the same road as every message: WM_SYSCOLORCHANGE reaches
// the window, the colours are read again and everything is painted in them. In the program's own
// process, since Wine gives a program the colours another one sets only at its next start.
#include <gtest/gtest.h>

#include <windows.h>

#include "backend/win32/win32_colors.h"
#include "backend/win32/win32_frame.h"
#include "backend/win32/win32_window.h"
#include "toolkit/app/context.h"
#include "toolkit/graphics/system_colors.h"

namespace {

class BareForm : public tk::TForm {
 public:
  std::string_view ClassName() const override { return "TBareForm"; }
  std::string_view DescriptionName() const override { return "bare"; }
};

class ColorsFollowed : public testing::Test {
 protected:
  void SetUp() override {
    context_ = tk::CreateContext();
    before_ = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    backend::UseSystemColors();
    form_.SetColor(tk::clGradientActiveCaption);
    form_.SetBounds({40, 40, 300, 200});
    window_.emplace(form_, tk::Rect{});
    frame_.emplace(form_, *window_);
    form_.Show();
    window_->Show();
  }
  void TearDown() override {
    INT index = COLOR_GRADIENTACTIVECAPTION;
    SetSysColors(1, &index, &before_);  // the prefix keeps what it had
    frame_.reset();
    window_.reset();
    tk::DestroyContext(context_);
  }

  // Handles the messages that came, as the loop's turns do, and paints a frame, until the window's
  // middle shows `expected` or many frames have passed.
  bool Shows(COLORREF expected) {
    for (int frame = 0; frame < 200; ++frame) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      frame_->Paint();
      HDC dc = GetDC(window_->Handle());
      COLORREF shown = GetPixel(dc, 100, 80);
      ReleaseDC(window_->Handle(), dc);
      if (shown == expected) return true;
    }
    return false;
  }

  tk::Context* context_ = nullptr;
  COLORREF before_ = 0;
  BareForm form_;
  std::optional<backend::Win32Window> window_;
  std::optional<backend::Win32Frame> frame_;
};

TEST_F(ColorsFollowed, SysColorChangeRepaintsInTheNewColours) {
  ASSERT_TRUE(Shows(GetSysColor(COLOR_GRADIENTACTIVECAPTION)));
  // Light high contrast's white, then inverse's black, then back.
  for (COLORREF colour : {RGB(255, 255, 255), RGB(0, 0, 0), before_}) {
    INT index = COLOR_GRADIENTACTIVECAPTION;
    ASSERT_TRUE(SetSysColors(1, &index, &colour));
    EXPECT_TRUE(Shows(colour)) << std::hex << colour;
  }
}

}  // namespace
