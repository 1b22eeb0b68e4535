// The whole quiz played on the real program, as a user plays it: pages opened by clicking tabs (and
// their scroll arrows) and with Ctrl+Tab, options clicked with the mouse or chosen with the keyboard.
// A headless copy of the main window receives the same input and shows where things are; after every
// step the real window must show exactly what the copy shows.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "backend/headless/headless_window.h"
#include "quiz_fixture.h"
#include "tests/support/djpeg.h"
#include "tests/support/quiz_harness.h"

namespace e2e {
namespace {

constexpr tk::Rect kFrame = kPictureFrame;

class AnsweringTest : public QuizTest {
 protected:
  void SetUp() override {
    QuizTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(StartQuiz());
    copy_ = testing_support::BuildQuizForm();
    view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
    ASSERT_TRUE(ShowsTheSame());
  }

  // Waits until the real window shows, pixel for pixel, what the headless copy shows.
  testing::AssertionResult ShowsTheSame() { return e2e::ShowsTheSame(x_, window_, *view_); }

  void Click(int x, int y) {
    ASSERT_TRUE(ClickAt(window_, x, y));
    view_->Click(x, y);
    ASSERT_TRUE(ShowsTheSame()) << "after a click at " << x << "," << y;
  }

  void CtrlTab() {
    ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
    view_->Key(tk::Key::Tab, tk::kCtrl);
    ASSERT_TRUE(ShowsTheSame()) << "after Ctrl+Tab";
  }

  // Clicks the tab of page n, scrolling the tab row with its arrows until the tab shows.
  void ClickTab(int n) {
    tk::TPageControl& notebook = *copy_->PageControl1;
    tk::Point origin = notebook.ClientOriginInForm();
    for (int guard = 0; !notebook.TabVisible(n - 1) && guard < 20; ++guard) {
      bool forward = n - 1 > notebook.FirstVisibleTab();
      tk::Rect arrow = notebook.ScrollButtonRect(forward).Offset(origin.x, origin.y);
      ASSERT_NO_FATAL_FAILURE(Click(arrow.x + arrow.w / 2, arrow.y + arrow.h / 2));
    }
    tk::Rect tab = notebook.TabRect(n - 1).Offset(origin.x, origin.y);
    ASSERT_NO_FATAL_FAILURE(Click(tab.x + tab.w / 2, tab.y + tab.h / 2));
    ASSERT_EQ(notebook.ActivePageIndex(), n - 1);
  }

  // Opens page n (odd questions by Ctrl+Tab from the previous page, even ones by their tab) and
  // clicks the given option.
  void Answer(int n, int option) {
    if (n > 1 && n % 2 == 1) {
      ASSERT_NO_FATAL_FAILURE(CtrlTab());
      ASSERT_EQ(copy_->PageControl1->ActivePageIndex(), n - 1);
    } else if (n > 1) {
      ASSERT_NO_FATAL_FAILURE(ClickTab(n));
    }
    tk::TRadioGroup* group = testing_support::Group(*copy_, n);
    tk::Rect row = group->ItemRect(option).Offset(group->RectInForm().x, group->RectInForm().y);
    ASSERT_NO_FATAL_FAILURE(Click(row.x + 40, row.y + row.h / 2));
    ASSERT_FALSE(group->Visible());
  }

  // The same key presses (xdotool's names, separated by spaces) to the real window and to the copy.
  void Keys(const std::string& keys) {
    static const std::pair<const char*, tk::Key> kNames[] = {
        {"Tab", tk::Key::Tab},     {"Down", tk::Key::Down},     {"Up", tk::Key::Up},     {"Left", tk::Key::Left},
        {"Right", tk::Key::Right}, {"space", tk::Key::Space}, {"Return", tk::Key::Enter}};
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
      ASSERT_TRUE(PressKeys(window_, word));
      unsigned modifiers = word.starts_with("ctrl+") ? static_cast<unsigned>(tk::kCtrl) : 0u;
      std::string name = modifiers ? word.substr(5) : word;
      auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return name == n.first; });
      ASSERT_NE(it, std::end(kNames)) << name;
      view_->Key(it->second, modifiers);
      ASSERT_TRUE(ShowsTheSame()) << "after " << word << " of \"" << keys << "\"";
    }
  }

  void ExitWithButton() {
    ASSERT_TRUE(ClickAt(window_, kExitButtonCentre.x, kExitButtonCentre.y));
    auto status = quiz_->WaitForExit(kDeadline);
    ASSERT_TRUE(status) << "still running after a click on the exit button";
    EXPECT_TRUE(status->Succeeded()) << status->Describe();
  }

  std::unique_ptr<TForm1> copy_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

