// The window laid out again while the quiz runs, each test on an Xvfb of its own: the density changed
// by a real settings manager (xsettingsd) and by xrdb, and the screen made smaller and larger again
// with xrandr under a window manager (openbox). After each change the window shows, pixel for pixel,
// what a headless copy laid out for the new screen shows with the same answers; it lies whole on the
// screen; and a question is answered by mouse and one by keyboard. Tile 20 is seen, and at the end
// the exit button is clicked.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backend/headless/headless_window.h"
#include "backend/theme/desktop_theme.h"
#include "private_x_server.h"
#include "quiz_fixture.h"
#include "settings_manager.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"
#include "window_manager.h"

namespace e2e {
namespace {

constexpr Size kLargeScreen{1920, 1200};

// Points $DISPLAY (which xdotool, xrandr and xrdb use) at a private server for the test's length.
class DisplayFor {
 public:
  explicit DisplayFor(const std::string& display) {
    if (const char* was = std::getenv("DISPLAY")) saved_ = was;
    setenv("DISPLAY", display.c_str(), 1);
  }
  ~DisplayFor() {
    if (saved_) setenv("DISPLAY", saved_->c_str(), 1);
    else unsetenv("DISPLAY");
  }

 private:
  std::optional<std::string> saved_;
};

testing::AssertionResult RunTool(const std::string& program, const std::vector<std::string>& args) {
  std::string error, line = program;
  for (const auto& a : args) line += " " + a;
  auto status = RunToCompletion(program, args, kDeadline, &error);
  if (!status) return testing::AssertionFailure() << line << ": " << error;
  if (!status->Succeeded()) return testing::AssertionFailure() << line << ": " << status->Describe();
  return testing::AssertionSuccess();
}

class Relayout : public testing::Test {
 protected:
  // On failure, the window and the copy it should have matched are kept for a human.
  void TearDown() override {
    tk::SetSystemColors(tk::SystemColorTable::Standard());
    if (HasFailure() && window_ && view_) {
      std::filesystem::path dir = std::filesystem::absolute("e2e-failures");
      std::filesystem::create_directories(dir);
      std::string name = dir / (std::string("Relayout.") + testing::UnitTest::GetInstance()->current_test_info()->name());
      if (auto shot = x_->Screenshot(window_)) WritePng(*shot, name + ".png");
      view_->SavePng(name + ".expected.png");
      std::cerr << "the window and the copy: " << name << "{,.expected}.png\n";
    }
    if (HasFailure() && wm_) std::cerr << "openbox said: " << wm_->CapturedStderr() << "\n";
    if (quiz_) quiz_->Kill();
    if (wm_) wm_->Kill();
  }

  // A private server of `screen`'s size, and the display pointed at it.
  void StartServer(Size screen) {
    ASSERT_TRUE(server_.Start(screen));
    display_ = std::make_unique<DisplayFor>(server_.Display());
    x_ = ConnectTo(server_.Display());
    ASSERT_TRUE(x_->connected());
  }

  // The quiz, and a headless copy laid out for `screen` with the area windows may use.
  void StartQuiz(tk::ScreenInfo screen) {
    ASSERT_NO_FATAL_FAILURE(StartQuizOn(*x_, &quiz_, &window_));
    ASSERT_TRUE(x_->WaitUntilPainted(window_));
    copy_ = testing_support::BuildQuizForm(screen);
    view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
    ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen(screen, "at start"));
  }

  // The desktop changed to `screen`: the copy follows, the window must show the same, all of it on
  // the screen, and take answers there.
  void ExpectSameAndOnScreen(tk::ScreenInfo screen, const std::string& when) {
    if (view_->ScreenChanged(screen)) view_->Render();
    ASSERT_TRUE(Same()) << when;
    auto place = x_->ScreenPlace(window_);
    auto size = x_->ClientSize(window_);
    ASSERT_TRUE(place && size);
    tk::Rect client{place->x, place->y, size->width, size->height};
    EXPECT_EQ(client.Intersect(screen.work_area), client) << when << ": the window reaches off the screen";
  }

  // The window shows what the copy shows. Scaled, the radio circles are drawn smooth, and the
  // server's rasteriser rounds their edges a few levels away from cairo's own (more where the
  // contrast is high).
  testing::AssertionResult Same() {
    tk::FormScale scale = copy_->Scale();
    return ShowsTheSame(*x_, window_, *view_, scale.m == scale.d ? 0 : 4);
  }

