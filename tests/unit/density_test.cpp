// The quiz window at other screen densities. The density rule scales edges, not sizes, so the picture
// board is its 96-dpi design drawn larger: every design column and row becomes one or more columns
// and rows, and each pixel belongs to the same tile (or to the picture) as the design pixel it came
// from. At start no picture pixel shows; the overlap strips and each tile's own area keep their rules
// when tiles go; all right answers uncover the whole frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/djpeg.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using testing_support::kRightOption;
constexpr tk::Rect kFrame = testing_support::kPictureFrame;
constexpr int kDensities[] = {96, 120, 144, 168, 192};

// The window's scaling as the density rule gives it: the default font's new text height over 13.
struct Scale {
  int m = 1, d = 1;
  int operator()(int v) const { return tk::MulDiv(v, m, d); }
  tk::Rect operator()(tk::Rect r) const { return {(*this)(r.x), (*this)(r.y), (*this)(r.Right()) - (*this)(r.x), (*this)(r.Bottom()) - (*this)(r.y)}; }
};

Scale ScaleOf(const TForm1& form) {
  if (form.PixelsPerInch() == 96) return {};
  return {tk::Fonts::Metrics(form.Font()).Height(), form.TextHeight()};
}

std::vector<tk::TPanel*> Tiles(const TForm1& form) {
  std::vector<tk::TPanel*> tiles;  // in stacking order, bottom first
  for (tk::TControl* c : form.Controls())
    if (auto* tile = dynamic_cast<tk::TPanel*>(c)) tiles.push_back(tile);
  return tiles;
}

// The topmost visible tile at window pixel (x, y), by its place in the stacking order; -1 for the picture.
int TopTile(const std::vector<tk::TPanel*>& tiles, int x, int y) {
  for (int i = static_cast<int>(tiles.size()); i-- > 0;)
    if (tiles[i]->Visible() && tiles[i]->BoundsRect().Contains({x, y})) return i;
  return -1;
}

class Density : public testing::TestWithParam<int> {};

