// The window laid out again while it runs, for another density or another screen: after each change
// it is, pixel for pixel, what a fresh start in the new conditions shows once brought to the same
// state (the same answers, page, scrolled tab row and focus). The scale a start picks: the density's,
// shrunk to fit the work area down to a readable font, and exactly the design where it fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/accessibility/change_model.h"
#include "backend/headless/headless_window.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/core/form_layout.h"

namespace {

using testing_support::kRightOption;
using tk::ScreenInfo;

constexpr tk::Rect kLarge{0, 0, 1920, 1200}, kProjector{0, 0, 1024, 768}, kNetbook{0, 0, 1024, 600};

// A question answered by clicking one of its options, as a pupil does.
struct Answer {
  int question;
  bool right;
};

void Give(backend::HeadlessWindow& w, const TForm1& form, Answer a) {
  while (form.PageControl1->ActivePageIndex() != a.question - 1) w.Key(tk::Key::Tab, tk::kCtrl);
  tk::TRadioGroup* group = testing_support::Group(form, a.question);
  int option = a.right ? kRightOption[a.question - 1] : (kRightOption[a.question - 1] + 1) % 3;
  tk::Rect row = group->ItemRect(option).Offset(group->RectInForm().x, group->RectInForm().y);
  w.Click(row.x + row.w / 4, row.y + row.h / 2);
  ASSERT_FALSE(group->Visible()) << "question " << a.question << " was not answered";
}

// Scrolls the notebook's tab row with its arrows until `first` is the first tab shown.
void ScrollTabsTo(backend::HeadlessWindow& w, const TForm1& form, int first) {
  tk::TPageControl& notebook = *form.PageControl1;
  for (int guard = 0; notebook.FirstVisibleTab() != first && guard < 40; ++guard) {
    tk::Rect arrow = notebook.ScrollButtonRect(notebook.FirstVisibleTab() < first)
                         .Offset(notebook.RectInForm().x, notebook.RectInForm().y);
    w.Click(arrow.x + arrow.w / 2, arrow.y + arrow.h / 2);
  }
}

int DifferentPixels(const backend::HeadlessWindow& a, const backend::HeadlessWindow& b) {
  int different = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) different += a.Pixel(x, y) != b.Pixel(x, y);
  return different;
}

std::string Describe(const ScreenInfo& s) {
  return std::to_string(s.pixels_per_inch) + " dpi on " + std::to_string(s.work_area.w) + "x" +
         std::to_string(s.work_area.h);
}

TEST(Relayout, EachChangeShowsWhatAFreshStartThereShowsWithTheSameAnswers) {
  struct Step {
    ScreenInfo screen;
    std::vector<Answer> answers_before;
    bool scale_changes = true;
  };
  const std::vector<Step> steps{
      {{120, kLarge}, {{1, true}, {2, false}}},
      {{144, kLarge}, {{3, true}}},
      {{96, kLarge}, {{19, true}}},        // the last pages: the tab row scrolled
      {{96, kProjector}, {{20, false}}},
      {{96, kNetbook}, {{5, true}}, false},  // the width holds it back on both
      {{120, kNetbook}, {{12, true}}, false},
      {{144, {0, 0, 1366, 768}}, {{7, false}}},  // answered, then back to an earlier page
      {{120, kLarge}, {{8, true}}},
      {{96, kLarge}, {{9, true}}},
  };
  const ScreenInfo start{96, kLarge};
  auto live = testing_support::BuildQuizForm(start);
  backend::HeadlessWindow window(*live);
  std::vector<Answer> given;
  for (const Step& step : steps) {
    SCOPED_TRACE(Describe(step.screen));
    for (Answer a : step.answers_before) {
      ASSERT_NO_FATAL_FAILURE(Give(window, *live, a));
      given.push_back(a);
    }
    std::string focused = live->ActiveControl() ? live->ActiveControl()->Name() : "";
    int page = live->PageControl1->ActivePageIndex();
    ASSERT_EQ(window.ScreenChanged(step.screen), step.scale_changes);
    EXPECT_TRUE(window.Render().empty()) << "one repaint per change";
    EXPECT_EQ(live->PageControl1->ActivePageIndex(), page);
    EXPECT_TRUE(live->PageControl1->TabVisible(page)) << "the shown page's tab is out of view";
    EXPECT_EQ(live->ActiveControl() ? live->ActiveControl()->Name() : "", focused);

    auto fresh = testing_support::BuildQuizForm(step.screen);
    backend::HeadlessWindow view(*fresh);
    for (Answer a : given) ASSERT_NO_FATAL_FAILURE(Give(view, *fresh, a));
    while (fresh->PageControl1->ActivePageIndex() != page) view.Key(tk::Key::Tab, tk::kCtrl);
    ScrollTabsTo(view, *fresh, live->PageControl1->FirstVisibleTab());
    ASSERT_EQ(fresh->PageControl1->FirstVisibleTab(), live->PageControl1->FirstVisibleTab());
    ASSERT_EQ(fresh->ActiveControl(), fresh->FindComponent(focused));

    EXPECT_EQ(live->Scale(), fresh->Scale());
    EXPECT_EQ(live->BoundsRect(), fresh->BoundsRect());
    ASSERT_EQ(window.Width(), view.Width());
    ASSERT_EQ(window.Height(), view.Height());
    EXPECT_EQ(DifferentPixels(window, view), 0);
  }
}