  void Click(tk::Point p) {
    ASSERT_TRUE(ClickAt(window_, p.x, p.y));
    view_->Click(p.x, p.y);
  }
  void Keys(const std::string& keys, tk::Key key, unsigned modifiers = 0) {
    ASSERT_TRUE(PressKeys(window_, keys));
    view_->Key(key, modifiers);
  }

  // Opens question n with Ctrl+Tab, then chooses its right option with the mouse or, Tab into its
  // options and Down to it, with Space.
  void Answer(int n, bool by_mouse) {
    while (copy_->PageControl1->ActivePageIndex() != n - 1)
      ASSERT_NO_FATAL_FAILURE(Keys("ctrl+Tab", tk::Key::Tab, tk::kCtrl));
    ASSERT_TRUE(Same()) << "question " << n << " opened";
    tk::TRadioGroup* group = testing_support::Group(*copy_, n);
    if (by_mouse) {
      tk::Rect row = group->ItemRect(kRightOption[n - 1]).Offset(group->RectInForm().x, group->RectInForm().y);
      ASSERT_NO_FATAL_FAILURE(Click({row.x + row.w / 4, row.y + row.h / 2}));
    } else {
      if (!copy_->PageControl1->Focused()) {
        ASSERT_NO_FATAL_FAILURE(Click(TabCentre(n)));
      }
      ASSERT_NO_FATAL_FAILURE(Keys("Tab", tk::Key::Tab));
      for (int k = 0; k < kRightOption[n - 1]; ++k) ASSERT_NO_FATAL_FAILURE(Keys("Down", tk::Key::Down));
      ASSERT_NO_FATAL_FAILURE(Keys("space", tk::Key::Space));
    }
    ASSERT_FALSE(group->Visible()) << "question " << n << " answered";
    ASSERT_TRUE(Same()) << "question " << n << " answered";
  }

  tk::Point TabCentre(int n) {
    tk::TPageControl& notebook = *copy_->PageControl1;
    tk::Rect tab = notebook.TabRect(n - 1).Offset(notebook.ClientOriginInForm().x, notebook.ClientOriginInForm().y);
    return {tab.x + tab.w / 2, tab.y + tab.h / 2};
  }

  void ExitWithButton() {
    tk::Rect button = copy_->Button1->RectInForm();
    ASSERT_TRUE(ClickAt(window_, button.x + button.w / 2, button.y + button.h / 2));
    auto status = quiz_->WaitForExit(kDeadline);
    ASSERT_TRUE(status) << "still running after a click on the exit button";
    EXPECT_TRUE(status->Succeeded()) << status->Describe();
  }

