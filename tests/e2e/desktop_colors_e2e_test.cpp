// The desktop's colours on the real program under a real settings manager (xsettingsd): a
// high-contrast theme at start, the inverse one while the program runs, a plain theme again, and a
// manager that appears only after the program has started and later goes away; then a hand-made
// manager publishing broken lists, and the density a manager publishes. In every colour state a
// question is answered, and the window must show, pixel for pixel, what a headless copy shows with
// the system colours of the same theme; a glance at the background and the author line checks those
// colours themselves.
#include <algorithm>
#include <memory>
#include <string>

#include "backend/headless/headless_window.h"
#include "backend/theme/desktop_theme.h"
#include "hand_made_settings.h"
#include "private_x_server.h"
#include "quiz_fixture.h"
#include "settings_manager.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"

namespace e2e {
namespace {

constexpr tk::Rgb kBlack{0, 0, 0}, kWhite{0xFF, 0xFF, 0xFF};
// A spot of the window that no control covers: right of the author line, above the notebook.
constexpr tk::Point kBareSpot{400, 40};

class DesktopColorsTest : public QuizTest {
 protected:
  void TearDown() override {
    QuizTest::TearDown();
    if (copy_) tk::SetSystemColors(tk::SystemColorTable::Standard());
  }

  // Starts the quiz and a headless copy of its window, both in the theme's colours.
  void StartWithTheme(const std::string& theme) {
    testing_support::StartPlatform();
    tk::SetSystemColors(backend::SystemColorsFor(backend::ContrastOfTheme(theme)));
    ASSERT_NO_FATAL_FAILURE(StartQuiz());
    copy_ = testing_support::BuildQuizForm();
    view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
  }

  // The copy follows the desktop to another theme.
  void CopyTakesTheme(const std::string& theme) {
    tk::SetSystemColors(backend::SystemColorsFor(backend::ContrastOfTheme(theme)));
    view_->ColorsChanged();
  }

  // Waits until the real window shows, pixel for pixel, what the headless copy shows.
  testing::AssertionResult ShowsTheSame() { return e2e::ShowsTheSame(x_, window_, *view_); }

  // The window's background, and the author line's darkest or lightest pixel: the text's own colour.
  void ExpectLook(tk::Rgb background, tk::Rgb text) {
    EXPECT_EQ(x_.Pixel(window_, kBareSpot.x, kBareSpot.y), background);
    auto line = x_.Grab(window_, copy_->Label1->RectInForm());
    ASSERT_TRUE(line);
    auto darkness = [](tk::Rgb p) { return p.r + p.g + p.b; };
    auto [darkest, lightest] = std::minmax_element(line->pixels.begin(), line->pixels.end(),
                                                   [&](tk::Rgb a, tk::Rgb b) { return darkness(a) < darkness(b); });
    EXPECT_EQ(text == kWhite ? *lightest : *darkest, text) << "the author line's text";
    EXPECT_EQ(text == kWhite ? *darkest : *lightest, background) << "behind the author line";
  }

  void Click(tk::Point p) {
    ASSERT_TRUE(ClickAt(window_, p.x, p.y));
    view_->Click(p.x, p.y);
    ASSERT_TRUE(ShowsTheSame()) << "after a click at " << p.x << "," << p.y;
  }

  // Opens page n by its tab and clicks its right option; the question is then answered.
  void Answer(int n) {
    tk::TPageControl& notebook = *copy_->PageControl1;
    ASSERT_TRUE(notebook.TabVisible(n - 1));
    tk::Rect tab = notebook.TabRect(n - 1).Offset(notebook.ClientOriginInForm().x, notebook.ClientOriginInForm().y);
    ASSERT_NO_FATAL_FAILURE(Click({tab.x + tab.w / 2, tab.y + tab.h / 2}));
    tk::TRadioGroup* group = testing_support::Group(*copy_, n);
    tk::Rect row = group->ItemRect(kRightOption[n - 1]).Offset(group->RectInForm().x, group->RectInForm().y);
    ASSERT_NO_FATAL_FAILURE(Click({row.x + 40, row.y + row.h / 2}));
    ASSERT_FALSE(group->Visible()) << "question " << n << " answered";
  }

  void ExitWithButton() {
    ASSERT_TRUE(ClickAt(window_, kExitButtonCentre.x, kExitButtonCentre.y));
    auto status = quiz_->WaitForExit(kDeadline);
    ASSERT_TRUE(status) << "still running after a click on the exit button";
    EXPECT_TRUE(status->Succeeded()) << status->Describe();
  }

