// The canvas's clip: it knows which rectangles a repaint covers, through nested clips and a moved
// origin, so that a control can skip what lies outside them; and what it clips away stays untouched.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/canvas_clip.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using tk::Rect;

TEST(CanvasClip, KnowsWhatARepaintOfTwoRectanglesTouches) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
  cairo_t* cr = cairo_create(surface);
  {
    tk::TCanvas canvas(cr, {{10, 10, 10, 10}, {60, 60, 20, 20}});
    EXPECT_EQ(testing_support::ClipBounds(canvas), (Rect{10, 10, 70, 70}));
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
    EXPECT_EQ(testing_support::ClipBounds(canvas), (Rect{10, 10, 10, 10}));
    EXPECT_TRUE(canvas.Touches({15, 15, 1, 1}));
    EXPECT_FALSE(canvas.Touches({-40, -40, 10, 10})) << "the first rectangle lies outside the narrowed clip";
    {
      tk::ScopedClip none(canvas, {0, 0, 5, 5});
      EXPECT_TRUE(testing_support::ClipBounds(canvas).Empty());
      EXPECT_FALSE(canvas.Touches({0, 0, 20, 20}));
      canvas.FillRect({0, 0, 50, 50}, tk::clBlack);  // clipped away whole
    }
    EXPECT_TRUE(canvas.Touches({15, 15, 1, 1})) << "the scope gave the clip back";
    canvas.Restore();
    EXPECT_EQ(testing_support::ClipBounds(canvas), (Rect{10, 10, 70, 70}));
  }
  cairo_destroy(cr);
  testing_support::RgbImage pixels = testing_support::FromSurface(surface);
  cairo_surface_destroy(surface);
  EXPECT_EQ(pixels.At(15, 15), (tk::Rgb{255, 255, 255}));
  EXPECT_EQ(pixels.At(65, 65), (tk::Rgb{255, 255, 255}));
  EXPECT_EQ(pixels.At(40, 40), (tk::Rgb{0, 0, 0})) << "painted outside the clip";
}

// A bevel's insets are data beside its drawing, so they can drift apart: each kind's insets must say
// where its edges stop. On every side with an edge, the line just outside the inside is drawn; the
// first line of the inside and all within it are not (the ends of a line are left out: a tab's
// clipped corners reach a pixel in).
TEST(Bevels, InsetsSayWhereEachKindsEdgesStop) {
  testing_support::StartPlatform();  // bevels are drawn in the system colours of the toolkit's context
  constexpr tk::TColor kUntouched = 0xFF00FF;
  const tk::Rgb untouched = tk::ColorToRgb(kUntouched);
  constexpr Rect kAlong{5, 5, 30, 20};
  for (std::size_t k = 0; k < tk::kBevelKindCount; ++k) {
    SCOPED_TRACE("bevel kind " + std::to_string(k));
    auto kind = static_cast<tk::BevelKind>(k);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
    cairo_t* cr = cairo_create(surface);
    Rect inside;
    {
      tk::TCanvas canvas(cr, {{0, 0, 40, 30}});
      canvas.FillRect({0, 0, 40, 30}, kUntouched);
      inside = canvas.DrawBevel(kind, kAlong);
    }
    cairo_destroy(cr);
    testing_support::RgbImage pixels = testing_support::FromSurface(surface);
    cairo_surface_destroy(surface);
    EXPECT_EQ(inside, tk::TCanvas::InsideBevel(kind, kAlong));

    // Pixels drawn on the line from (x, y), n long, stepping (dx, dy), its two ends left out.
    auto drawn = [&](int x, int y, int dx, int dy, int n) {
      int count = 0;
      for (int i = 1; i < n - 1; ++i) count += pixels.At(x + i * dx, y + i * dy) != untouched;
      return count;
    };
    struct Side {
      const char* name;
      int inset;
      int outside_x, outside_y, inside_x, inside_y, dx, dy, n;
    };
    const Side sides[] = {
        {"left", inside.x - kAlong.x, inside.x - 1, inside.y, inside.x, inside.y, 0, 1, inside.h},
        {"top", inside.y - kAlong.y, inside.x, inside.y - 1, inside.x, inside.y, 1, 0, inside.w},
        {"right", kAlong.Right() - inside.Right(), inside.Right(), inside.y, inside.Right() - 1, inside.y, 0, 1,
         inside.h},
        {"bottom", kAlong.Bottom() - inside.Bottom(), inside.x, inside.Bottom(), inside.x, inside.Bottom() - 1, 1, 0,
         inside.w},
    };
    for (const Side& side : sides) {
      if (side.inset > 0) {
        EXPECT_EQ(drawn(side.outside_x, side.outside_y, side.dx, side.dy, side.n), side.n - 2)
            << side.name << ": the edge stops short of the inset";
      }
      EXPECT_EQ(drawn(side.inside_x, side.inside_y, side.dx, side.dy, side.n), 0)
          << side.name << ": the edge reaches past the inset";
    }
    Rect within = inside.Inflate(-1);
    int drawn_within = 0;
    for (int y = within.y; y < within.Bottom(); ++y)
      for (int x = within.x; x < within.Right(); ++x) drawn_within += pixels.At(x, y) != untouched;
    EXPECT_EQ(drawn_within, 0);
  }
}

}  // namespace
