/*
 * Launches the quiz, finds its window by title, compares its pixels with a headless rendering and
 * checks that it exits when asked to close. StartQuizOn works on a session, process and window the
 * caller holds, so a test can use a server of its own, while QuizTest keeps these as members for
 * derived fixtures. A failed ASSERT in either start function returns only from that function, so
 * callers wrap the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "quiz_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "backend/headless/headless_window.h"
#include "tests/support/picture.h"

namespace e2e {

void QuietSanitizers(LaunchOptions& options) {
  options.capture_stderr = true;
  const char* lsan = std::getenv("LSAN_OPTIONS");
  // Appended after a colon, so options the caller's environment already sets are kept; with none
  // set the value is just ":print_suppressions=0".
  options.env["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + ":print_suppressions=0";
}

void StartQuizOn(XSession& x, std::optional<ChildProcess>* quiz, WindowId* window) {
  LaunchOptions options;
  // The child must open the same server as `x`, which may differ from this process's own $DISPLAY.
  options.env["DISPLAY"] = x.display_name();
  std::string error;
  *quiz = ChildProcess::Launch(QUIZ_BINARY, options, &error);
  ASSERT_TRUE(*quiz) << error;
  ASSERT_TRUE(x.WaitForWindow(kQuizTitle, window, &**quiz));
}

void CloseAsTheWindowManagerDoes(XSession& x, WindowId window, ChildProcess& quiz) {
  ASSERT_TRUE(x.SendDeleteWindow(window));
  auto status = quiz.WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running after WM_DELETE_WINDOW";
  EXPECT_TRUE(status->Succeeded()) << status->Describe();
}

testing::AssertionResult ShowsTheSame(XSession& x, WindowId window, const backend::HeadlessWindow& view,
                                      int tolerance) {
  const auto deadline = Clock::now() + kDeadline;
  testing_support::PictureDifference d;
  int differing = 0;
  for (;;) {
    if (auto shot = x.Screenshot(window)) {
      d = testing_support::Compare(*shot, testing_support::FromSurface(view.Surface()), tolerance);
      // Pictures of different sizes count as wholly different: a 200 x 100 shot gives 20000, so a
      // size mismatch cannot pass as zero.
      differing = d.same_size ? d.pixels : shot->width * shot->height;
      if (differing == 0) return testing::AssertionSuccess();
    }
    // Checked after the comparison, so a picture that matches on the last try still succeeds.
    if (Clock::now() >= deadline)
      return testing::AssertionFailure() << differing << " pixels still differ from the headless copy by more than "
                                         << tolerance << ", the first at " << d.first_x << "," << d.first_y
                                         << ", by up to " << d.worst;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void QuizTest::SetUp() {
  std::string name = x_.display_name();
  ASSERT_TRUE(x_.connected()) << "the end-to-end tests need an X display, and "
                              << (name.empty() ? "DISPLAY is unset" : "\"" + name + "\" cannot be opened")
                              << " (each test process starts its own Xvfb: is it installed?)";
}

void QuizTest::TearDown() {
  // A zero `window_` means the test failed before a window was found, so there is nothing to
  // capture.
  if (!HasFailure() || window_ == 0) return;
  auto shot = x_.Screenshot(window_);
  if (!shot) return;
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::absolute("e2e-failures");
  std::filesystem::create_directories(dir);
  auto path = dir / (std::string(test->test_suite_name()) + "." + test->name() + ".png");
  if (WritePng(*shot, path.string())) std::cerr << "screenshot of the window: " << path.string() << "\n";
}

void QuizTest::StartQuiz(const LaunchOptions& options) {
  std::string error;
  quiz_ = ChildProcess::Launch(QUIZ_BINARY, options, &error);
  ASSERT_TRUE(quiz_) << error;
  ASSERT_TRUE(x_.WaitForWindow(kQuizTitle, &window_, &*quiz_));
  // A window can be found before it has drawn anything, so tests start only once it is painted.
  ASSERT_TRUE(x_.WaitUntilPainted(window_));
}

}  // namespace e2e
