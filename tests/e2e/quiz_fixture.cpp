#include "quiz_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace e2e {

void QuietSanitizers(LaunchOptions& options) {
  options.capture_stderr = true;
  const char* lsan = std::getenv("LSAN_OPTIONS");
  options.env["LSAN_OPTIONS"] = std::string(lsan ? lsan : "") + ":print_suppressions=0";
}

void QuizTest::SetUp() {
  std::string name = x_.display_name();
  ASSERT_TRUE(x_.connected()) << "the end-to-end tests need an X display, and "
                              << (name.empty() ? "DISPLAY is unset" : "\"" + name + "\" cannot be opened")
                              << " (scripts/test.sh starts Xvfb when DISPLAY is unset)";
}

void QuizTest::TearDown() {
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
  ASSERT_TRUE(x_.WaitUntilPainted(window_));
}

}  // namespace e2e
