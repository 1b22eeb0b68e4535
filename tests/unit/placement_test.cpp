// Where the window's frame goes on the desktop: its designed place when it fits the work area, else
// moved left and up just enough, never past the work area's top-left corner; and the densities a
// screen can have.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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

// Both watches of the desktop's density, the resource and the settings manager's, take it through
// here: the ends of the range count, anything past them or not a number is nonsense.
TEST(Density, SensibleBetween48And480DotsPerInchEndsIncluded) {
  struct Case {
    double dpi;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {96, 96},           {95.6, 96},          {48, 48},           {480, 480},          {47.99, std::nullopt},
      {480.01, std::nullopt}, {0, std::nullopt}, {-96, std::nullopt}, {NAN, std::nullopt}, {INFINITY, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(tk::SensibleDensity(c.dpi), c.expected) << c.dpi;
}

}  // namespace
