// The picture board of the quiz window: the picture frame Image1 under the twenty tiles Panel1..Panel20.
// Checked on the pixels of the headless window against the picture as an independent decoder (djpeg)
// sees it: at the start nothing of the picture shows, each hidden tile uncovers exactly its own part
// (neighbours that overlap it keep their 1-px strips, later tiles lie above earlier ones), and with all
// tiles gone the frame is the picture's top-left corner, pixel for pixel, and nothing outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/djpeg.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using testing_support::kHighlight;
using testing_support::kShadow;
using testing_support::ToHex;
constexpr tk::Rect kFrame = testing_support::kPictureFrame;
constexpr tk::Rgb kFace = testing_support::kButtonFace;

const std::optional<jpeg::GrayImage>& Reference() {
  static const std::optional<jpeg::GrayImage> picture =
      testing_support::DecodeWithDjpeg(testing_support::QuizPicturePath());
  return picture;
}

struct Probe;

class PictureBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    for (tk::TControl* c : form->Controls())
      if (auto* tile = dynamic_cast<tk::TPanel*>(c)) tiles.push_back(tile);
    ASSERT_EQ(tiles.size(), 20u);
  }

  void SetAllTilesVisible(bool visible) {
    for (tk::TPanel* tile : tiles) tile->SetVisible(visible);
    window.Render();
  }

  // The picture pixel that should show at window position (x, y) once nothing covers it.
  tk::Rgb PictureAt(int x, int y) const {
    return testing_support::GrayAt(*Reference(), x - kFrame.x, y - kFrame.y);
  }

  // Every pixel of the probe's area shows what it says; a failure names the first that does not.
  void ExpectShows(const Probe& p);

  std::unique_ptr<TForm1> form = testing_support::BuildQuizForm();
  backend::HeadlessWindow window{*form};
  std::vector<tk::TPanel*> tiles;  // in stacking order, bottom first
};

// Inclusive window columns x0..x1 and rows y0..y1.
tk::Rect Area(int x0, int x1, int y0, int y1) { return {x0, y0, x1 - x0 + 1, y1 - y0 + 1}; }

enum class Shows { Picture, Face, Highlight, Shadow };

