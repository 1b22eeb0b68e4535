// The form's outer bounds and its client area are one fact seen two ways: whatever changes one (the
// description, the desktop resizing the window, a relayout, the window manager reporting its real
// frame) shows in the other, and the frame a window is fitted to a screen with is the one it has.
#include <gtest/gtest.h>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/core/form_layout.h"

namespace {

// Outer size less the frame's edges is the client area.
void ExpectAgree(const tk::TForm& form) {
  tk::FrameExtents e = form.Frame();
  EXPECT_EQ(form.Width(), form.ClientWidth() + e.left + e.right);
  EXPECT_EQ(form.Height(), form.ClientHeight() + e.top + e.bottom);
}

TEST(FormFrame, OuterBoundsFollowEveryChangeOfTheClientArea) {
  auto form = testing_support::BuildQuizForm();
  EXPECT_EQ(form->Frame(), tk::kDefaultFrame);
  EXPECT_EQ(form->BoundsRect(), (tk::Rect{129, 119, 1153, 566})) << "as the description gives it";
  ExpectAgree(*form);

  backend::HeadlessWindow window(*form);
  window.Resize(1400, 700);
  EXPECT_EQ(form->ClientWidth(), 1400);
  ExpectAgree(*form);
  EXPECT_EQ(form->Left(), 129) << "a resize leaves the frame where it is";

  // The window manager's own frame: the client area stays, the outer size follows.
  form->SetFrame({2, 20, 2, 2});
  EXPECT_EQ(form->ClientWidth(), 1400);
  EXPECT_EQ(form->ClientHeight(), 700);
  EXPECT_EQ(form->Width(), 1404);
  EXPECT_EQ(form->Height(), 722);

  ASSERT_TRUE(window.ScreenChanged({144, {}}));
  ExpectAgree(*form);
}

TEST(FormFrame, AWindowIsFittedToTheWorkAreaWithTheFrameItHas) {
  auto form = testing_support::BuildQuizForm();
  // The designed 1137 x 527 with the assumed frame is 1153 x 566: too tall for this area; with a thin
  // frame it fits as designed.
  const tk::ScreenInfo screen(96, {0, 0, 1150, 560});
  EXPECT_LT(tk::ScaleFor(*form, screen).font_height, form->DesignFontHeight());
  form->SetFrame({2, 20, 2, 2});
  EXPECT_EQ(tk::ScaleFor(*form, screen), (tk::FormScale{form->DesignFontHeight(), 1, 1}));
}

}  // namespace
