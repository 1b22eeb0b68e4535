// The Windows program under Wine, played as a pupil plays it: its window where and as large as
// designed, the first page and every tile at start; every answer right by mouse uncovers the picture
// exactly as libjpeg's djpeg decodes it; wrong ones leave the tiles; question 12 and 8 take their own
// tiles; the keyboard answers as the mouse does; the exit button and the close box end it with 0.
// A headless copy of the window takes the same input: apart from its text (drawn with Windows' fonts
// here, fontconfig's there) the window must show what the copy shows, pixel for pixel.
#include "tests/support/djpeg.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/controls/page_control.h"
#include "ui/Unit1.h"
#include "wine_quiz.h"

namespace wine_e2e {
namespace {

constexpr tk::Rect kFrame = kPictureFrame;

class WineQuizPlayTest : public WineQuizTest {
 protected:
  void SetUp() override {
    WineQuizTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartQuiz());
    BuildCopy();
    ASSERT_TRUE(Same());
  }

  testing::AssertionResult Same() { return ShowsTheSameApartFromText(X(), window_, *view_); }

  // Opens page n by Ctrl+Tab from page n - 1 (the tab row's widths follow the fonts; the keys do
  // not) and clicks the option's row.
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

TEST_F(WineQuizPlayTest, WindowWhereDesignedFirstPageAndEveryTileCovering) {
  // As large as designed, and where designed but for the few pixels that keep it on a screen 1280
  // wide; as Windows has the frame (a window manager's frame, in X, is not Windows' own).
  std::optional<tk::Rect> frame = FrameAsWindowsHasIt();
  ASSERT_TRUE(frame);
  Size screen = x_.ScreenSize();
  tk::Point place = tk::PlaceInWorkArea({129, 119, 1153, 566}, {0, 0, screen.width, screen.height});
  EXPECT_EQ(*frame, (tk::Rect{place.x, place.y, 1153, 566}));
  EXPECT_EQ(place.y, 119);
  EXPECT_EQ(x_.NetWmName(window_), kQuizTitle);
  EXPECT_EQ(copy_->PageControl1->ActivePageIndex(), 0);
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(testing_support::Tile(*copy_, n)->Visible());
  // (the copy's tiles, and the window showing the copy apart from text, in SetUp)
  ASSERT_TRUE(x_.SendDeleteWindow(window_));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("the close box"));
}

TEST_F(WineQuizPlayTest, AllRightByMouseUncoversThePictureAsDjpegDecodesIt) {
  auto picture = DecodeWithDjpeg(QuizPicturePath());
  if (!picture) GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is needed as the independent decoder";
  for (int n = 1; n <= 20; ++n) ASSERT_NO_FATAL_FAILURE(Answer(n, kRightOption[n - 1])) << "question " << n;
  auto shot = x_.Screenshot(window_);
  ASSERT_TRUE(shot);
  std::size_t differing = 0;
  for (int y = 0; y < kFrame.h; ++y)
    for (int x = 0; x < kFrame.w; ++x)
      if (shot->At(kFrame.x + x, kFrame.y + y) != GreyAt(*picture, x, y)) ++differing;
  EXPECT_EQ(differing, 0u) << "the frame must show the top-left 377 x 353 of the picture, pixel for pixel";
  ASSERT_NO_FATAL_FAILURE(Click(kExitButtonCentre.x, kExitButtonCentre.y));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("a click on the exit button"));
}

TEST_F(WineQuizPlayTest, AllWrongLeavesEveryTile) {
  for (int n = 1; n <= 20; ++n)
    ASSERT_NO_FATAL_FAILURE(Answer(n, (kRightOption[n - 1] + 1) % 2)) << "question " << n;
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(testing_support::Tile(*copy_, n)->Visible()) << n;
  EXPECT_TRUE(quiz_->Running());
  ASSERT_NO_FATAL_FAILURE(Click(kExitButtonCentre.x, kExitButtonCentre.y));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("a click on the exit button"));
}

// Tiles go by their question's number, not their place among the window's children: Panel12 comes
// after Panel15 there, and Panel8 lies over a strip of Panel7.
TEST_F(WineQuizPlayTest, AnswersTakeTheTilesOfTheirNumber) {
  for (int n = 1; n <= 12; ++n) {
    bool right = n == 12 || n == 8;
    ASSERT_NO_FATAL_FAILURE(Answer(n, right ? kRightOption[n - 1] : (kRightOption[n - 1] + 1) % 2)) << n;
  }
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(testing_support::Tile(*copy_, n)->Visible(), n != 12 && n != 8) << n;
}

// The keyboard as a Windows pupil uses it: Tab into the group, the arrows to mark an option, Space or
// Enter to choose it, Ctrl+Tab and Ctrl+Shift+Tab between pages, Tab on to the exit button, Alt+F4.
TEST_F(WineQuizPlayTest, KeyboardAnswersAsTheMouseDoes) {
  struct Step {
    const char* name;
    tk::Key key;
    unsigned modifiers;
  };
  const std::vector<Step> steps{
      {"Tab", tk::Key::Tab, 0},        {"Return", tk::Key::Enter, 0},            // question 1: right
      {"ctrl+Tab", tk::Key::Tab, tk::kCtrl}, {"Tab", tk::Key::Tab, 0},
      {"Down", tk::Key::Down, 0},      {"space", tk::Key::Space, 0},             // question 2: wrong
      {"ctrl+Tab", tk::Key::Tab, tk::kCtrl}, {"Tab", tk::Key::Tab, 0},
      {"Down", tk::Key::Down, 0},      {"space", tk::Key::Space, 0},             // question 3: right
      {"ctrl+shift+Tab", tk::Key::Tab, tk::kCtrl | tk::kShift},                  // back to page 2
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
  ASSERT_TRUE(PressKeys(window_, "alt+F4"));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit("Alt+F4"));
}

}  // namespace
}  // namespace wine_e2e
