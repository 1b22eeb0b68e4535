// The program's shell as a user meets it: its window and its icon, its exit button, closing it from
// the window manager, and starting it where there is no display.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quiz_fixture.h"

namespace e2e {
namespace {

using ShellTest = QuizTest;

TEST_F(ShellTest, WindowHasItsTitleAndSizeAndExitButtonEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartQuiz());
  EXPECT_EQ(x_.NetWmName(window_), kQuizTitle);
  EXPECT_EQ(x_.WmName(window_), kQuizTitle) << "WM_NAME is what window managers without EWMH show";
  EXPECT_EQ(x_.ClientSize(window_), kQuizClientSize);

  ASSERT_TRUE(ClickAt(window_, kExitButtonCentre.x, kExitButtonCentre.y));
  auto status = quiz_->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running after a click on the exit button";
  EXPECT_TRUE(status->Succeeded()) << status->Describe();
}

// The icon a window manager shows: the pixels of resources/icon-32.png, premultiplied as cairo reads them.
TEST_F(ShellTest, WindowCarriesTheIconsPixels) {
  ASSERT_NO_FATAL_FAILURE(StartQuiz());
  cairo_surface_t* png = cairo_image_surface_create_from_png(QUIZ_SOURCE_DIR "/resources/icon-32.png");
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  std::vector<unsigned long> expected{static_cast<unsigned long>(w), static_cast<unsigned long>(h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      expected.push_back(*reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) +
                                                           y * cairo_image_surface_get_stride(png) + x * 4));
  cairo_surface_destroy(png);
  EXPECT_EQ(x_.NetWmIcon(window_), expected);
}

TEST_F(ShellTest, CloseFromWindowManagerEndsTheProgramCleanly) {
  ASSERT_NO_FATAL_FAILURE(StartQuiz());
  CloseAsTheWindowManagerDoes(x_, window_, *quiz_);
}

// A display number nobody serves on this machine.
std::string UnservedDisplay() {
  for (int n = 987;; ++n) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      return ":" + std::to_string(n);
    }
  }
}

// Needs no X server, so it is not a QuizTest.
TEST(ShellWithoutDisplayTest, SaysSoInOneLineAndFails) {
  struct Case {
    const char* what;
    std::optional<std::string> display;  // nullopt: DISPLAY unset
  };
  for (const Case& c : {Case{"unreachable display", UnservedDisplay()}, Case{"DISPLAY unset", std::nullopt}}) {
    SCOPED_TRACE(c.what);
    std::string error;
    LaunchOptions options;
    options.env["DISPLAY"] = c.display;
    options.capture_stderr = true;
    auto quiz = ChildProcess::Launch(QUIZ_BINARY, options, &error);
    ASSERT_TRUE(quiz) << error;
    auto status = quiz->WaitForExit(kDeadline);
    ASSERT_TRUE(status) << "still running without a display";
    EXPECT_TRUE(status->exited && status->code != 0) << status->Describe();

    std::string message = quiz->CapturedStderr();
    bool one_line = message.ends_with('\n') && std::count(message.begin(), message.end(), '\n') == 1 &&
                    message.find_first_not_of(" \t\n") != std::string::npos;
    EXPECT_TRUE(one_line) << "expected exactly one line on stderr, got: \"" << message << "\"";
    if (c.display) {
      EXPECT_NE(message.find(*c.display), std::string::npos) << "the line should name " << *c.display;
    }
  }
}

}  // namespace
}  // namespace e2e