TEST_P(Density, EachPixelOfTheFrameBelongsWhereItsDesignPixelDoes) {
  auto design = testing_support::BuildQuizForm(96);
  auto scaled = testing_support::BuildQuizForm(GetParam());
  Scale s = ScaleOf(*scaled);
  ASSERT_EQ(scaled->Image1->BoundsRect(), s(kFrame));
  std::vector<tk::TPanel*> design_tiles = Tiles(*design), scaled_tiles = Tiles(*scaled);
  ASSERT_EQ(scaled_tiles.size(), 20u);
  for (size_t i = 0; i < scaled_tiles.size(); ++i)
    EXPECT_EQ(scaled_tiles[i]->BoundsRect(), s(design_tiles[i]->BoundsRect())) << scaled_tiles[i]->Name();

  // All tiles; Panel8 alone gone (its neighbours' strips stay); Panel9 alone gone (Panel8's 9-px
  // strip stays above it); both gone.
  const std::vector<std::vector<int>> hidden_sets{{}, {8}, {9}, {8, 9}};
  for (const auto& hidden : hidden_sets) {
    SCOPED_TRACE(std::to_string(hidden.size()) + " hidden, first " +
                 (hidden.empty() ? "none" : "Panel" + std::to_string(hidden[0])));
    for (auto* form : {design.get(), scaled.get()}) {
      for (tk::TPanel* tile : Tiles(*form)) tile->SetVisible(true);
      for (int n : hidden) testing_support::Tile(*form, n)->SetVisible(false);
    }
    int wrong = 0;
    for (int row = kFrame.y; row < kFrame.Bottom(); ++row) {
      for (int col = kFrame.x; col < kFrame.Right(); ++col) {
        int want = TopTile(design_tiles, col, row);
        if (hidden.empty() && want < 0 && wrong++ < 3) ADD_FAILURE() << "the picture shows at 96 dpi at " << col << "," << row;
        for (int y = s(row); y < s(row + 1); ++y)
          for (int x = s(col); x < s(col + 1); ++x)
            if (TopTile(scaled_tiles, x, y) != want && wrong++ < 3)
              ADD_FAILURE() << "(" << x << ", " << y << ") should show what (" << col << ", " << row << ") shows at 96 dpi";
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Drawn, not just laid out: with all questions answered right by clicking their (scaled) options,
// the frame is the picture from its top-left corner.
TEST_P(Density, AllRightAnswersUncoverTheWholeFrame) {
  auto form = testing_support::BuildQuizForm(GetParam());
  backend::HeadlessWindow w(*form);
  tk::Rect frame = form->Image1->BoundsRect();
  for (int n = 1; n <= 20; ++n) {
    while (form->PageControl1->ActivePageIndex() != n - 1) w.Key(tk::Key::Tab, tk::kCtrl);
    tk::TRadioGroup* group = testing_support::Group(*form, n);
    tk::Rect row = group->ItemRect(kRightOption[n - 1]).Offset(group->RectInForm().x, group->RectInForm().y);
    w.Click(row.x + row.w / 4, row.y + row.h / 2);
    ASSERT_FALSE(group->Visible()) << n;
  }
  for (tk::TPanel* tile : Tiles(*form)) EXPECT_FALSE(tile->Visible()) << tile->Name();

  static const auto picture = testing_support::DecodeWithDjpeg(testing_support::QuizPicturePath());
  if (!picture) GTEST_SKIP() << "djpeg (Debian package libjpeg-turbo-progs) cannot be run";
  int wrong = 0;
  for (int y = 0; y < std::min(frame.h, picture->height); ++y)
    for (int x = 0; x < std::min(frame.w, picture->width); ++x)
      if (w.Pixel(frame.x + x, frame.y + y) != testing_support::GrayAt(*picture, x, y) && wrong++ < 3)
        ADD_FAILURE() << "frame pixel (" << x << ", " << y << ") is not the picture's";
  EXPECT_EQ(wrong, 0);
}

// The toolkit's own parts grow with the text, by the factor the window was scaled by: the radio
// circles, the focus mark's dots and the tab row's scroll arrows. At 96 dpi they are what they were.
TEST_P(Density, RadioCirclesFocusDotsAndScrollArrowsGrowWithTheText) {
  auto form = testing_support::BuildQuizForm(GetParam());
  backend::HeadlessWindow w(*form);
  double factor = form->ScaledLength(1000) / 1000.0;
  auto near = [&](int measured, int at_96) { return std::abs(measured - at_96 * factor) <= 1.0; };

  // The first option's circle: a run of ring and inside pixels down the middle of its cell.
  tk::TRadioGroup& group = *form->RadioGroup1;
  tk::Rect row = group.ItemRect(0).Offset(group.RectInForm().x, group.RectInForm().y);
  const tk::Rgb background = tk::ColorToRgb(form->Color());
  int column = row.x + form->ScaledLength(6);
  int circle = 0;
  for (int y = row.y; y < row.Bottom(); ++y) circle += w.Pixel(column, y) != background;
  EXPECT_TRUE(near(circle, 12)) << "the circle is " << circle << " px high";

  tk::Rect arrow = form->PageControl1->ScrollButtonRect(true);
  EXPECT_TRUE(near(arrow.w, 17)) << "the scroll arrow is " << arrow.w << " px wide";

  // The focus mark: what changes in the option's row when the group takes the focus. Its top edge
  // is a row of dots as high as one dot is wide.
  std::vector<tk::Rgb> before;
  for (int y = row.y; y < row.Bottom(); ++y)
    for (int x = row.x; x < row.Right(); ++x) before.push_back(w.Pixel(x, y));
  w.Key(tk::Key::Tab);
  ASSERT_TRUE(group.Focused());
  int top = -1, thickness = 0;
  for (int y = row.y, i = 0; y < row.Bottom(); ++y) {
    int changed = 0;
    for (int x = row.x; x < row.Right(); ++x, ++i) changed += w.Pixel(x, y) != before[i];
    if (changed > 10 && top < 0) top = y;
    if (top >= 0 && y - top == thickness && changed > 10) ++thickness;
  }
  ASSERT_GE(top, 0) << "no focus mark";
  EXPECT_EQ(thickness, form->ScaledLength(1));
  if (GetParam() == 96) {
    EXPECT_EQ(circle, 12);
    EXPECT_EQ(thickness, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, Density, testing::ValuesIn(kDensities));

}  // namespace