  PrivateXServer server_;
  std::unique_ptr<DisplayFor> display_;
  std::unique_ptr<XSession> x_;
  std::optional<ChildProcess> wm_, quiz_;
  WindowId window_ = 0;
  std::unique_ptr<TForm1> copy_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

constexpr tk::Rect Whole(Size s) { return {0, 0, s.width, s.height}; }

TEST_F(Relayout, FollowsTheSettingsManagersDensity) {
  ASSERT_NO_FATAL_FAILURE(StartServer(kLargeScreen));
  SettingsManager manager;
  ASSERT_TRUE(manager.Start(*x_, "Xft/DPI " + std::to_string(96 * 1024) + "\n"));
  ASSERT_NO_FATAL_FAILURE(StartQuiz({96, Whole(kLargeScreen)}));
  ASSERT_NO_FATAL_FAILURE(Answer(1, true));
  int question = 2;
  for (int dpi : {120, 144, 96}) {
    ASSERT_TRUE(manager.Change("Xft/DPI " + std::to_string(dpi * 1024) + "\n"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({dpi, Whole(kLargeScreen)}, std::to_string(dpi) + " dpi"));
    ASSERT_NO_FATAL_FAILURE(Answer(question++, true));
    ASSERT_NO_FATAL_FAILURE(Answer(question++, false));
  }
  // Nonsense is ignored: the window stays as it is, and still answers.
  ASSERT_TRUE(manager.Change("Xft/DPI 0\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(question++, true));
  ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({96, Whole(kLargeScreen)}, "after Xft/DPI 0"));
  // A theme and a density published together.
  ASSERT_TRUE(manager.Change(ThemeSetting("HighContrast") + "Xft/DPI " + std::to_string(120 * 1024) + "\n"));
  tk::SetSystemColors(backend::SystemColorsFor(backend::ContrastOfTheme("HighContrast")));
  view_->ColorsChanged();
  ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({120, Whole(kLargeScreen)}, "HighContrast at 120 dpi"));
  ASSERT_NO_FATAL_FAILURE(Answer(question++, false));
  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

TEST_F(Relayout, FollowsTheResourceSetWithXrdbWhichWinsOverTheManager) {
  ASSERT_NO_FATAL_FAILURE(StartServer(kLargeScreen));
  SettingsManager manager;
  ASSERT_TRUE(manager.Start(*x_, "Xft/DPI " + std::to_string(120 * 1024) + "\n"));
  ASSERT_NO_FATAL_FAILURE(StartQuiz({120, Whole(kLargeScreen)}));
  std::string file = testing::TempDir() + "relayout-resources";
  auto xrdb = [&](const std::string& resources) {
    std::ofstream(file) << resources;
    return RunTool("xrdb", {"-merge", file});
  };
  int question = 1;
  for (int dpi : {144, 96, 168}) {
    ASSERT_TRUE(xrdb("Xft.dpi: " + std::to_string(dpi) + "\n"));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({dpi, Whole(kLargeScreen)}, "Xft.dpi " + std::to_string(dpi)));
    ASSERT_NO_FATAL_FAILURE(Answer(question++, true));
    ASSERT_NO_FATAL_FAILURE(Answer(question++, false));
  }
  // Nonsense is ignored: the last sensible density stands.
  ASSERT_TRUE(xrdb("Xft.dpi: 100000\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(question++, true));
  ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({168, Whole(kLargeScreen)}, "after Xft.dpi 100000"));
  // The manager's density changes under the resource: the resource still wins.
  ASSERT_TRUE(manager.Change("Xft/DPI " + std::to_string(96 * 1024) + "\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(question++, true));
  ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({168, Whole(kLargeScreen)}, "the manager under the resource"));
  // The resource gone: the manager's counts again.
  ASSERT_TRUE(RunTool("xrdb", {"-remove"}));
  ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({96, Whole(kLargeScreen)}, "the resource removed"));
  ASSERT_NO_FATAL_FAILURE(Answer(question++, false));
  std::remove(file.c_str());
  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

// A projector's and a netbook's screen, set with xrandr while the quiz runs, and back.
TEST_F(Relayout, FitsSmallerScreensUnderAWindowManager) {
  ASSERT_NO_FATAL_FAILURE(StartServer(kLargeScreen));
  auto mode_of = [](Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); };
  // Xvfb offers only its own size: the others are made known to it first.
  for (Size s : {Size{1024, 768}, Size{1024, 600}}) {
    std::vector<std::string> line{"--newmode", mode_of(s), "60"};
    for (int v : {s.width, s.width + 48, s.width + 152, s.width + 304, s.height, s.height + 3, s.height + 7, s.height + 30})
      line.push_back(std::to_string(v));
    ASSERT_TRUE(RunTool("xrandr", line));
    ASSERT_TRUE(RunTool("xrandr", {"--addmode", "screen", mode_of(s)}));
  }
  ASSERT_TRUE(StartWindowManager(&wm_));
  ASSERT_NO_FATAL_FAILURE(StartQuiz({96, Whole(kLargeScreen)}));
  ASSERT_NO_FATAL_FAILURE(Answer(1, true));
  int question = 2;
  for (Size screen : {Size{1024, 768}, Size{1024, 600}, kLargeScreen}) {
    std::string mode = mode_of(screen);
    ASSERT_TRUE(RunTool("xrandr", {"--fb", mode, "--output", "screen", "--mode", mode}));
    ASSERT_NO_FATAL_FAILURE(ExpectSameAndOnScreen({96, Whole(screen)}, mode));
    // Tile 20, at the far right, is there to be clicked (a tile takes no input: nothing changes).
    tk::Rect tile = testing_support::Tile(*copy_, 20)->RectInForm();
    ASSERT_NO_FATAL_FAILURE(Click({tile.x + tile.w / 2, tile.y + tile.h / 2}));
    ASSERT_TRUE(Same()) << "tile 20 clicked at " << mode;
    ASSERT_NO_FATAL_FAILURE(Answer(question++, true));
    ASSERT_NO_FATAL_FAILURE(Answer(question++, false));
  }
  ASSERT_NO_FATAL_FAILURE(Answer(20, true));  // tile 20 goes: the picture shows where it lay
  ASSERT_NO_FATAL_FAILURE(ExitWithButton());
}

}  // namespace
}  // namespace e2e
