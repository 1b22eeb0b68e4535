// The window on screens of several sizes and densities, each its own Xvfb with no window manager: laid
// out to fit the work area (smaller where the density's size would not fit), it opens where designed
// whenever it fits there, else moved left and up just enough to fit, never past the work area's
// top-left corner, so that its right part and the exit button stay in reach.
#include <algorithm>
#include <string>

#include "private_x_server.h"
#include "quiz_fixture.h"
#include "tests/support/quiz_harness.h"

namespace e2e {
namespace {

struct Case {
  Size screen;
  int dpi;
  bool work_area_set;  // else the whole screen
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.screen << " at " << c.dpi << " dpi";
  if (c.work_area_set) *os << ", work area " << c.area_x << "," << c.area_y << " " << c.area_w << " x " << c.area_h;
}

class Placement : public testing::TestWithParam<Case> {};

TEST_P(Placement, DesignedPlaceWhenItFitsElseJustInsideTheWorkArea) {
  const Case& c = GetParam();
  PrivateXServer server;
  ASSERT_TRUE(server.Start(c.screen));
  auto x = ConnectTo(server.Display());
  ASSERT_TRUE(x->connected());
  x->SetResources("Xft.dpi: " + std::to_string(c.dpi) + "\n");
  tk::Rect area{0, 0, c.screen.width, c.screen.height};
  if (c.work_area_set) {
    area = {c.area_x, c.area_y, c.area_w, c.area_h};
    x->SetWorkArea(area.x, area.y, area.w, area.h);
  }

  std::optional<ChildProcess> quiz;
  WindowId window = 0;
  ASSERT_NO_FATAL_FAILURE(StartQuizOn(*x, &quiz, &window));

  // The frame as laid out for this density and work area, from a headless copy; without a window
  // manager the client area sits where it would inside the frame.
  auto copy = testing_support::BuildQuizForm({c.dpi, area});
  tk::Rect designed = copy->BoundsRect();
  ASSERT_EQ(x->ClientSize(window), (Size{copy->ClientWidth(), copy->ClientHeight()}));
  auto fits = [](int at, int size, int begin, int end) { return at >= begin && at + size <= end; };
  int want_x = fits(designed.x, designed.w, area.x, area.Right()) ? designed.x
                                                                   : std::max(area.x, area.Right() - designed.w);
  int want_y = fits(designed.y, designed.h, area.y, area.Bottom()) ? designed.y
                                                                    : std::max(area.y, area.Bottom() - designed.h);
  EXPECT_EQ(x->ScreenPlace(window), (Place{want_x + tk::kDefaultFrame.left, want_y + tk::kDefaultFrame.top}));
  EXPECT_TRUE(designed.w <= area.w && designed.h <= area.h) << "laid out to fit the work area";
  auto place = x->ScreenPlace(window);
  ASSERT_TRUE(place);
  EXPECT_LE(place->x + copy->ClientWidth() + tk::kDefaultFrame.right, area.Right()) << "the right edge is in reach";
  EXPECT_LE(place->y + copy->ClientHeight() + tk::kDefaultFrame.bottom, area.Bottom());
  CloseAsTheWindowManagerDoes(*x, window, *quiz);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    testing::Values(Case{{1920, 1080}, 96, false},          // the designed place
                    Case{{1920, 1080}, 120, false},         // larger, still fits
                    Case{{1366, 768}, 96, false},           // fits as designed
                    Case{{1366, 768}, 120, false},          // moved left and up
                    Case{{1024, 768}, 96, false},           // wider than the screen: laid out smaller
                    Case{{1024, 768}, 120, false},
                    Case{{1366, 768}, 96, true, 0, 0, 1366, 620},      // a panel along the bottom
                    Case{{1366, 768}, 120, true, 64, 24, 1302, 744}));  // panels left and top

}  // namespace
}  // namespace e2e