  SettingsManager manager_;
  std::unique_ptr<TForm1> copy_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

TEST_F(DesktopColorsTest, FollowsTheThemeFromStartToInverseAndBackToPlain) {
  ASSERT_TRUE(manager_.Start(x_, ThemeSetting("HighContrast")));
  ASSERT_NO_FATAL_FAILURE(StartWithTheme("HighContrast"));
  ASSERT_TRUE(ShowsTheSame()) << "at start in HighContrast";
  ExpectLook(kWhite, kBlack);
  ASSERT_NO_FATAL_FAILURE(Answer(1));

  ASSERT_TRUE(manager_.Change(ThemeSetting("HighContrastInverse")));
  CopyTakesTheme("HighContrastInverse");
  ASSERT_TRUE(ShowsTheSame()) << "after the switch to HighContrastInverse";
  ExpectLook(kBlack, kWhite);
  ASSERT_NO_FATAL_FAILURE(Answer(2));

  ASSERT_TRUE(manager_.Change(ThemeSetting("Adwaita")));
  CopyTakesTheme("Adwaita");
  ASSERT_TRUE(ShowsTheSame()) << "after the switch to a plain theme";
  ExpectLook(kBackground, kBlack);
  ASSERT_NO_FATAL_FAILURE(Answer(3));

  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

TEST_F(DesktopColorsTest, AManagerStartedLaterIsFollowedAndItsGoingChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithTheme(""));
  ASSERT_TRUE(ShowsTheSame()) << "with no settings manager";
  ExpectLook(kBackground, kBlack);

  ASSERT_TRUE(manager_.Start(x_, ThemeSetting("ContrastHighInverse")));
  CopyTakesTheme("ContrastHighInverse");
  ASSERT_TRUE(ShowsTheSame()) << "once a manager with an inverse high-contrast theme appeared";
  ExpectLook(kBlack, kWhite);

  // The desktop said nothing new: the window keeps its colours through the next repaint.
  ASSERT_TRUE(manager_.Stop());
  ASSERT_NO_FATAL_FAILURE(Answer(1));
  ExpectLook(kBlack, kWhite);
  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

// What any client may write as the settings: a list cut short, one too large to read, bytes that are
// no list. Each is ignored, and the quiz goes on in the colours it had: the next repaint (an answer)
// shows them, and a whole list after all that is still followed.
TEST_F(DesktopColorsTest, BrokenSettingsAreIgnored) {
  HandMadeSettings manager;
  std::vector<std::uint8_t> cut = ThemeList("HighContrast");
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(manager.Start(x_.display_name(), cut));
  ASSERT_NO_FATAL_FAILURE(StartWithTheme(""));
  ASSERT_TRUE(ShowsTheSame()) << "with a list cut short at start";

  manager.Publish(ThemeList("HighContrast"));
  CopyTakesTheme("HighContrast");
  ASSERT_TRUE(ShowsTheSame()) << "once the list is whole";

  // The inverse theme, but with 100 KiB after the list: more than the quiz reads.
  std::vector<std::uint8_t> huge = ThemeList("HighContrastInverse");
  huge.resize(huge.size() + 100 * 1024);
  manager.Publish(huge);
  ASSERT_NO_FATAL_FAILURE(Answer(1));
  manager.Publish({7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'n', 'o', 'n', 's', 'e', 'n', 's', 'e'});
  ASSERT_NO_FATAL_FAILURE(Answer(2));
  manager.Publish({});
  ASSERT_NO_FATAL_FAILURE(Answer(3));
  ExpectLook(kWhite, kBlack);

  manager.Publish(ThemeList("HighContrastInverse"));
  CopyTakesTheme("HighContrastInverse");
  ASSERT_TRUE(ShowsTheSame()) << "a whole list after the broken ones";
  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

// The density: Xft/DPI (1024ths of a dot per inch) where no Xft.dpi resource is set; where both
// are set, the resource. Each case on a server of its own, so that the resource leaves no trace.
TEST(DesktopDensity, XSettingsDpiCountsWhereTheResourceIsAbsentAndTheResourceWins) {
  struct Case {
    const char* resources;
    int expected_dpi;
  };
  for (Case c : {Case{"", 120}, Case{"Xft.dpi: 96\n", 96}}) {
    SCOPED_TRACE(std::string("resources \"") + c.resources + "\"");
    PrivateXServer server;
    ASSERT_TRUE(server.Start({1920, 1080}));
    auto x = ConnectTo(server.Display());
    ASSERT_TRUE(x->connected());
    if (*c.resources) x->SetResources(c.resources);
    SettingsManager manager;
    ASSERT_TRUE(manager.Start(*x, "Xft/DPI " + std::to_string(120 * 1024) + "\n"));

    std::optional<ChildProcess> quiz;
    WindowId window = 0;
    ASSERT_NO_FATAL_FAILURE(StartQuizOn(*x, &quiz, &window));
    auto copy = testing_support::BuildQuizForm(c.expected_dpi);
    EXPECT_EQ(x->ClientSize(window), (Size{copy->ClientWidth(), copy->ClientHeight()}));
    CloseAsTheWindowManagerDoes(*x, window, *quiz);
  }
}

}  // namespace
}  // namespace e2e