TEST_F(PictureBoard, TilesCoverTheWholeFrameAtTheStart) {
  // Every pixel is a tile's face or bevel, except the captions' ink around each tile's centre.
  auto in_caption = [&](int x, int y) {
    for (const tk::TPanel* t : tiles) {
      tk::Rect r = t->BoundsRect();
      if (std::abs(x - (r.x + r.w / 2)) <= 12 && std::abs(y - (r.y + r.h / 2)) <= 9) return true;
    }
    return false;
  };
  int wrong = 0;
  for (int y = kFrame.y; y < kFrame.Bottom(); ++y) {
    for (int x = kFrame.x; x < kFrame.Right(); ++x) {
      tk::Rgb c = window.Pixel(x, y);
      if (c == kFace || c == kHighlight || c == kShadow || in_caption(x, y)) continue;
      if (wrong++ < 5) ADD_FAILURE() << "(" << x << ", " << y << ") is " << ToHex(c);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// An area of the window and what shows there.
struct Probe {
  tk::Rect area;
  Shows shows;
  const char* what;
};

void PictureBoard::ExpectShows(const Probe& p) {
  int wrong = 0;
  for (int y = p.area.y; y < p.area.Bottom(); ++y) {
    for (int x = p.area.x; x < p.area.Right(); ++x) {
      tk::Rgb want = p.shows == Shows::Picture   ? PictureAt(x, y)
                     : p.shows == Shows::Face    ? kFace
                     : p.shows == Shows::Shadow  ? kShadow
                                                 : kHighlight;
      tk::Rgb got = window.Pixel(x, y);
      if (got != want && wrong++ == 0)
        ADD_FAILURE() << p.what << ": (" << x << ", " << y << ") is " << ToHex(got) << ", not " << ToHex(want);
    }
  }
}

// Tiles hidden, and what then shows where.
struct Uncovering {
  const char* what;
  std::vector<tk::TPanel* TForm1::*> hidden;
  std::vector<Probe> probes;
};

// table: tiles hidden alone and together, and the strips and edges of their neighbours.
const std::vector<Uncovering>& Uncoverings() {
  static const std::vector<Uncovering> cases{
      {"nothing hidden: Panel9 and Panel10 lie above Panel8's lowest 9 rows, Panel12 above Panel15",
       {},
       {{Area(736, 871, 256, 256), Shows::Highlight, "Panel9/Panel10 top edge over Panel8"},
        {Area(737, 831, 257, 264), Shows::Face, "Panel9 face where Panel8 reaches under it"},
        {Area(737, 840, 352, 352), Shows::Shadow, "Panel12 bottom edge over Panel15 top edge"}}},
      {"Panel8 hidden",
       {&TForm1::Panel8},
       {{Area(736, 871, 201, 255), Shows::Picture, "Panel8's own part"},
        {Area(737, 871, 200, 200), Shows::Shadow, "Panel5 bottom edge"},
        {Area(872, 872, 201, 255), Shows::Highlight, "Panel7 left edge"},
        {Area(736, 871, 256, 256), Shows::Highlight, "Panel9/Panel10 top edge"},
        {Area(737, 831, 257, 264), Shows::Face, "Panel9"},
        {Area(833, 871, 257, 264), Shows::Face, "Panel10"}}},
      {"Panel9 hidden while Panel8 is present",
       {&TForm1::Panel9},
       {{Area(737, 831, 256, 263), Shows::Face, "Panel8's strip"},
        {Area(736, 736, 256, 263), Shows::Highlight, "Panel8's left edge"},
        {Area(736, 831, 264, 264), Shows::Shadow, "Panel8's bottom edge"},
        {Area(736, 831, 265, 303), Shows::Picture, "below Panel8"},
        {Area(832, 832, 256, 303), Shows::Highlight, "Panel10 left edge"},
        {Area(736, 839, 304, 304), Shows::Highlight, "Panel12 top edge"}}},
      {"Panel10 hidden: Panel8 and Panel7 show their strips under it",
       {&TForm1::Panel10},
       {{Area(832, 832, 256, 303), Shows::Shadow, "Panel9 right edge"},
        {Area(833, 871, 256, 263), Shows::Face, "Panel8's strip"},
        {Area(833, 872, 264, 264), Shows::Shadow, "Panel8's bottom edge"},
        {Area(872, 872, 256, 263), Shows::Shadow, "Panel8's right edge over Panel7"},
        {Area(873, 975, 256, 256), Shows::Shadow, "Panel7 bottom edge"},
        {Area(833, 871, 265, 303), Shows::Picture, "below Panel8"},
        {Area(873, 975, 257, 303), Shows::Picture, "below Panel7"},
        {Area(976, 976, 256, 303), Shows::Highlight, "Panel11 left edge"},
        {Area(841, 975, 304, 304), Shows::Highlight, "Panel13 top edge"}}},
      {"Panel12 hidden: Panel15 lay beneath it",
       {&TForm1::Panel12},
       {{Area(736, 839, 305, 351), Shows::Picture, "Panel12's own part"},
        {Area(736, 839, 304, 304), Shows::Shadow, "Panel9/Panel10 bottom edge"},
        {Area(840, 840, 305, 351), Shows::Highlight, "Panel13 left edge"},
        {Area(737, 863, 352, 352), Shows::Highlight, "Panel15 top edge"}}},
      {"Panel8 and Panel9 hidden: the strip between them goes too",
       {&TForm1::Panel8, &TForm1::Panel9},
       {{Area(736, 831, 201, 303), Shows::Picture, "Panel8's and Panel9's parts"},
        {Area(832, 832, 256, 303), Shows::Highlight, "Panel10 left edge"}}},
  };
  return cases;
}

TEST_F(PictureBoard, HiddenTilesUncoverThePictureOnlyWhereNoOtherTileLies) {
  if (!Reference()) GTEST_SKIP() << "djpeg (Debian package libjpeg-turbo-progs) cannot be run";
  for (const Uncovering& c : Uncoverings()) {
    SCOPED_TRACE(c.what);
    SetAllTilesVisible(true);
    for (auto field : c.hidden) ((*form).*field)->SetVisible(false);
    window.Render();
    for (const Probe& p : c.probes) ExpectShows(p);
  }
}

TEST_F(PictureBoard, WithoutTilesTheFrameIsThePicturesTopLeftCornerAndNothingMore) {
  if (!Reference()) GTEST_SKIP() << "djpeg (Debian package libjpeg-turbo-progs) cannot be run";
  ASSERT_GE(Reference()->width, kFrame.w);
  ASSERT_GE(Reference()->height, kFrame.h);
  SetAllTilesVisible(false);

  int wrong = 0;
  for (int y = kFrame.y; y < kFrame.Bottom(); ++y)
    for (int x = kFrame.x; x < kFrame.Right(); ++x)
      if (window.Pixel(x, y) != PictureAt(x, y) && wrong++ == 0)
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << ToHex(window.Pixel(x, y)) << ", the picture has "
                      << ToHex(PictureAt(x, y));
  EXPECT_EQ(wrong, 0);

  // The picture is larger than the frame: beyond the frame's right and bottom edges lies the window.
  const tk::Rgb background = tk::ColorToRgb(form->Color());
  for (int y = kFrame.y; y <= kFrame.Bottom(); ++y) EXPECT_EQ(window.Pixel(kFrame.Right(), y), background) << y;
  for (int x = kFrame.x; x <= kFrame.Right(); ++x) EXPECT_EQ(window.Pixel(x, kFrame.Bottom()), background) << x;
}

// Each tile alone: a 1-px raised bevel, the face, and its number centred in the window's font.
TEST_F(PictureBoard, EachTilePaintsItsBevelAndCentredNumber) {
  SetAllTilesVisible(false);
  for (tk::TPanel* tile : tiles) {
    SCOPED_TRACE(tile->Name());
    EXPECT_EQ(tile->Font(), form->Font());
    tile->SetVisible(true);
    window.Render();
    const tk::Rect r = tile->RectInForm();
    for (int x = r.x; x < r.Right() - 1; ++x) ASSERT_EQ(window.Pixel(x, r.y), kHighlight) << "top, x " << x;
    for (int y = r.y; y < r.Bottom() - 1; ++y) ASSERT_EQ(window.Pixel(r.x, y), kHighlight) << "left, y " << y;
    for (int x = r.x; x < r.Right(); ++x) ASSERT_EQ(window.Pixel(x, r.Bottom() - 1), kShadow) << "bottom, x " << x;
    for (int y = r.y; y < r.Bottom(); ++y) ASSERT_EQ(window.Pixel(r.Right() - 1, y), kShadow) << "right, y " << y;

    int left = r.Right(), right = -1, top = r.Bottom(), bottom = -1, darkest = 255;
    for (int y = r.y + 1; y < r.Bottom() - 1; ++y) {
      for (int x = r.x + 1; x < r.Right() - 1; ++x) {
        tk::Rgb c = window.Pixel(x, y);
        if (c == kFace) continue;
        ASSERT_TRUE(c.r == c.g && c.g == c.b && c.r < kFace.r) << "(" << x << ", " << y << ") is " << ToHex(c);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        darkest = std::min<int>(darkest, c.r);
      }
    }
    ASSERT_GE(right, left) << "no caption drawn";
    EXPECT_LT(darkest, 0x40) << "caption ink is not black";
    // Ink height is a digit's, about two thirds of the 11-px character height.
    EXPECT_GE(bottom - top + 1, 6);
    EXPECT_LE(bottom - top + 1, 11);
    EXPECT_NEAR((left + right) / 2.0, r.x + (r.w - 1) / 2.0, 1.5);
    EXPECT_NEAR((top + bottom) / 2.0, r.y + (r.h - 1) / 2.0, 1.5);
    tile->SetVisible(false);
  }
}

// Tiles take clicks (nothing beneath them gets one) but do nothing with them, and Tab passes them by.
TEST_F(PictureBoard, TilesSwallowClicksAndAreNoTabStops) {
  EXPECT_EQ(form->ControlAt({800, 120}), form->Panel1);
  tk::TControl* focused = form->ActiveControl();
  window.Click(800, 120);
  EXPECT_EQ(form->ActiveControl(), focused);
  EXPECT_TRUE(form->Panel1->Visible());

  for (int i = 0; i < 60; ++i) {
    window.Key(tk::Key::Tab);
    ASSERT_EQ(dynamic_cast<tk::TPanel*>(form->ActiveControl()), nullptr) << "Tab stopped at a tile";
  }

  // The picture frame takes no input: with the tiles gone a click there reaches the window itself.
  SetAllTilesVisible(false);
  EXPECT_EQ(form->ControlAt({800, 120}), form.get());
}

}  // namespace
