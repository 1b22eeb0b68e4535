#pragma once
// The base of the tests of the Windows program: the program built by scripts/build-windows.sh,
// started under Wine on the test's own X server (tests/e2e/own_display.cpp) in a prefix of the
// test's own, its window found by title and painted, all in one call.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/x_session.h"
#include "tests/support/quiz_harness.h"  // rectangles in the tests' messages
#include "wine_prefix.h"


namespace wine {
using e2e::XSession;

// What scripts/build-windows.sh leaves in build-windows/: the program, the installer, and the Windows
// helpers the tests run beside the program (build-windows/quiz/<name>.exe).
std::string QuizExe();
std::string QuizMsi();
std::string HelperExe(const std::string& name);

// The window's rectangles as Windows has them, asked of Windows by the helper quiz-window-facts.
struct WindowFacts {
  tk::Rect frame;   // GetWindowRect: the outer frame on the screen
  tk::Rect client;  // GetClientRect, placed on the screen
};
testing::AssertionResult AskWindowFacts(const WinePrefix& prefix, const std::string& display,
                                        const std::string& title, WindowFacts* facts);

class WineQuizTest : public testing::Test {
 protected:
  // Skips the test when there is no Windows build or no Wine here; makes the prefix, and connects to
  // the test's X server.
  void SetUp() override;
  // A screen of this size in place of the test's X server's, on an X server of its own, before the
  // program starts; a fatal failure otherwise.
  void UseScreen(testing_support::Size size);
  // Starts `exe` (the built program unless named) under Wine, waits until its window is up and
  // drawn; a fatal failure otherwise, so call it as ASSERT_NO_FATAL_FAILURE(StartQuiz()).
  void StartQuiz(const std::string& exe = QuizExe(), std::vector<std::string> args = {});
  // Closes the window as a window manager does and expects the program to end with exit code 0.
  void CloseAndExpectCleanExit();

  std::optional<e2e::PrivateXServer> screen_;
  std::unique_ptr<XSession> x_;
  WinePrefix prefix_;  // after the program in teardown: its Wine processes end with it
  std::optional<ChildProcess> quiz_;
  WindowId window_ = 0;
};

}  // namespace wine