TEST(Relayout, AChangeThatKeepsTheScaleDoesNothing) {
  auto form = testing_support::BuildQuizForm({96, kLarge});
  backend::HeadlessWindow window(*form);
  const std::vector<ScreenInfo> same{
      {96, {0, 0, 2560, 1440}},  // a larger screen: the design fits there too
      {96, {}},                   // no work area known
      {97, kLarge},               // a density whose font rounds to the design's
      {0, kLarge},                // no density: the design's
      {-96, kLarge},
  };
  for (const ScreenInfo& s : same) {
    EXPECT_FALSE(window.ScreenChanged(s)) << Describe(s);
    EXPECT_TRUE(window.Render().empty()) << Describe(s);
  }
  EXPECT_EQ(form->ClientWidth(), testing_support::kClientWidth);
}

// A start on each screen: as the density makes it where that fits (at 96 dpi, exactly the design);
// else the largest scale that fits, the font one pixel larger not fitting; never a font under 8 px,
// even where the window then reaches past the work area.
TEST(Relayout, AStartPicksTheLargestScaleThatFits) {
  struct Case {
    ScreenInfo screen;
    bool fits;
  };
  const std::vector<Case> cases{
      {{96, kLarge}, true},     {{144, kLarge}, true},          {{96, kProjector}, true},
      {{96, kNetbook}, true},   {{120, {0, 0, 1366, 768}}, true}, {{192, kProjector}, true},
      {{96, {0, 0, 640, 480}}, false}, {{96, {0, 0, 1024, 200}}, false},
  };
  auto fits_in = [](const TForm1& f, tk::Rect area) { return f.Width() <= area.w && f.Height() <= area.h; };
  // The window at the density whose default font is `height` px, on a screen without bounds.
  auto with_font = [](int height) {
    int ppi = (height * 96 + 5) / 11;
    EXPECT_EQ(tk::MulDiv(11, ppi, 96), height);
    return testing_support::BuildQuizForm(ppi);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.screen));
    auto form = testing_support::BuildQuizForm(c.screen);
    auto unbounded = testing_support::BuildQuizForm(c.screen.pixels_per_inch);
    tk::Rect area = c.screen.work_area;
    EXPECT_EQ(fits_in(*form, area), c.fits);
    if (fits_in(*unbounded, area)) {
      EXPECT_EQ(form->Scale(), unbounded->Scale()) << "a window that fits is as the density makes it";
      EXPECT_EQ(form->BoundsRect(), unbounded->BoundsRect());
      continue;
    }
    EXPECT_LT(form->ClientWidth(), unbounded->ClientWidth());
    EXPECT_EQ(form->PixelsPerInch(), c.screen.pixels_per_inch);
    if (!c.fits) {
      EXPECT_EQ(form->Font().Height, tk::kSmallestFontHeight);
      continue;
    }
    EXPECT_GE(form->Font().Height, tk::kSmallestFontHeight);
    EXPECT_EQ(form->BoundsRect(), with_font(form->Font().Height)->BoundsRect()) << "not laid out as that font makes it";
    EXPECT_FALSE(fits_in(*with_font(form->Font().Height + 1), area));
  }
  auto design = testing_support::BuildQuizForm({96, kLarge});
  EXPECT_EQ(design->ClientWidth(), testing_support::kClientWidth);
  EXPECT_EQ(design->ClientHeight(), testing_support::kClientHeight);
  EXPECT_EQ(design->Scale(), (tk::FormScale{11, 1, 1}));
}

// Assistive technology follows: the same nodes (a reader's reference to a tile stays good), each told
// to have moved, and the node at a point of a tile is that tile's.
TEST(Relayout, TheAccessibleNodesStayAndTellTheirNewPlaces) {
  auto form = testing_support::BuildQuizForm({96, kLarge});
  backend::HeadlessWindow window(*form);
  // The deepest showing node holding the point, later children above earlier ones, as a reader asks.
  auto deepest_at = [&](tk::Point p) {
    tk::a11y::Node* node = &form->Accessible();
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (int i = node->ChildCount() - 1; i >= 0 && !deeper; --i) {
        tk::a11y::Node* child = node->Child(i);
        if (child && (child->GetStates() & tk::a11y::kShowing) && child->Bounds().Contains(p))
          node = child, deeper = true;
      }
    }
    return node;
  };
  for (const ScreenInfo& s : {ScreenInfo{144, kLarge}, ScreenInfo{96, kNetbook}}) {
    SCOPED_TRACE(Describe(s));
    std::vector<std::pair<tk::a11y::Node*, tk::a11y::Snapshot>> was;
    for (tk::TControl* c : {static_cast<tk::TControl*>(testing_support::Tile(*form, 20)),
                            static_cast<tk::TControl*>(form->Button1), static_cast<tk::TControl*>(form->PageControl1)})
      was.emplace_back(&c->Accessible(), tk::a11y::SnapshotOf(c->Accessible(), {}));
    ASSERT_TRUE(window.ScreenChanged(s));
    for (auto& [node, snapshot] : was) {
      std::vector<tk::a11y::Change> changes = tk::a11y::Diff(snapshot, tk::a11y::SnapshotOf(*node, {}), node->GetRole());
      EXPECT_EQ(changes, (std::vector<tk::a11y::Change>{{tk::a11y::Change::kBounds}})) << node->Name();
    }
    tk::Rect tile = testing_support::Tile(*form, 20)->RectInForm();
    tk::a11y::Node* found = deepest_at({tile.x + tile.w / 2, tile.y + tile.h / 2});
    EXPECT_EQ(found, was[0].first) << "heard: " << found->Name();
    EXPECT_EQ(found->Bounds(), tile);
  }
}

}  // namespace
