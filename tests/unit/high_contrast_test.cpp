// The desktop's theme names and the system colours they stand for, and the quiz's window drawn in
// both high-contrast polarities: every surface in the ground colour, every edge, text and focus mark
// in the ink colour, the two polarities each other's negative, and the picture as it always is.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backend/headless/headless_window.h"
#include "backend/theme/desktop_theme.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using backend::ContrastOfTheme;
using backend::SystemColorsFor;
using backend::ThemeContrast;
using testing_support::RgbImage;

constexpr tk::Rgb kBlack{0, 0, 0}, kWhite{0xFF, 0xFF, 0xFF};

TEST(DesktopTheme, HighContrastIsAnyNameWithHighAndContrastInverseWhenItSaysSo) {
  struct Case {
    const char* name;
    ThemeContrast contrast;
  } cases[] = {
      {"HighContrast", ThemeContrast::HighLight},
      {"HighContrastInverse", ThemeContrast::HighInverse},
      {"ContrastHigh", ThemeContrast::HighLight},
      {"ContrastHighInverse", ThemeContrast::HighInverse},
      {"ContrastHigh-Large", ThemeContrast::HighLight},
      {"highcontrast", ThemeContrast::HighLight},
      {"HIGH-CONTRAST-inverse", ThemeContrast::HighInverse},
      {"Adwaita-High Contrast", ThemeContrast::HighLight},
      {"", ThemeContrast::Standard},
      {"Adwaita", ThemeContrast::Standard},
      {"Adwaita-dark", ThemeContrast::Standard},
      {"Contrast", ThemeContrast::Standard},
      {"HighSierra", ThemeContrast::Standard},
      {"Inverse", ThemeContrast::Standard},
  };
  for (const Case& c : cases) EXPECT_EQ(ContrastOfTheme(c.name), c.contrast) << "\"" << c.name << "\"";
  EXPECT_EQ(SystemColorsFor(ThemeContrast::Standard), tk::SystemColorTable::Standard())
      << "any other theme: exactly the colours the program always had";
}

