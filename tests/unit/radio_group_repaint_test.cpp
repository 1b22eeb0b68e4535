// The option group repaints only the parts of a row whose look changes (the circle on a press, the
// dotted mark on a focus change), and what it repaints leaves the window exactly as a whole repaint would;
// so do answers (the group goes, the notebook beneath it shows) and page switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"

namespace {

using tk::Rect;

long AreaInside(const std::vector<Rect>& painted, Rect area) {
  long sum = 0;
  for (const Rect& r : painted) {
    Rect in = r.Intersect(area);
    sum += static_cast<long>(in.w) * in.h;
  }
  return sum;
}

// Repaints the whole window and reports the first pixel the damage-only painting got wrong.
void ExpectSameAsWholeRepaint(TForm1& form, backend::HeadlessWindow& window, const std::string& step) {
  testing_support::RgbImage incremental = testing_support::FromSurface(window.Surface());
  form.InvalidateFormRect({0, 0, form.ClientWidth(), form.ClientHeight()});
  window.Render();
  testing_support::PictureDifference d =
      testing_support::Compare(incremental, testing_support::FromSurface(window.Surface()));
  ASSERT_TRUE(d.same_size);
  if (d.pixels > 0) ADD_FAILURE() << step << ": stale pixel at (" << d.first_x << ", " << d.first_y << ")";
}

TEST(RadioGroupRepaint, PressAndFocusRepaintOnlyTheirMarksAndLeaveNothingStale) {
  for (int option = 0; option < 3; ++option) {
    SCOPED_TRACE("option " + std::to_string(option));
    auto form = testing_support::BuildQuizForm();
    backend::HeadlessWindow window(*form);
    tk::TRadioGroup& group = *form->RadioGroup1;
    ASSERT_FALSE(group.Focused());  // so that the press brings the focus mark too
    Rect at = group.RectInForm();
    Rect row = group.ItemRect(option);
    int x = at.x + row.x + row.w / 2, y = at.y + row.y + row.h / 2;
    int title_x = at.x + 20, title_y = at.y + 2;

    tk::MouseEvent press;
    press.type = tk::MouseEvent::Type::Down;
    press.x = x;
    press.y = y;
    form->HandleMouse(press);
    // Only the pressed circle and the first option's new focus mark have changed: not whole rows, and
    // not the empty right-hand half of the rows from the first to the pressed one.
    EXPECT_LT(AreaInside(window.Render(), at), static_cast<long>(row.w) * row.h * (option + 1) / 2);
    ExpectSameAsWholeRepaint(*form, window, "pressed");

    window.MouseMove(title_x, title_y);
    ExpectSameAsWholeRepaint(*form, window, "dragged off the option");
    window.MouseMove(x, y);
    ExpectSameAsWholeRepaint(*form, window, "dragged back");
    window.MouseUp(title_x, title_y);
    ExpectSameAsWholeRepaint(*form, window, "released off the option");
    EXPECT_EQ(group.ItemIndex(), -1);

    window.Key(tk::Key::Tab);
    ASSERT_FALSE(group.Focused());
    ExpectSameAsWholeRepaint(*form, window, "focus gone");
    window.Key(tk::Key::Tab, tk::kShift);
    ASSERT_TRUE(group.Focused());
    ExpectSameAsWholeRepaint(*form, window, "focus back");
    window.MouseDown(x, y);
    ExpectSameAsWholeRepaint(*form, window, "pressed with the focus already there");
    window.MouseUp(title_x, title_y);
    ExpectSameAsWholeRepaint(*form, window, "released off the option again");
  }
}

TEST(RadioGroupRepaint, AnswersAndPageSwitchesLeaveTheWindowAsAWholeRepaintWould) {
  auto form = testing_support::BuildQuizForm();
  backend::HeadlessWindow window(*form);
  form->PrepareForDrawing(nullptr);
  for (auto [group, option] : {std::pair{form->RadioGroup1, 1}, {form->RadioGroup2, 0}, {form->RadioGroup3, 1}}) {
    SCOPED_TRACE(std::string(group->Name()) + ", option " + std::to_string(option));
    Rect at = group->RectInForm(), row = group->ItemRect(option);
    int x = at.x + row.x + row.w / 2, y = at.y + row.y + row.h / 2;
    window.MouseDown(x, y);
    ExpectSameAsWholeRepaint(*form, window, "pressed");
    window.MouseUp(x, y);
    ASSERT_FALSE(group->Visible());
    ExpectSameAsWholeRepaint(*form, window, "answered");
    window.Key(tk::Key::Tab, tk::kCtrl);
    ExpectSameAsWholeRepaint(*form, window, "next page");
  }
}

}  // namespace
