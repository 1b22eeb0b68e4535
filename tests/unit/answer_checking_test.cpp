// Answering questions on the real main window, as a user does it: open the question's page, click an
// option (or pick it with the keyboard); the options go, and a right answer removes the tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"

namespace {

using testing_support::Group;
using testing_support::kPictureFrame;
using testing_support::kRightOption;
using testing_support::Page;
using testing_support::Tile;

// Opens page n with Ctrl+Tab from wherever the notebook is, as the keyboard user would.
void OpenPage(backend::HeadlessWindow& w, TForm1& f, int n) {
  // Ctrl+Tab only moves forward, so reaching a lower page (from question 5 to question 3, say)
  // relies on the notebook wrapping round past its last page. The cap of 40 presses ends the loop
  // if the page never comes up, and the check below then reports it.
  for (int guard = 0; f.PageControl1->ActivePageIndex() != n - 1 && guard < 40; ++guard)
    w.Key(tk::Key::Tab, tk::kCtrl);
  ASSERT_EQ(f.PageControl1->ActivePageIndex(), n - 1);
}

// n counts questions from 1, option counts rows from 0. The page is opened first because the click
// goes to a point in the window, and so to whatever is showing there.
void ClickOption(backend::HeadlessWindow& w, TForm1& f, int n, int option) {
  OpenPage(w, f, n);
  tk::TRadioGroup* group = Group(f, n);
  // ItemRect is relative to the group; adding the group's place in the form gives the window
  // coordinates that Click takes.
  tk::Rect row = group->ItemRect(option).Offset(group->RectInForm().x, group->RectInForm().y);
  w.Click(row.x + row.w / 4, row.y + row.h / 2);
}

// Pixels are gathered row by row in a fixed order, so two results are equal only if every position
// in the frame matches.
std::vector<tk::Rgb> FramePixels(const backend::HeadlessWindow& w) {
  std::vector<tk::Rgb> pixels;
  for (int y = kPictureFrame.y; y < kPictureFrame.Bottom(); ++y)
    for (int x = kPictureFrame.x; x < kPictureFrame.Right(); ++x) pixels.push_back(w.Pixel(x, y));
  return pixels;
}

TEST(AnswerChecking, EveryOptionOfEveryQuestionHidesItsGroupAndOnlyARightOneItsTile) {
  for (int n = 1; n <= 20; ++n) {
    // This form only tells how many options there are. Each option then gets a fresh form, since
    // an answer hides the group for good.
    auto form = testing_support::BuildQuizForm();
    const int options = static_cast<int>(Group(*form, n)->Items().size());
    for (int option = 0; option < options; ++option) {
      SCOPED_TRACE("question " + std::to_string(n) + ", option " + std::to_string(option));
      auto f = testing_support::BuildQuizForm();
      backend::HeadlessWindow w(*f);
      ClickOption(w, *f, n, option);
      for (int m = 1; m <= 20; ++m) {
        EXPECT_EQ(Group(*f, m)->Visible(), m != n) << "group " << m;
        // For m != n the tile must stay. For m == n it stays only after a wrong option: with
        // question 12, whose right option is 2, options 0 and 1 keep tile 12.
        EXPECT_EQ(Tile(*f, m)->Visible(), m != n || option != kRightOption[n - 1]) << "tile " << m;
      }
      EXPECT_EQ(f->PageControl1->ActivePageIndex(), n - 1) << "the page stays";
      EXPECT_EQ(Page(*f, n)->Caption(), "Вопрос " + std::to_string(n));
      EXPECT_FALSE(f->Closed());
    }
  }
}

TEST(AnswerChecking, AQuestionIsAnsweredOnceAndForAll) {
  auto f = testing_support::BuildQuizForm();
  backend::HeadlessWindow w(*f);
  ClickOption(w, *f, 3, 0);  // wrong
  ASSERT_FALSE(f->RadioGroup3->Visible());
  // Where the right option was, there is now only the empty page.
  tk::TRadioGroup* group = f->RadioGroup3;
  // The hidden group is still asked for the row's place, so the click lands exactly where option 1
  // used to be.
  tk::Rect row = group->ItemRect(1).Offset(group->RectInForm().x, group->RectInForm().y);
  w.Click(row.x + row.w / 4, row.y + row.h / 2);
  for (tk::Key key : {tk::Key::Down, tk::Key::Up, tk::Key::Space, tk::Key::Enter}) w.Key(key);
  EXPECT_TRUE(f->Panel3->Visible());
  // Near the row's left edge nothing of the option may remain painted, only the page's background.
  EXPECT_EQ(w.Pixel(row.x + 5, row.y + row.h / 2), testing_support::kBackground);
}

TEST(AnswerChecking, KeyboardAnswersCountAndTheFocusGoesBackToTheNotebook) {
  auto f = testing_support::BuildQuizForm();
  backend::HeadlessWindow w(*f);
  ASSERT_EQ(f->ActiveControl(), f->PageControl1);
  w.Key(tk::Key::Tab);
  ASSERT_EQ(f->ActiveControl(), f->RadioGroup1);
  w.Key(tk::Key::Space);  // chooses the marked option 0, the right one
  EXPECT_FALSE(f->RadioGroup1->Visible());
  EXPECT_FALSE(f->Panel1->Visible());
  // The focused group has just been hidden; the Ctrl+Tab below depends on the focus having moved
  // to the notebook.
  EXPECT_EQ(f->ActiveControl(), f->PageControl1);
  w.Key(tk::Key::Tab, tk::kCtrl);
  EXPECT_EQ(f->PageControl1->ActivePageIndex(), 1) << "Ctrl+Tab still works from the notebook";
}

TEST(AnswerChecking, Question12RemovesTile12WhichLiesAboveTile15) {
  auto f = testing_support::BuildQuizForm();
  backend::HeadlessWindow w(*f);
  ClickOption(w, *f, 12, 2);
  EXPECT_FALSE(f->Panel12->Visible());
  EXPECT_EQ(f->Panel12->BoundsRect(), (tk::Rect{736, 304, 105, 49}));
  for (auto* tile : {f->Panel13, f->Panel14, f->Panel15}) EXPECT_TRUE(tile->Visible());
}

TEST(AnswerChecking, AllRightLeavesNoTileAndAllWrongLeavesEveryTile) {
  auto right = testing_support::BuildQuizForm();
  auto wrong = testing_support::BuildQuizForm();
  backend::HeadlessWindow wr(*right), ww(*wrong);
  for (int n = 1; n <= 20; ++n) {
    ClickOption(wr, *right, n, kRightOption[n - 1]);
    // Gives a wrong option for any right one: 0 becomes 1, 1 becomes 0, 2 becomes 1. It needs just
    // two options in a group.
    ClickOption(ww, *wrong, n, (kRightOption[n - 1] + 1) % 2);
  }
  // Checked only after all twenty answers, so a later answer that brought back an earlier tile or
  // group would show.
  for (int n = 1; n <= 20; ++n) {
    EXPECT_FALSE(Tile(*right, n)->Visible()) << n;
    EXPECT_TRUE(Tile(*wrong, n)->Visible()) << n;
    EXPECT_FALSE(Group(*wrong, n)->Visible()) << n;
  }
  EXPECT_FALSE(right->Closed());
  EXPECT_FALSE(wrong->Closed());
}

TEST(AnswerChecking, AnyOrderWithPageSwitchesGivesTheSamePicture) {
  // Right for questions whose number is a multiple of 3 or 4, wrong for the rest.
  auto choice = [](int n) {
    return n % 3 == 0 || n % 4 == 0 ? kRightOption[n - 1] : (kRightOption[n - 1] + 1) % 2;
  };
  auto reference = testing_support::BuildQuizForm();
  backend::HeadlessWindow rw(*reference);
  for (int n = 1; n <= 20; ++n) ClickOption(rw, *reference, n, choice(n));
  // The runs end on different pages, this one on page 20, so the frame must not depend on which
  // page is open.
  const auto expected = FramePixels(rw);

  // Fixed seeds let a failing order be repeated with the same standard library; std::shuffle may
  // order differently in another.
  for (unsigned seed : {1u, 7u, 2024u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<int> order(20);
    for (int i = 0; i < 20; ++i) order[i] = i + 1;
    std::shuffle(order.begin(), order.end(), random);
    auto f = testing_support::BuildQuizForm();
    backend::HeadlessWindow w(*f);
    for (int n : order) {
      // Wander a little first: visiting pages changes nothing.
      int wander = static_cast<int>(random() % 4);
      // Zero to three presses, each forward on an odd number and backward with Shift on an even
      // one.
      for (int i = 0; i < wander; ++i) w.Key(tk::Key::Tab, random() % 2 ? tk::kCtrl : tk::kCtrl | tk::kShift);
      ClickOption(w, *f, n, choice(n));
    }
    EXPECT_TRUE(FramePixels(w) == expected);
  }
}

}  // namespace