TEST_F(AnsweringTest, AllRightUncoversTheWholePictureUnscaled) {
  auto picture = DecodeWithDjpeg(QuizPicturePath());
  if (!picture) GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is needed as the independent decoder";

  for (int n = 1; n <= 20; ++n) {
    ASSERT_NO_FATAL_FAILURE(Answer(n, kRightOption[n - 1])) << "question " << n;
    if (n == 10) {
      // Half answered: kept for a human to look at.
      if (auto shot = x_.Screenshot(window_)) WritePng(*shot, std::filesystem::absolute("e2e-half-answered.png"));
    }
  }
  for (int n = 1; n <= 20; ++n)
    EXPECT_FALSE(testing_support::Tile(*copy_, n)->Visible()) << n;

  auto shot = x_.Screenshot(window_);
  ASSERT_TRUE(shot);
  size_t differing = 0;
  for (int y = 0; y < kFrame.h; ++y)
    for (int x = 0; x < kFrame.w; ++x)
      if (shot->At(kFrame.x + x, kFrame.y + y) != GrayAt(*picture, x, y)) ++differing;
  EXPECT_EQ(differing, 0u) << "the frame must show the top-left 377 x 353 of the picture, pixel for pixel";

  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

TEST_F(AnsweringTest, AllWrongLeavesEveryTileAndTheProgramCarriesOn) {
  auto before = x_.Screenshot(window_);
  ASSERT_TRUE(before);
  for (int n = 1; n <= 20; ++n) ASSERT_NO_FATAL_FAILURE(Answer(n, (kRightOption[n - 1] + 1) % 2)) << "question " << n;

  auto after = x_.Screenshot(window_);
  ASSERT_TRUE(after);
  size_t differing = 0;
  for (int y = kFrame.y; y < kFrame.Bottom(); ++y)
    for (int x = kFrame.x; x < kFrame.Right(); ++x)
      if (after->At(x, y) != before->At(x, y)) ++differing;
  EXPECT_EQ(differing, 0u) << "all twenty tiles must still cover the picture";
  EXPECT_TRUE(quiz_->Running());

  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

// Every option is reachable by keyboard: the arrows move the focus mark without choosing, Space or
// Enter chooses the marked option. After each answer the focus is back on the notebook.
TEST_F(AnsweringTest, KeyboardChoosesTheMarkedOption) {
  struct Case {
    int question;
    const char* keys;  // from the notebook, on the question's page
    int chosen;        // -1: nothing chosen, the group still shows
  };
  const Case cases[] = {
      {1, "Tab Down Down space", 2},         // wrong: tile 1 stays
      {2, "Tab Return", 0},                  // right
      {3, "Tab Down Return", 1},             // right
      {4, "Tab Up Up space", 0},             // two options, round and back: right
      {5, "Tab Up Down Right Left", -1},     // looking round answers nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.question > 1) {
      ASSERT_NO_FATAL_FAILURE(CtrlTab());
    }
    ASSERT_EQ(copy_->PageControl1->ActivePageIndex(), c.question - 1);
    ASSERT_NO_FATAL_FAILURE(Keys(c.keys));
    tk::TRadioGroup* group = testing_support::Group(*copy_, c.question);
    tk::TPanel* tile = testing_support::Tile(*copy_, c.question);
    EXPECT_EQ(group->ItemIndex(), c.chosen);
    EXPECT_EQ(group->Visible(), c.chosen < 0);
    EXPECT_EQ(tile->Visible(), c.chosen != kRightOption[c.question - 1]);
  }
  // From the open group, Tab goes on to the exit button; Enter there presses it.
  ASSERT_NO_FATAL_FAILURE(Keys("Tab"));
  ASSERT_EQ(copy_->ActiveControl(), copy_->Button1);
  // Typed into the focused window without naming it: the window is gone before the key comes up.
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window_)}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  auto status = quiz_->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running after Enter on the exit button";
  EXPECT_TRUE(status->Succeeded()) << status->Describe();
}

}  // namespace
}  // namespace e2e
