/*
 * Locates the built Windows files and drives the quiz under Wine: SetUp connects to X and makes
 * the prefix, StartQuiz launches the program there and keeps its window, and
 * CloseAndExpectCleanExit closes that window. UseScreen belongs between SetUp and StartQuiz,
 * because it replaces the connection whose display name the program is started with.
 * AskWindowFacts runs a helper in a prefix and parses the rectangles it prints.
 */
#include "wine_quiz.h"

#include <filesystem>
#include <sstream>

#include "tests/support/quiz_facts.h"

namespace wine {
namespace fs = std::filesystem;

std::string QuizExe() { return QUIZ_WINDOWS_DIR "/logic-quiz.exe"; }
std::string QuizMsi() { return QUIZ_WINDOWS_DIR "/logic-quiz.msi"; }
std::string HelperExe(const std::string& name) { return QUIZ_WINDOWS_DIR "/quiz/" + name + ".exe"; }

testing::AssertionResult AskWindowFacts(const WinePrefix& prefix, const std::string& display,
                                        const std::string& title, WindowFacts* facts) {
  std::string out;
  auto ran = prefix.Run(display, {HelperExe("quiz-window-facts"), title}, &out);
  if (!ran) return ran;
  std::istringstream in(out);
  std::string frame_word, client_word;
  in >> frame_word >> facts->frame.x >> facts->frame.y >> facts->frame.w >> facts->frame.h >> client_word >>
      facts->client.x >> facts->client.y >> facts->client.w >> facts->client.h;
  // The expected form is "frame x y w h client x y w h". A missing number fails the stream and a
  // wrong word the comparison; facts may be partly filled by then.
  if (!in || frame_word != "frame" || client_word != "client") {
    return testing::AssertionFailure() << "quiz-window-facts said: " << out;
  }
  return testing::AssertionSuccess();
}

void WineQuizTest::SetUp() {
  if (!fs::exists(QuizExe())) GTEST_SKIP() << "no " << QuizExe() << ": scripts/build-windows.sh makes it";
  x_ = std::make_unique<XSession>();
  ASSERT_TRUE(x_->connected());
  ASSERT_TRUE(prefix_.Make());
}

void WineQuizTest::UseScreen(testing_support::Size size) {
  screen_.emplace();
  ASSERT_TRUE(screen_->Start(size));
  x_ = e2e::ConnectTo(screen_->Display());
  ASSERT_TRUE(x_->connected());
}

void WineQuizTest::StartQuiz(const std::string& exe, std::vector<std::string> args) {
  // Wine takes the program first and passes the rest on to it.
  args.insert(args.begin(), exe);
  std::string error;
  quiz_ = prefix_.Start(x_->display_name(), std::move(args), &error);
  ASSERT_TRUE(quiz_) << error;
  ASSERT_TRUE(x_->WaitForWindow(kQuizTitle, &window_, &*quiz_));
  ASSERT_TRUE(x_->WaitUntilPainted(window_));
}

void WineQuizTest::CloseAndExpectCleanExit() {
  ASSERT_TRUE(x_->SendDeleteWindow(window_));
  auto status = quiz_->WaitForExit(e2e::kDeadline);
  ASSERT_TRUE(status) << "the program did not end after its window was closed";
  EXPECT_TRUE(status->Succeeded()) << "the program " << status->Describe();
}

}  // namespace wine
