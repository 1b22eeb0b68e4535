#pragma once
// The base of the end-to-end tests: the quiz started as a child process on $DISPLAY, its main window
// found by title, and, when a test fails, a screenshot of that window kept for a human.
#include <gtest/gtest.h>

#include <optional>

#include "backend/headless/headless_window.h"
#include "child_process.h"
#include "user_input.h"
#include "x_session.h"

namespace e2e {

inline constexpr char kQuizTitle[] = "Тест по теме \"Основы логики\"";
inline constexpr Size kQuizClientSize{1137, 527};

// Waits until the real window shows, pixel for pixel, what a headless copy of it shows.
testing::AssertionResult ShowsTheSame(XSession& x, WindowId window, const backend::HeadlessWindow& view);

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
