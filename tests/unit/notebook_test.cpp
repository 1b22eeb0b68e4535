// The notebook on the quiz's window: twenty tabs that do not fit its width, reached by mouse through
// the scroll arrows and by keyboard, and page switching that touches nothing but the notebook.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/reader/form_reader.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/page_control.h"

namespace {

using tk::Key;
using tk::Rect;

// Drives the quiz form's notebook through a headless window, sending clicks and keys and then
// reading back the active page, the tab row, the focus and the pixels. Tests on the real form each
// build a fresh one here, so no page, focus or scroll position carries over from one to the next.
// Tab clicks go through a scrolling helper, which relies on another that turns notebook
// coordinates into window ones. The last tests read small forms from text instead, where the tabs
// fit their row or a caption changes.
struct Quiz {
  // The members are already initialised when this body runs, so `notebook` is valid. Focusing it
  // here lets tests send arrows and Ctrl+Tab without tabbing to it first.
  Quiz() {
    notebook->SetFocus();
    window = std::make_unique<backend::HeadlessWindow>(*form);
  }

  // Relies on the radio group being the first control on its page; with another type there the
  // cast gives null.
  tk::TRadioGroup* Group(int page) const {
    return dynamic_cast<tk::TRadioGroup*>(notebook->Page(page)->Controls().at(0));
  }
  // Clicks the middle of a rectangle given in the notebook's coordinates.
  void Click(Rect r) {
    Rect at = notebook->RectInForm();
    window->Click(at.x + r.x + r.w / 2, at.y + r.y + r.h / 2);
  }
  // Clicks the scroll arrows until tab `index` is shown whole, then the tab itself.
  void ClickTab(int index) {
    // Visibility is asked again after each click. The limit makes a row that stops scrolling fail
    // instead of looping forever. ASSERT leaves only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    for (int clicks = 0; !notebook->TabVisible(index); ++clicks) {
      ASSERT_LT(clicks, notebook->PageCount()) << "tab " << index << " never came into view";
      // With tab 5 first in view, tab 12 takes the forward arrow and tab 3 the backward one.
      Click(notebook->ScrollButtonRect(index >= notebook->FirstVisibleTab()));
    }
    Click(notebook->TabRect(index));
  }
  int VisiblePages() const {
    int visible = 0;
    for (int i = 0; i < notebook->PageCount(); ++i) visible += notebook->Page(i)->Visible();
    return visible;
  }

  // Declaration order matters: `notebook` is read out of `form`, and `window`, which refers to the
  // form, is destroyed before it.
  std::unique_ptr<TForm1> form = testing_support::BuildQuizForm();
  tk::TPageControl* notebook = form->PageControl1;
  std::unique_ptr<backend::HeadlessWindow> window;
};

TEST(Notebook, EveryTabIsReachableByMouseThroughTheScrollArrows) {
  Quiz q;
  ASSERT_EQ(q.notebook->PageCount(), 20);
  ASSERT_TRUE(q.notebook->Scrolls());
  ASSERT_FALSE(q.notebook->TabVisible(19));
  // The row cannot scroll back past its start.
  q.Click(q.notebook->ScrollButtonRect(false));
  EXPECT_EQ(q.notebook->FirstVisibleTab(), 0);

  // 0 to 19 and then 18 down to 0, so tabs are reached by scrolling in both directions and the
  // last one is visited once.
  std::vector<int> order;
  for (int i = 0; i < 20; ++i) order.push_back(i);
  for (int i = 18; i >= 0; --i) order.push_back(i);
  for (int index : order) {
    SCOPED_TRACE("tab " + std::to_string(index + 1));
    ASSERT_NO_FATAL_FAILURE(q.ClickTab(index));
    EXPECT_EQ(q.notebook->ActivePage(), q.notebook->Page(index));
    EXPECT_TRUE(q.Group(index)->Showing());
    EXPECT_EQ(q.VisiblePages(), 1);
    if (index == 19) {
      // Nor further than its end.
      int first = q.notebook->FirstVisibleTab();
      q.Click(q.notebook->ScrollButtonRect(true));
      EXPECT_EQ(q.notebook->FirstVisibleTab(), first);
      EXPECT_TRUE(q.notebook->TabVisible(19));
    }
  }
}

