// The Windows desktop's own colours, density and screen under Wine: the colours in the registry at
// start; a prefix of 120 and of 144 dpi; a small screen. In each the window shows, apart from its
// text, what a headless copy shows laid out and coloured the same, and its frame is the copy's.
// (Colours changed while the program runs are tested in the program's own process, in the Windows
// tree's unit tests: Wine gives a program the colours another one sets only at its next start.)
#include "headless_copy.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/base/placement.h"
#include "toolkit/graphics/system_colors.h"
#include "ui/Unit1.h"

namespace wine {
namespace {

// A spot of the window no control covers: right of the author line, above the notebook.
constexpr tk::Point kBareSpot{400, 40};

class WindowsDesktop : public CopiedQuizTest {
 protected:
  // The frame as Windows has it is the copy's, placed as the copy's desktop would place it.
  void ExpectFrameOfCopy(tk::Rect work_area) {
    tk::Rect designed = copy_->BoundsRect();
    tk::Point place = tk::PlaceInWorkArea(designed, work_area);
    EXPECT_EQ(Frame(), (tk::Rect{place.x, place.y, designed.w, designed.h}));
  }
  tk::Rect Screen() {
    Size s = x_->ScreenSize();
    return {0, 0, s.width, s.height};  // no panel without a window manager
  }
};

TEST_F(WindowsDesktop, RegistryColoursAtStartAreTheWindowsColours) {
  tk::SystemColorTable table = tk::SystemColorTable::Standard();
  table.Set(tk::clGradientActiveCaption, {0x12, 0x6A, 0xC4});
  table.Set(tk::clBtnFace, {0xD6, 0xC8, 0xA0});
  table.Set(tk::clWindowText, {0x30, 0x10, 0x50});
  testing_support::StartPlatform();
  tk::SetSystemColors(table);
  ASSERT_NO_FATAL_FAILURE(StartWithCopy(ColorValues(table)));
  EXPECT_EQ(x_->Pixel(window_, kBareSpot.x, kBareSpot.y), (tk::Rgb{0x12, 0x6A, 0xC4}));
  EXPECT_TRUE(Same());
}

class WindowsDensity : public WindowsDesktop, public testing::WithParamInterface<int> {};

TEST_P(WindowsDensity, PrefixDensityLaysTheWindowOutAtIt) {
  int dpi = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithCopy(DensityValues(dpi), tk::ScreenInfo(dpi, Screen())));
  EXPECT_GT(copy_->ClientWidth(), kClientWidth);
  ExpectFrameOfCopy(Screen());
  EXPECT_TRUE(Same());
}

INSTANTIATE_TEST_SUITE_P(, WindowsDensity, testing::Values(120, 144));

TEST_F(WindowsDesktop, SmallScreenFitsAsOnLinux) {
  ASSERT_NO_FATAL_FAILURE(UseScreen({800, 600}));
  ASSERT_NO_FATAL_FAILURE(StartWithCopy({}, tk::ScreenInfo(96, Screen())));
  EXPECT_LT(copy_->ClientWidth(), kClientWidth);
  ExpectFrameOfCopy(Screen());
  // At the smallest font it still reaches past the screen's right edge, as on Linux: what shows of it.
  auto place = x_->ScreenPlace(window_);
  ASSERT_TRUE(place);
  EXPECT_TRUE(ShowsTheSameApartFromText(*x_, window_, *view_, {-place->x, -place->y, 800, 600}));
}

}  // namespace
}  // namespace wine
