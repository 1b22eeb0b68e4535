// What a pupil hears from a real screen reader: Orca (as Debian ships it) on a private accessibility
// bus, its speech and its braille lines read from its own debug log, while the quiz is answered by
// keyboard. A right answer and a wrong one, on two questions, and a return to the first: the reward
// must be spoken each time, in the quiz's words, once, and shown on the braille line at the answer.
// Orca's own keys (where am I, the title) reach it through the quiz. Orca's speech server needs a
// sound card; it gets ALSA's null device and a home
// and runtime folder of its own, so nothing of the machine's session is touched.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "accessibility_bus.h"
#include "quiz_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kOrca[] = "/usr/bin/orca";

std::string Words(const char* pattern, int n) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, n, n);
  return text;
}

class OrcaTest : public QuizTest {
 protected:
  void TearDown() override {
    QuizTest::TearDown();
    quiz_.reset();
    orca_.reset();  // its speech server leaves by itself a second after its last client (Timeout 1)
    bus_.reset();
    std::error_code ignored;
    if (HasFailure() && !home_.empty())
      std::printf("Orca's log: %s\n", (home_ / "orca.log").c_str());  // kept for a human
    else if (!home_.empty())
      fs::remove_all(home_, ignored);
  }

  // What Orca has spoken so far, one utterance a line, in order (or, with `braille`, the lines it
  // has put on the braille display).
  std::vector<std::string> Spoken(bool braille = false) {
    std::vector<std::string> lines;
    std::ifstream log(home_ / "orca.log");
    const std::string mark = braille ? "BRAILLE LINE:  '" : "SPEECH OUTPUT: '";
    for (std::string line; std::getline(log, line);)
      if (auto at = line.find(mark); at != std::string::npos) {
        std::string said = line.substr(at + mark.size());
        lines.push_back(said.substr(0, said.rfind('\'')));
      }
    return lines;
  }

  // Waits until Orca has said `words` (an utterance starting so) since utterance `from`; returns
  // where, or fails.
  testing::AssertionResult Says(const std::string& words, size_t& from, bool braille = false) {
    for (auto deadline = Clock::now() + kDeadline; Clock::now() < deadline;) {
      std::vector<std::string> spoken = Spoken(braille);
      for (size_t i = from; i < spoken.size(); ++i)
        if (spoken[i].rfind(words, 0) == 0) {
          from = i + 1;
          return testing::AssertionSuccess();
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ostringstream heard;
    std::vector<std::string> spoken = Spoken(braille);
    for (size_t i = from; i < spoken.size(); ++i) heard << "\n  " << spoken[i];
    return testing::AssertionFailure() << "Orca did not " << (braille ? "show" : "say") << " \"" << words
                                       << "\"; it did:" << heard.str();
  }

  // How often Orca has said `words` so far.
  size_t TimesSaid(const std::string& words) {
    size_t n = 0;
    for (const std::string& said : Spoken()) n += said.rfind(words, 0) == 0 ? 1 : 0;
    return n;
  }

  std::unique_ptr<AccessibilityBus> bus_;
  std::optional<ChildProcess> orca_;
  fs::path home_;
};

TEST_F(OrcaTest, OrcaSpeaksTheRewardOfRightAndWrongAnswersAndAgainOnReturning) {
  if (access(kOrca, X_OK) != 0) GTEST_SKIP() << "Orca is not installed (scripts/setup.sh installs it)";
  std::string error;
  bus_ = AccessibilityBus::WithSession(&error);
  ASSERT_TRUE(bus_) << error;

  home_ = fs::temp_directory_path() / ("quiz-orca-" + std::to_string(getpid()));
  fs::create_directories(home_ / ".config/speech-dispatcher");
  std::ofstream(home_ / ".asoundrc") << "pcm.!default { type null }\n";
  std::ofstream(home_ / ".config/speech-dispatcher/speechd.conf")
      << "AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\nTimeout 1\n"
         "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"/etc/speech-dispatcher/modules/espeak-ng.conf\"\n"
         "DefaultModule espeak-ng\n";
  // Orca writes its log through a buffer; its own customizations file makes it write each line as it
  // comes, so that the test can wait for what has been said.
  fs::create_directories(home_ / "orca");
  std::ofstream(home_ / "orca/orca-customizations.py")
      << "import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n";
  LaunchOptions options;
  options.env = bus_->Environment();
  options.env["HOME"] = home_.string();
  options.env["XDG_CONFIG_HOME"] = std::nullopt;
  options.env["LC_ALL"] = "C.UTF-8";
  // Braille on, with no display to drive: Orca still logs each line it would show.
  options.args = {"--replace", "--debug-file=" + (home_ / "orca.log").string(), "-u",
                  (home_ / "orca").string()};
  options.capture_stdout = options.capture_stderr = true;
  orca_ = ChildProcess::Launch(kOrca, options, &error);
  ASSERT_TRUE(orca_) << error;
  size_t at = 0, shown = 0;
  ASSERT_TRUE(Says("Screen reader on", at));

  LaunchOptions quiz;
  quiz.env = bus_->Environment();
  ASSERT_NO_FATAL_FAILURE(StartQuiz(quiz));

  // Question 1, right: into the question (the keys give the window the focus), Space on its first option.
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("это наука о формах и способах мышления", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), at));
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), shown, true));

  // Question 2, wrong: the next page, into it, down to the second option, Space.
  ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
  EXPECT_EQ(TimesSaid(Words(kRightAnswerWords, 1)), 1u) << "the words of an answer said more than once";
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("понятие, высказывание, умозаключение", at));
  ASSERT_TRUE(PressKeys(window_, "Down"));
  ASSERT_TRUE(Says("понятие, высказывание, доказательство", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
  ASSERT_TRUE(Says(Words(kWrongAnswerWords, 2), at));
  ASSERT_TRUE(Says(Words(kWrongAnswerWords, 2), shown, true));

  // Back to question 1: what became of its tile is said again.
  ASSERT_TRUE(PressKeys(window_, "ctrl+shift+Tab"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  EXPECT_EQ(TimesSaid(Words(kWrongAnswerWords, 2)), 1u) << "the words of an answer said more than once";
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), at));

  // Orca's own keys reach it before the quiz, which leaves them to it: "where am I" speaks the
  // focused tab, Insert+KP_Enter the window's title; the quiz's own keys still work.
  ASSERT_TRUE(PressKeys(window_, "KP_Enter"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  ASSERT_TRUE(Says("1 of 20", at));
  // Another key first: KP_Enter again at once would count as its second press (the status bar).
  ASSERT_TRUE(PressKeys(window_, "a"));
  ASSERT_TRUE(PressKeys(window_, "Insert+KP_Enter"));
  ASSERT_TRUE(Says(kQuizTitle, at));
  ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
}

}  // namespace
}  // namespace e2e