TEST(Notebook, CtrlTabStepsThroughThePagesWrappingBothWays) {
  Quiz q;
  auto step = [&](bool forward, int expected) {
    q.window->Key(Key::Tab, forward ? tk::kCtrl : tk::kCtrl | tk::kShift);
    EXPECT_EQ(q.notebook->ActivePageIndex(), expected);
    EXPECT_TRUE(q.notebook->TabVisible(expected)) << "the row follows the active tab";
  };
  // From page 0 the steps wrap back to 19 and on to 0, go forward through all twenty and wrap,
  // then go backward from 19 to 0. Ending on page 0 is what the focus check below needs.
  step(false, 19);
  step(true, 0);
  for (int i = 1; i < 20; ++i) step(true, i);
  step(true, 0);
  for (int i = 19; i >= 0; --i) step(false, i);

  // From inside a page too; the focus stays in the notebook when its page goes.
  q.window->Key(Key::Tab);
  ASSERT_EQ(q.form->ActiveControl(), q.Group(0));
  step(true, 1);
  EXPECT_EQ(q.form->ActiveControl(), q.notebook);
}

TEST(Notebook, ArrowKeysOnTheFocusedNotebookStepWithoutWrapping) {
  Quiz q;
  q.window->Key(Key::Left);
  EXPECT_EQ(q.notebook->ActivePageIndex(), 0);
  for (int i = 1; i < 20; ++i) {
    q.window->Key(Key::Right);
    EXPECT_EQ(q.notebook->ActivePageIndex(), i);
    EXPECT_TRUE(q.notebook->TabVisible(i));
  }
  q.window->Key(Key::Right);
  EXPECT_EQ(q.notebook->ActivePageIndex(), 19);
  q.window->Key(Key::Left);
  EXPECT_EQ(q.notebook->ActivePageIndex(), 18);

  // Inside a group the arrows belong to the group: they move its focus mark and choose nothing.
  int clicks = 0;
  // Page 18 is active after the Left above, so Tab moves the focus into this group.
  q.Group(18)->OnClick = [&](tk::TComponent*) { ++clicks; };
  q.window->Key(Key::Tab);
  q.window->Key(Key::Right);
  EXPECT_EQ(q.notebook->ActivePageIndex(), 18);
  EXPECT_EQ(q.Group(18)->FocusedItem(), 1);
  EXPECT_EQ(clicks, 0);
}

TEST(Notebook, VisitingPagesChangesNothingElse) {
  Quiz q;
  int clicks = 0;
  for (int i = 0; i < 20; ++i) q.Group(i)->OnClick = [&](tk::TComponent*) { ++clicks; };
  Rect notebook_area = q.notebook->RectInForm();

  // Every switch repaints only inside the notebook.
  for (int round = 0; round < 2; ++round) {
    // Twenty forward steps return to page 0, and twenty backward steps do so again. Damage is
    // taken after each key, so one switch is checked before the next.
    for (int i = 0; i < 20; ++i) {
      tk::KeyEvent e;
      e.key = Key::Tab;
      e.modifiers = round == 0 ? tk::kCtrl : tk::kCtrl | tk::kShift;
      q.form->HandleKey(e);
      // The intersection equals the rectangle only if it lies wholly inside the notebook.
      for (const Rect& r : q.form->TakeDamage()) EXPECT_EQ(r.Intersect(notebook_area), r);
    }
  }
  // Jumps of many tabs in both directions, unlike the single steps above.
  for (int i : {5, 17, 2, 19, 0}) ASSERT_NO_FATAL_FAILURE(q.ClickTab(i));

  EXPECT_EQ(clicks, 0);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(q.Group(i)->ItemIndex(), -1);
    EXPECT_TRUE(q.Group(i)->Visible());
    // Groups and tiles on pages out of view still report Visible, as switching hides the page and
    // not its controls. Tiles are numbered from 1, pages from 0.
    EXPECT_TRUE(testing_support::Tile(*q.form, i + 1)->Visible());
  }
}

TEST(Notebook, PagesFillTheFramedAreaBelowTheTabs) {
  Quiz q;
  Rect display = q.notebook->DisplayRect();
  Rect active_tab = q.notebook->TabRect(0);
  EXPECT_GE(display.y, active_tab.Bottom());
  EXPECT_GE(display.x, 2);
  EXPECT_LE(display.Right(), q.notebook->Width() - 2);
  EXPECT_LE(display.Bottom(), q.notebook->Height() - 2);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(q.notebook->Page(i)->BoundsRect(), display);
  // A group's place is counted from its page's corner.
  Rect group = q.Group(0)->RectInForm();
  Rect notebook = q.notebook->RectInForm();
  // The group's own offset in its page is (8, 48); the form position adds the notebook's corner
  // and the page's corner to it.
  EXPECT_EQ(group.x, notebook.x + display.x + 8);
  EXPECT_EQ(group.y, notebook.y + display.y + 48);
}

