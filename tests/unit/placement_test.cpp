// Where the window's frame goes on the desktop: its designed place when it fits the work area, else
// moved left and up just enough, never past the work area's top-left corner.
#include <gtest/gtest.h>

#include "toolkit/base/placement.h"

namespace {

TEST(Placement, KeepsTheDesignedPlaceWhenItFitsElseMovesJustEnough) {
  struct Case {
    const char* what;
    tk::Rect designed, work_area;
    tk::Point expected;
  };
  const Case cases[] = {
      {"fits a large screen", {129, 119, 1153, 566}, {0, 0, 1920, 1080}, {129, 119}},
      {"fits exactly", {129, 119, 1153, 566}, {0, 0, 1282, 685}, {129, 119}},
      {"a pixel too wide", {129, 119, 1153, 566}, {0, 0, 1281, 768}, {128, 119}},
      {"too tall for a panel at the bottom", {129, 119, 1153, 566}, {0, 0, 1366, 640}, {129, 74}},
      {"wider than the screen: its left edge on the screen's", {129, 119, 1153, 566}, {0, 0, 1024, 768}, {0, 119}},
      {"larger both ways", {129, 119, 1441, 707}, {0, 0, 1024, 600}, {0, 0}},
      {"never above or left of the work area", {129, 119, 1441, 760}, {60, 32, 1306, 736}, {60, 32}},
      {"no work area known", {129, 119, 1153, 566}, {}, {129, 119}},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::PlaceInWorkArea(c.designed, c.work_area), c.expected) << c.what;
}

}  // namespace