// The contrast ratio of two colours, as accessibility guidelines measure it (1 to 21).
double ContrastRatio(tk::Rgb a, tk::Rgb b) {
  auto luminance = [](tk::Rgb c) {
    auto linear = [](int v) {
      double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DesktopTheme, EveryTextAndFocusMarkStandsAtLeastSevenToOneAgainstWhatIsBehindIt) {
  for (ThemeContrast contrast : {ThemeContrast::HighLight, ThemeContrast::HighInverse}) {
    tk::SystemColorTable t = SystemColorsFor(contrast);
    // Text and focus marks are drawn in clWindowText (gray text in clGrayText) on the window, the
    // tiles and buttons, and the inside of a radio circle.
    for (tk::TColor ink : {tk::clWindowText, tk::clGrayText})
      for (tk::TColor surface : {tk::clGradientActiveCaption, tk::clBtnFace, tk::clWindow})
        EXPECT_GE(ContrastRatio(t.Of(ink), t.Of(surface)), 7.0)
            << "theme " << static_cast<int>(contrast) << ", colours " << (ink & 0xFF) << " on " << (surface & 0xFF);
  }
}

struct Polarity {
  const char* theme;
  tk::Rgb ground;  // every surface
  tk::Rgb ink;     // every text, edge and focus mark
  tk::Rgb gray;    // what cannot be used now
};

void PrintTo(const Polarity& p, std::ostream* os) { *os << p.theme; }

// The process's toolkit context is shared by every test: the standard colours go back after each.
class ColorsRestored : public testing::Test {
 protected:
  void TearDown() override { tk::SetSystemColors(tk::SystemColorTable::Standard()); }
};

class HighContrastWindow : public ColorsRestored, public testing::WithParamInterface<Polarity> {
 protected:
  // The window as it stands, drawn anew in the colours of a theme.
  RgbImage Look(ThemeContrast contrast) {
    tk::SetSystemColors(SystemColorsFor(contrast));
    window.ColorsChanged();
    return testing_support::FromSurface(window.Surface());
  }
  RgbImage Look() { return Look(ContrastOfTheme(GetParam().theme)); }

  // A point of a control in the window; negative offsets count back from its right or bottom edge.
  tk::Point At(const tk::TControl& c, int x, int y) const {
    tk::Rect r = c.RectInForm();
    return {r.x + (x < 0 ? r.w + x : x), r.y + (y < 0 ? r.h + y : y)};
  }

  // A pixel that must be of `colour`, and what it is part of.
  struct Check {
    const char* what;
    tk::Point at;
    tk::Rgb colour;
  };
  std::vector<Check> TileAndButtonChecks(const Polarity& p) const;
  std::vector<Check> NotebookChecks(const Polarity& p) const;
  std::vector<Check> GroupChecks(const Polarity& p) const;

  std::unique_ptr<TForm1> form = testing_support::BuildQuizForm();
  backend::HeadlessWindow window{*form};
};

std::vector<HighContrastWindow::Check> HighContrastWindow::TileAndButtonChecks(const Polarity& p) const {
  std::vector<Check> checks;
  auto add = [&](const char* what, tk::Point at, tk::Rgb colour) { checks.push_back({what, at, colour}); };
  add("the window's background", {400, 40}, p.ground);
  for (int n = 1; n <= testing_support::kQuestions; ++n) {
    const tk::TPanel* tile = testing_support::Tile(*form, n);
    // Only where this tile lies on top: tiles overlap.
    for (auto [x, y, colour] : {std::tuple{0, 0, p.ink}, {-1, -1, p.ink}, {-1, 0, p.ink}, {2, 2, p.ground}})
      if (tk::Point at = At(*tile, x, y); form->ControlAt(at) == tile) add("a tile's edge or face", at, colour);
  }
  const tk::TButton& button = *form->Button1;
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {-1, -1}, {-2, -2}, {-1, 0}, {0, -1}})
    add("the button's two edges", At(button, x, y), p.ink);
  add("the button's face", At(button, 3, 3), p.ground);
  return checks;
}

std::vector<HighContrastWindow::Check> HighContrastWindow::NotebookChecks(const Polarity& p) const {
  std::vector<Check> checks;
  auto add = [&](const char* what, tk::Point at, tk::Rgb colour) { checks.push_back({what, at, colour}); };
  const tk::TPageControl& notebook = *form->PageControl1;
  int mid = notebook.Height() / 2;  // well below the tab row
  add("the page frame's left edge", At(notebook, 0, mid), p.ink);
  add("the page frame's left edge, inner ring", At(notebook, 1, mid), p.ink);
  add("the page frame's bottom edge", At(notebook, 100, -1), p.ink);
  add("the page", At(notebook, 3, mid), p.ground);
  tk::Point origin = notebook.ClientOriginInForm();
  for (int tab : {0, 1}) {
    tk::Rect r = notebook.TabRect(tab).Offset(origin.x, origin.y);
    add("a tab's top edge", {r.x + r.w / 2, r.y}, p.ink);
    add("a tab's left edge", {r.x, r.y + 4}, p.ink);
    add("a tab's right edge", {r.Right() - 1, r.y + 4}, p.ink);
  }
  for (bool forward : {false, true}) {
    tk::Rect r = notebook.ScrollButtonRect(forward).Offset(origin.x, origin.y);
    add("a scroll arrow's edge", {r.x, r.y}, p.ink);
    add("a scroll arrow's edge", {r.Right() - 1, r.Bottom() - 1}, p.ink);
    add("a scroll arrow's face", {r.x + 2, r.y + 2}, p.ground);
    // At the start the row can move forward only.
    add(forward ? "the live scroll arrow's triangle" : "the dead scroll arrow's triangle", {r.x + r.w / 2, r.y + r.h / 2},
        forward ? p.ink : p.gray);
  }
  return checks;
}