TEST(Notebook, MarksTheActiveTabWhileFocused) {
  Quiz q;
  // Counts nearly black pixels: a gray of 49 sums to 147 and counts, one of 50 sums to 150 and
  // does not.
  auto dark_in_active_tab = [&] {
    Rect tab = q.notebook->TabRect(q.notebook->ActivePageIndex());
    Rect at = q.notebook->RectInForm();
    int dark = 0;
    for (int y = tab.y; y < tab.Bottom(); ++y)
      for (int x = tab.x; x < tab.Right(); ++x) {
        tk::Rgb c = q.window->Pixel(at.x + x, at.y + y);
        dark += c.r + c.g + c.b < 150;
      }
    return dark;
  };
  int focused = dark_in_active_tab();
  q.window->Key(Key::Tab);
  ASSERT_NE(q.form->ActiveControl(), q.notebook);
  // The page is the same in both counts, so the caption's ink cancels out and the difference comes
  // from the focus mark.
  EXPECT_GT(focused, dark_in_active_tab() + 40);
}

// Its two names match the "class" in the texts below and the file name given to the reader.
class NotebookForm : public tk::TForm {
 public:
  std::string_view ClassName() const override { return "TNotebookForm"; }
  std::string_view DescriptionName() const override { return "notebook.json"; }
};

TEST(Notebook, ShowsThePageTheDescriptionNamesAndNeedsNoArrowsWhenTabsFit) {
  testing_support::StartPlatform();
  NotebookForm form;
  tk::ReadFormText(form, R"({"PixelsPerInch": 96, "TextHeight": 13, "Form": {
    "class": "TNotebookForm", "name": "NotebookForm", "Width": 500, "Height": 300,
    "children": [{"class": "TPageControl", "name": "Book", "Width": 400, "Height": 200, "ActivePage": "Third",
      "children": [{"class": "TTabSheet", "name": "First", "Caption": "One"},
                   {"class": "TTabSheet", "name": "Second", "Caption": "Two"},
                   {"class": "TTabSheet", "name": "Third", "Caption": "Three"}]}]}})",
                   "notebook.json", {});
  auto* book = dynamic_cast<tk::TPageControl*>(form.FindComponent("Book"));
  ASSERT_NE(book, nullptr);
  // The text names the active page ahead of the children that define it, and the name must still
  // find the third one.
  EXPECT_EQ(book->ActivePageIndex(), 2);
  EXPECT_FALSE(book->Page(0)->Visible());
  EXPECT_FALSE(book->Page(1)->Visible());
  EXPECT_TRUE(book->Page(2)->Visible());
  EXPECT_FALSE(book->Scrolls());
  EXPECT_TRUE(book->ScrollButtonRect(true).Empty());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(book->TabVisible(i));

  // A notebook holds pages and nothing else.
  tk::TButton stray;
  EXPECT_THROW(book->InsertControl(&stray), std::invalid_argument);
}

// A caption set after the row was measured: its tab follows it and the tabs after it move by as much,
// exactly as if the description had named that caption from the start.
TEST(Notebook, TabsFollowACaptionChangedAfterTheRowWasMeasured) {
  testing_support::StartPlatform();
  // The caption is pasted into the JSON unescaped, so it must hold no quotes or backslashes. The
  // returned notebook belongs to `form` and is null if the cast fails.
  auto read = [](NotebookForm& form, const char* second_caption) {
    std::string text = std::string(R"({"PixelsPerInch": 96, "TextHeight": 13, "Form": {
      "class": "TNotebookForm", "name": "NotebookForm", "Width": 500, "Height": 300,
      "children": [{"class": "TPageControl", "name": "Book", "Width": 400, "Height": 200,
        "children": [{"class": "TTabSheet", "name": "First", "Caption": "One"},
                     {"class": "TTabSheet", "name": "Second", "Caption": ")") + second_caption + R"("},
                     {"class": "TTabSheet", "name": "Third", "Caption": "Three"}]}]}})";
    tk::ReadFormText(form, text, "notebook.json", {});
    return dynamic_cast<tk::TPageControl*>(form.FindComponent("Book"));
  };
  NotebookForm changed_form, fresh_form;
  tk::TPageControl* changed = read(changed_form, "Two");
  tk::TPageControl* fresh = read(fresh_form, "A much longer second caption");
  ASSERT_TRUE(changed && fresh);
  // Reading these rectangles first has the row laid out with the short caption before it changes.
  Rect before = changed->TabRect(1), third_before = changed->TabRect(2);
  changed->Page(1)->SetCaption("A much longer second caption");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(changed->TabRect(i), fresh->TabRect(i)) << "tab " << i;
  int grown = changed->TabRect(1).w - before.w;
  EXPECT_GT(grown, 50);
  EXPECT_EQ(changed->TabRect(2).x, third_before.x + grown);
  // Restoring the caption must give back the exact rectangle, so no width is left over from the
  // longer one.
  changed->Page(1)->SetCaption("Two");
  EXPECT_EQ(changed->TabRect(1), before);
}

}  // namespace
