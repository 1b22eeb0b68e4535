#include "orca_fixture.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

namespace {
constexpr char kOrca[] = "/usr/bin/orca";
}

std::string Words(const char* pattern, int n) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, n, n);
  return text;
}

bool OrcaTest::OrcaInstalled() { return access(kOrca, X_OK) == 0; }

void OrcaTest::TearDown() {
  QuizTest::TearDown();
  // Orca refuses to start beside another Orca of the same user, and its --replace kills that one.
  if (HasFailure() && orca_)
    std::printf("Orca said:\n%s%s\n", orca_->CapturedStdout().c_str(), orca_->CapturedStderr().c_str());
  quiz_.reset();
  orca_.reset();  // its speech server leaves by itself a second after its last client (Timeout 1)
  bus_.reset();
  std::error_code ignored;
  if (HasFailure() && !home_.empty())
    std::printf("Orca's log: %s\n", (home_ / "orca.log").c_str());  // kept for a human
  else if (!home_.empty())
    fs::remove_all(home_, ignored);
}

void OrcaTest::StartOrca(const std::string& customizations,
                         const std::map<std::string, std::optional<std::string>>& env) {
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
      << "import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n"
      << customizations;
  LaunchOptions options;
  options.env = bus_->Environment();
  options.env["HOME"] = home_.string();
  options.env["XDG_CONFIG_HOME"] = std::nullopt;
  options.env["LC_ALL"] = "C.UTF-8";
  for (const auto& [name, value] : env) options.env[name] = value;
  // Braille on (Orca's default); with no display to drive, Orca still logs each line it would show.
  options.args = {"--replace", "--debug-file=" + (home_ / "orca.log").string(), "-u", (home_ / "orca").string()};
  options.capture_stdout = options.capture_stderr = true;
  orca_version_ = OrcaVersion();
  orca_ = ChildProcess::Launch(kOrca, options, &error);
  ASSERT_TRUE(orca_) << error;
  size_t at = 0;
  ASSERT_TRUE(Says("Screen reader on", at));
  // Orca 48 says so before it listens: a program starting now would be told of nobody to tell.
  if (orca_version_ >= 48) {
    ASSERT_TRUE(WaitUntil([&] { return TimesLogged("ORCA: Starting Atspi main event loop") > 0; }))
        << "Orca 48 did not start listening";
  }
}

void OrcaTest::StartQuizForOrca() {
  LaunchOptions quiz;
  quiz.env = bus_->Environment();
  ASSERT_NO_FATAL_FAILURE(StartQuiz(quiz));
  // As a user waits to hear where they are before pressing a key: Orca 48 takes a key that comes
  // before the window's focus has reached it as moving its focus silently, and then says nothing of
  // the control the key moved to.
  ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window_)}));
  size_t at = 0;
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
}

int OrcaTest::OrcaVersion() {
  LaunchOptions options;
  options.args = {"--version"};
  options.capture_stdout = true;
  std::string error;
  auto orca = ChildProcess::Launch(kOrca, options, &error);
  if (!orca || !orca->WaitForExit(kDeadline)) return 0;
  // "43.1" from Orca 43, "Orca version 48.1, AT-SPI2 version: 2.56.2" from Orca 48.
  std::string said = orca->CapturedStdout();
  size_t digits = said.find_first_of("0123456789");
  return digits == std::string::npos ? 0 : std::atoi(said.c_str() + digits);
}

size_t OrcaTest::TimesLogged(const std::string& text) {
  size_t n = 0;
  std::ifstream log(home_ / "orca.log");
  for (std::string line; std::getline(log, line);) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

testing::AssertionResult OrcaTest::ForgetsDescriptions() {
  if (orca_version_ < 48) return testing::AssertionSuccess();
  constexpr char kCleared[] = "GENERATOR: Clearing cache.";
  size_t before = TimesLogged(kCleared);
  if (WaitUntil([&] { return TimesLogged(kCleared) > before; })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "Orca did not log \"" << kCleared << "\"";
}

std::vector<std::string> OrcaTest::Spoken(bool braille) {
  std::vector<std::string> lines;
  std::ifstream log(home_ / "orca.log");
  const std::string mark = braille ? "BRAILLE LINE:  '" : "SPEECH OUTPUT: '";
  for (std::string line; std::getline(log, line);)
    if (auto at = line.find(mark); at != std::string::npos) {
      // Orca 48 follows the quoted words with the voice they were given: "'words' {'established': ...}".
      std::string said = line.substr(at + mark.size());
      size_t end = said.find("' {");
      lines.push_back(said.substr(0, end != std::string::npos ? end : said.rfind('\'')));
    }
  return lines;
}

testing::AssertionResult OrcaTest::Says(const std::string& words, size_t& from, bool braille) {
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

size_t OrcaTest::TimesSaid(const std::string& words) {
  size_t n = 0;
  for (const std::string& said : Spoken()) n += said.rfind(words, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace e2e