std::vector<HighContrastWindow::Check> HighContrastWindow::GroupChecks(const Polarity& p) const {
  std::vector<Check> checks;
  auto add = [&](const char* what, tk::Point at, tk::Rgb colour) { checks.push_back({what, at, colour}); };
  const tk::TRadioGroup& group = *form->RadioGroup1;
  add("the group frame's line", At(group, 0, group.Height() / 2), p.ink);
  add("the group frame's line, inner", At(group, 1, group.Height() / 2), p.ink);
  add("the group's background", At(group, 4, group.Height() / 2), p.ground);
  tk::Rect row = group.ItemRect(0).Offset(group.RectInForm().x, group.RectInForm().y);
  tk::Point circle{row.x, row.y + (row.h - 12) / 2};
  add("a radio circle's outer ring", {circle.x + 5, circle.y}, p.ink);
  add("a radio circle's inner ring", {circle.x + 5, circle.y + 1}, p.ink);
  add("a radio circle's lit ring", {circle.x + 6, circle.y + 11}, p.ink);
  add("a radio circle's inside", {circle.x + 6, circle.y + 6}, p.ground);
  return checks;
}

TEST_P(HighContrastWindow, SurfacesAreTheGroundAndEdgesTheInk) {
  const Polarity& p = GetParam();
  RgbImage look = Look();
  for (const auto& part : {TileAndButtonChecks(p), NotebookChecks(p), GroupChecks(p)})
    for (const Check& c : part)
      EXPECT_EQ(testing_support::ToHex(look.At(c.at.x, c.at.y)), testing_support::ToHex(c.colour))
          << c.what << " at " << c.at.x << "," << c.at.y;
}

// The focus marks: whatever a focused control adds in the standard colours, it adds in the ink
// colour on the ground colour here, pixel for pixel in the same places.
TEST_P(HighContrastWindow, FocusMarksAreInkOnTheGround) {
  const Polarity& p = GetParam();
  for (tk::TControl* control :
       std::vector<tk::TControl*>{form->PageControl1, form->RadioGroup1, form->Button1}) {
    SCOPED_TRACE(control->Name());
    form->SetActiveControl(nullptr);
    window.Render();
    RgbImage standard_before = Look(ThemeContrast::Standard), before = Look();
    form->SetActiveControl(control);
    window.Render();
    RgbImage standard_after = Look(ThemeContrast::Standard), after = Look();
    int marked = 0, wrong = 0, moved = 0;
    for (int y = 0; y < after.height; ++y) {
      for (int x = 0; x < after.width; ++x) {
        bool in_mark = standard_before.At(x, y) != standard_after.At(x, y);
        if (in_mark) {
          ++marked;
          if (after.At(x, y) != p.ink || before.At(x, y) != p.ground) ++wrong;
        } else if (before.At(x, y) != after.At(x, y)) {
          ++moved;
        }
      }
    }
    EXPECT_GT(marked, 20) << "a focus mark shows";
    EXPECT_EQ(wrong, 0) << "of " << marked << " pixels of the mark, these are not ink on the ground";
    EXPECT_EQ(moved, 0) << "pixels changed outside the mark";
  }
}

// The two polarities are each other's negative outside the picture (text's antialiasing included),
// and everything there is gray; the picture is the same in every theme. In every state of every
// control: focused, checked, pressed, scrolled, answered.
class HighContrastPolarities : public ColorsRestored {};

// Pixels of the three looks that break the rule above.
struct PolarityFaults {
  int not_gray = 0, not_negative = 0, picture_changed = 0;
};

PolarityFaults Compare(TForm1& form, const RgbImage& standard, const RgbImage& light, const RgbImage& inverse) {
  PolarityFaults faults;
  for (int y = 0; y < light.height; ++y) {
    for (int x = 0; x < light.width; ++x) {
      tk::Rgb l = light.At(x, y), i = inverse.At(x, y);
      bool picture = form.Image1->RectInForm().Contains({x, y}) &&
                     !dynamic_cast<tk::TPanel*>(form.ControlAt({x, y}));
      if (picture) {
        if (l != standard.At(x, y) || i != standard.At(x, y)) ++faults.picture_changed;
        continue;
      }
      if (l.r != l.g || l.g != l.b) ++faults.not_gray;
      tk::Rgb negative{static_cast<uint8_t>(255 - l.r), static_cast<uint8_t>(255 - l.g),
                       static_cast<uint8_t>(255 - l.b)};
      if (!testing_support::Near(i, negative, 1)) ++faults.not_negative;
    }
  }
  return faults;
}

