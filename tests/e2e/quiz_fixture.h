#pragma once
// The base of the end-to-end tests: the quiz started as a child process on $DISPLAY, its main window
// found by title, and, when a test fails, a screenshot of that window kept for a human.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/quiz_facts.h"
#include "user_input.h"
#include "x_session.h"

namespace backend {
class HeadlessWindow;
}

namespace e2e {

inline constexpr Size kQuizClientSize{kClientWidth, kClientHeight};

// Keeps the program's standard error, to check that it says nothing; a sanitized build's tally of the
// system libraries' suppressed leaks is no word of the program's, so it is turned off.
void QuietSanitizers(LaunchOptions& options);

// Starts the quiz on `x`'s display (a private server's, say) and waits for its window there; a fatal
// failure otherwise, so call it under ASSERT_NO_FATAL_FAILURE.
void StartQuizOn(XSession& x, std::optional<ChildProcess>* quiz, WindowId* window);

// Closes the window as a window manager does, and expects the program to end cleanly.
void CloseAsTheWindowManagerDoes(XSession& x, WindowId window, ChildProcess& quiz);

// Waits until `window` shows, pixel for pixel, what the headless `view` shows; each colour channel
// within `tolerance` levels (a display of fewer than 8 bits a channel keeps only so much; the server
// smooths a scaled window's radio circles a little differently).
testing::AssertionResult ShowsTheSame(XSession& x, WindowId window, const backend::HeadlessWindow& view,
                                      int tolerance = 0);

class QuizTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the quiz and waits until its window is up and drawn; a fatal failure otherwise, so
  // call it as ASSERT_NO_FATAL_FAILURE(StartQuiz()).
  void StartQuiz(const LaunchOptions& options = {});

  XSession x_;
  std::optional<ChildProcess> quiz_;
  WindowId window_ = 0;
};

}  // namespace e2e
