// The Windows program under Wine, played as a pupil plays it: the first page and every tile at start;
// every answer right by mouse uncovers the picture exactly as libjpeg's djpeg decodes it; wrong ones
// leave the tiles; question 12 and 8 take their own tiles; the keyboard answers as the mouse does;
// the exit button, the close box and Alt+F4 end it with 0. A headless copy takes the same input, and
// after every step the window shows what the copy shows apart from its text.
#include "headless_copy.h"
#include "tests/e2e/user_input.h"
#include "tests/support/djpeg.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/controls/page_control.h"
#include "ui/Unit1.h"

namespace wine {
namespace {

constexpr tk::Rect kFrame = kPictureFrame;

class WindowsAnswering : public CopiedQuizTest {
 protected:
  void SetUp() override {
    CopiedQuizTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartWithCopy());
    ASSERT_TRUE(Same()) << "at start";
  }

  // Opens page n by Ctrl+Tab from page n - 1 and clicks the option's row.
  void Answer(int n, int option) {
    if (n > 1) {
      ASSERT_NO_FATAL_FAILURE(Key("ctrl+Tab", tk::Key::Tab, tk::kCtrl));
    }
    ASSERT_EQ(copy_->PageControl1->ActivePageIndex(), n - 1);
    tk::TRadioGroup* group = testing_support::Group(*copy_, n);
    tk::Rect row = group->ItemRect(option).Offset(group->RectInForm().x, group->RectInForm().y);
    ASSERT_NO_FATAL_FAILURE(Click(row.x + 12, row.y + row.h / 2));
    ASSERT_FALSE(group->Visible());
    ASSERT_TRUE(Same()) << "after answering question " << n;
  }
};

TEST_F(WindowsAnswering, StartsOnTheFirstPageWithEveryTileAndTheCloseBoxEndsIt) {
  // (the window showing the copy apart from text: in SetUp)
  EXPECT_EQ(copy_->PageControl1->ActivePageIndex(), 0);
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(testing_support::Tile(*copy_, n)->Visible());
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());
}

TEST_F(WindowsAnswering, AllRightByMouseUncoversThePictureAsDjpegDecodesIt) {
  auto picture = testing_support::DecodeWithDjpeg(testing_support::QuizPicturePath());
  if (!picture) GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is needed as the independent decoder";
  for (int n = 1; n <= 20; ++n) ASSERT_NO_FATAL_FAILURE(Answer(n, kRightOption[n - 1])) << "question " << n;
  auto shot = x_->Screenshot(window_);
  ASSERT_TRUE(shot);
  std::size_t differing = 0;
  for (int y = 0; y < kFrame.h; ++y)
    for (int x = 0; x < kFrame.w; ++x)
      if (shot->At(kFrame.x + x, kFrame.y + y) != testing_support::GrayAt(*picture, x, y)) ++differing;
  EXPECT_EQ(differing, 0u) << "the frame must show the top-left 377 x 353 of the picture, pixel for pixel";
  ASSERT_NO_FATAL_FAILURE(Click(kExitButtonCentre.x, kExitButtonCentre.y));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("a click on the exit button"));
}

TEST_F(WindowsAnswering, AllWrongLeavesEveryTile) {
  for (int n = 1; n <= 20; ++n)
    ASSERT_NO_FATAL_FAILURE(Answer(n, (kRightOption[n - 1] + 1) % 2)) << "question " << n;
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(testing_support::Tile(*copy_, n)->Visible()) << n;
  EXPECT_TRUE(quiz_->Running());
  ASSERT_NO_FATAL_FAILURE(Click(kExitButtonCentre.x, kExitButtonCentre.y));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("a click on the exit button"));
}

// Tiles go by their question's number, not their place among the window's children: Panel12 comes
// after Panel15 there, and Panel8 lies over a strip of Panel7.
TEST_F(WindowsAnswering, AnswersTakeTheTilesOfTheirNumber) {
  for (int n = 1; n <= 12; ++n) {
    bool right = n == 12 || n == 8;
    ASSERT_NO_FATAL_FAILURE(Answer(n, right ? kRightOption[n - 1] : (kRightOption[n - 1] + 1) % 2)) << n;
  }
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(testing_support::Tile(*copy_, n)->Visible(), n != 12 && n != 8) << n;
}

// The keyboard as a Windows pupil uses it: Tab into the group, the arrows to mark an option, Space or
// Enter to choose it, Ctrl+Tab and Ctrl+Shift+Tab between pages, Shift+Tab back, Alt+F4 to end.
TEST_F(WindowsAnswering, KeyboardAnswersAsTheMouseDoes) {
  struct Step {
    const char* name;
    tk::Key key;
    unsigned modifiers;
  };
  const Step steps[] = {
      {"Tab", tk::Key::Tab, 0},        {"Return", tk::Key::Enter, 0},                    // question 1: right
      {"ctrl+Tab", tk::Key::Tab, tk::kCtrl}, {"Tab", tk::Key::Tab, 0},
      {"Down", tk::Key::Down, 0},      {"space", tk::Key::Space, 0},                     // question 2: wrong
      {"ctrl+Tab", tk::Key::Tab, tk::kCtrl}, {"Tab", tk::Key::Tab, 0},
      {"Down", tk::Key::Down, 0},      {"space", tk::Key::Space, 0},                     // question 3: right
      {"ctrl+shift+Tab", tk::Key::Tab, tk::kCtrl | tk::kShift},                          // back to page 2
      {"shift+Tab", tk::Key::Tab, tk::kShift},
  };
  for (const Step& s : steps) {
    ASSERT_NO_FATAL_FAILURE(Key(s.name, s.key, s.modifiers));
    ASSERT_TRUE(Same()) << "after " << s.name;
  }
  EXPECT_FALSE(testing_support::Tile(*copy_, 1)->Visible());
  EXPECT_TRUE(testing_support::Tile(*copy_, 2)->Visible());
  EXPECT_FALSE(testing_support::Tile(*copy_, 3)->Visible());
  EXPECT_EQ(copy_->PageControl1->ActivePageIndex(), 1);
  ASSERT_TRUE(e2e::PressKeys(window_, "alt+F4"));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("Alt+F4"));
}

}  // namespace
}  // namespace wine
