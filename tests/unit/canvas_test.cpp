// The canvas's clip: it knows which rectangles a repaint covers, through nested clips and a moved
// origin, so that a control can skip what lies outside them; and what it clips away stays untouched.
#include <gtest/gtest.h>

#include "tests/support/picture.h"
#include "toolkit/graphics/canvas.h"

namespace {

using tk::Rect;

TEST(CanvasClip, KnowsWhatARepaintOfTwoRectanglesTouches) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
  cairo_t* cr = cairo_create(surface);
  {
    tk::TCanvas canvas(cr, {{10, 10, 10, 10}, {60, 60, 20, 20}});
    EXPECT_EQ(canvas.ClipBounds(), (Rect{10, 10, 70, 70}));
    struct Case {
      Rect r;
      bool touches;
    };
    for (const Case& c : {Case{{0, 0, 11, 11}, true}, Case{{20, 20, 40, 40}, false}, Case{{79, 79, 5, 5}, true},
                          Case{{30, 0, 10, 100}, false}}) {
      EXPECT_EQ(canvas.Touches(c.r), c.touches) << c.r.x << "," << c.r.y;
    }
    canvas.FillRect({0, 0, 100, 100}, tk::clWhite);

    // A control at (50, 50): its own coordinates, and a clip narrowed to a part of it.
    canvas.Save();
    canvas.SetOrigin({50, 50});
    canvas.ClipTo({0, 0, 20, 20});
    EXPECT_EQ(canvas.ClipBounds(), (Rect{10, 10, 10, 10}));
    EXPECT_TRUE(canvas.Touches({15, 15, 1, 1}));
    EXPECT_FALSE(canvas.Touches({-40, -40, 10, 10})) << "the first rectangle lies outside the narrowed clip";
    {
      tk::ScopedClip none(canvas, {0, 0, 5, 5});
      EXPECT_TRUE(canvas.ClipBounds().Empty());
      EXPECT_FALSE(canvas.Touches({0, 0, 20, 20}));
      canvas.FillRect({0, 0, 50, 50}, tk::clBlack);  // clipped away whole
    }
    EXPECT_TRUE(canvas.Touches({15, 15, 1, 1})) << "the scope gave the clip back";
    canvas.Restore();
    EXPECT_EQ(canvas.ClipBounds(), (Rect{10, 10, 70, 70}));
  }
  cairo_destroy(cr);
  testing_support::RgbImage pixels = testing_support::FromSurface(surface);
  cairo_surface_destroy(surface);
  EXPECT_EQ(pixels.At(15, 15), (tk::Rgb{255, 255, 255}));
  EXPECT_EQ(pixels.At(65, 65), (tk::Rgb{255, 255, 255}));
  EXPECT_EQ(pixels.At(40, 40), (tk::Rgb{0, 0, 0})) << "painted outside the clip";
}

}  // namespace
