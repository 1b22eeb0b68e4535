// The Windows desktop's own colours, density and screen under Wine: the colours in the registry at
// start; a prefix of 120 and of 144 dpi; a small screen. In each the window shows, apart from its
// text, what a headless copy shows laid out and coloured the same. (Colours changed while the program
// runs are tested in the program's own process, tests/win32/: Wine gives a program the colours
// another one sets only at its next start.)
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"
#include "ui/Unit1.h"
#include "wine_quiz.h"

namespace wine_e2e {
namespace {

// A spot of the window no control covers: right of the author line, above the notebook.
constexpr tk::Point kBareSpot{400, 40};

class WineDesktopTest : public WineQuizTest {
 protected:
  testing::AssertionResult Same() { return ShowsTheSameApartFromText(X(), window_, *view_); }

  // The frame as Windows has it is the copy's, placed as the copy's desktop would place it.
  void ExpectFrameOfCopy(tk::Rect work_area) {
    std::optional<tk::Rect> frame = FrameAsWindowsHasIt();
    ASSERT_TRUE(frame);
    tk::Rect designed = copy_->BoundsRect();
    tk::Point place = tk::PlaceInWorkArea(designed, work_area);
    EXPECT_EQ(*frame, (tk::Rect{place.x, place.y, designed.w, designed.h}));
  }
};

TEST_F(WineDesktopTest, RegistryColoursAtStartAreTheWindowsColours) {
  tk::SystemColorTable table = tk::SystemColorTable::Standard();
  table.Set(tk::clGradientActiveCaption, {0x12, 0x6A, 0xC4});
  table.Set(tk::clBtnFace, {0xD6, 0xC8, 0xA0});
  table.Set(tk::clWindowText, {0x30, 0x10, 0x50});
  ASSERT_NO_FATAL_FAILURE(StartQuiz(ColorValues(table)));
  testing_support::StartPlatform();
  tk::SetSystemColors(table);
  BuildCopy();
  EXPECT_EQ(X().Pixel(window_, kBareSpot.x, kBareSpot.y), (tk::Rgb{0x12, 0x6A, 0xC4}));
  EXPECT_TRUE(Same());
}

class WineDensityTest : public WineDesktopTest, public testing::WithParamInterface<int> {};

TEST_P(WineDensityTest, PrefixDensityLaysTheWindowOutAtIt) {
  int dpi = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartQuiz(DensityValues(dpi)));
  Size screen = X().ScreenSize();
  tk::Rect work_area{0, 0, screen.width, screen.height};  // no panel without a window manager
  BuildCopy(tk::ScreenInfo(dpi, work_area));
  EXPECT_GT(copy_->ClientWidth(), kClientWidth);
  ASSERT_NO_FATAL_FAILURE(ExpectFrameOfCopy(work_area));
  EXPECT_TRUE(Same());
}

INSTANTIATE_TEST_SUITE_P(Densities, WineDensityTest, testing::Values(120, 144));

TEST_F(WineDesktopTest, SmallScreenFitsAsOnLinux) {
  other_server_ = std::make_unique<PrivateXServer>();
  ASSERT_TRUE(other_server_->Start({800, 600}));
  other_ = ConnectTo(other_server_->Display());
  ASSERT_TRUE(other_ && other_->connected());
  ASSERT_NO_FATAL_FAILURE(StartQuiz());
  tk::Rect work_area{0, 0, 800, 600};
  BuildCopy(tk::ScreenInfo(96, work_area));
  EXPECT_LT(copy_->ClientWidth(), kClientWidth);
  ASSERT_NO_FATAL_FAILURE(ExpectFrameOfCopy(work_area));
  // At the smallest font it still reaches past the screen's right edge, as on Linux: what shows of it.
  auto place = X().ScreenPlace(window_);
  ASSERT_TRUE(place);
  tk::Rect on_screen{-place->x, -place->y, 800, 600};
  EXPECT_TRUE(ShowsTheSameApartFromText(X(), window_, *view_, on_screen));
}

}  // namespace
}  // namespace wine_e2e