TEST_F(HighContrastPolarities, AreEachOthersNegativeAndLeaveThePictureAlone) {
  auto form = testing_support::BuildQuizForm();
  backend::HeadlessWindow window(*form);
  auto look = [&](ThemeContrast contrast) {
    tk::SetSystemColors(SystemColorsFor(contrast));
    window.ColorsChanged();
    return testing_support::FromSurface(window.Surface());
  };
  auto centre = [&](tk::Rect r) { return tk::Point{r.x + r.w / 2, r.y + r.h / 2}; };
  tk::TPageControl& notebook = *form->PageControl1;
  tk::Point origin = notebook.ClientOriginInForm();
  tk::Rect group = form->RadioGroup1->RectInForm();
  tk::Rect option0 = form->RadioGroup1->ItemRect(0).Offset(group.x, group.y);
  tk::Point forward_arrow = centre(notebook.ScrollButtonRect(true).Offset(origin.x, origin.y));
  tk::Point button = centre(form->Button1->RectInForm());

  std::vector<std::pair<const char*, std::function<void()>>> states{
      {"at start, the notebook focused", [] {}},
      {"an option focused and another checked",
       [&] {
         window.Key(tk::Key::Tab);
         form->RadioGroup1->SetItemIndex(1);
         window.Render();
       }},
      {"an option's circle held down", [&] { window.MouseDown(option0.x + 5, option0.y + option0.h / 2); }},
      {"the button held down", [&] {
         window.MouseUp(0, 0);
         window.MouseDown(button.x, button.y);
       }},
      {"the button focused", [&] { window.MouseUp(0, 0); form->SetActiveControl(form->Button1); window.Render(); }},
      {"the forward arrow held down", [&] { window.MouseDown(forward_arrow.x, forward_arrow.y); }},
      {"the tab row scrolled, both arrows live", [&] { window.MouseUp(forward_arrow.x, forward_arrow.y); }},
      {"a question answered, its tile gone", [&] {
         tk::Point tab = centre(notebook.TabRect(1).Offset(origin.x, origin.y));
         window.Click(tab.x, tab.y);
         const tk::TRadioGroup& second = *testing_support::Group(*form, 2);
         tk::Rect at = second.RectInForm();
         tk::Rect row = second.ItemRect(testing_support::kRightOption[1]).Offset(at.x, at.y);
         window.Click(row.x + 40, row.y + row.h / 2);
         ASSERT_FALSE(testing_support::Tile(*form, 2)->Visible());
       }},
  };
  for (auto& [what, enter] : states) {
    SCOPED_TRACE(what);
    enter();
    RgbImage standard = look(ThemeContrast::Standard), light = look(ThemeContrast::HighLight),
             inverse = look(ThemeContrast::HighInverse);
    auto [not_gray, not_negative, picture_changed] = Compare(*form, standard, light, inverse);
    EXPECT_EQ(not_gray, 0) << "pixels outside the picture in colour";
    EXPECT_EQ(not_negative, 0) << "pixels outside the picture that do not swap between the polarities";
    EXPECT_EQ(picture_changed, 0) << "pixels of the picture changed by the theme";
  }
}

INSTANTIATE_TEST_SUITE_P(Polarities, HighContrastWindow,
                         testing::Values(Polarity{"HighContrast", kWhite, kBlack, {0x55, 0x55, 0x55}},
                                         Polarity{"HighContrastInverse", kBlack, kWhite, {0xAA, 0xAA, 0xAA}}),
                         [](const testing::TestParamInfo<Polarity>& info) { return std::string(info.param.theme); });

}  // namespace
