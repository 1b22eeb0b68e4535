// The real program under a storm of random mouse and keyboard input from xdotool, for a bounded
// time (QUIZ_E2E_STORM_SECONDS, 130 by default). It must stay alive: when a random click hits the
// exit button or Alt+F4 comes up, it must end with 0, and the storm starts it again. Its resident
// memory must not grow from the first minute to the last. Once alone, once more on an accessibility
// bus with a client (tests/e2e/atspi_client.py walk) reading the whole tree and listening to every
// event the whole time, which must never wait long for an answer, and two readers listening for keys,
// one slow to answer each and one that never answers: every key waits for them, and the quiz must
// still act on each.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <signal.h>

#include "accessibility_bus.h"
#include "quiz_fixture.h"

namespace e2e {
namespace {

int StormSeconds() {
  const char* v = std::getenv("QUIZ_E2E_STORM_SECONDS");
  return v && *v ? std::max(10, std::atoi(v)) : 130;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// A batch of random actions as one xdotool command line: clicks and drags anywhere in the window,
// keys the quiz reacts to, now and then Alt+F4 or a resize.
std::vector<std::string> RandomBatch(std::mt19937& random, WindowId window) {
  static const char* kKeys[] = {"Tab", "shift+Tab", "ctrl+Tab", "ctrl+shift+Tab", "Left", "Right", "Up",
                                "Down", "Return", "Escape", "Home", "End", "a", "Cyrillic_a"};
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const std::string id = std::to_string(window);
  std::vector<std::string> args;
  auto point = [&] {
    // Mostly away from the exit button, so that a run lasts long enough to show a leak.
    int x, y;
    do {
      x = uniform(0, kClientWidth - 1);
      y = uniform(0, kClientHeight - 1);
    } while (kExitButton.Contains({x, y}) && uniform(0, 19) != 0);
    return std::pair{std::to_string(x), std::to_string(y)};
  };
  for (int i = 0; i < 12; ++i) {
    int kind = uniform(0, 999);
    auto [x, y] = point();
    if (kind < 400) {
      args.insert(args.end(), {"mousemove", "--window", id, x, y, "click", "1"});
    } else if (kind < 475) {
      auto [x2, y2] = point();
      args.insert(args.end(), {"mousemove", "--window", id, x, y, "mousedown", "1", "mousemove", "--window", id, x2,
                               y2, "mouseup", "1"});
    } else if (kind < 985) {
      args.insert(args.end(), {"key", "--delay", "0", kKeys[uniform(0, std::size(kKeys) - 1)]});
    } else if (kind < 995) {
      // Space answers a focused group, but also presses the exit button when Tab has reached it.
      args.insert(args.end(), {"key", "--delay", "0", "space"});
    } else if (kind < 996) {
      args.insert(args.end(), {"key", "alt+F4"});
    } else {
      // Resized and then restored, so that the back buffer's size does not count as memory growth.
      args.insert(args.end(), {"windowsize", id, std::to_string(uniform(1, 1400)), std::to_string(uniform(1, 900)),
                               "windowsize", id, std::to_string(kClientWidth), std::to_string(kClientHeight)});
    }
  }
  return args;
}

class StormTest : public QuizTest {
 protected:
  // The storm, each start of the program with `options`.
  void Storm(const LaunchOptions& options);
};

TEST_F(StormTest, StaysAliveAndKeepsItsMemory) { Storm({}); }

TEST_F(StormTest, StaysAliveAndAnswersAScreenReaderReadingAndListeningAllTheWhile) {
  std::string error;
  auto bus = AccessibilityBus::WithSession(&error);
  ASSERT_TRUE(bus) << error;
  LaunchOptions options;
  options.env = bus->Environment();
  LaunchOptions client_options = options;
  client_options.args = {std::string(QUIZ_SOURCE_DIR) + "/tests/e2e/atspi_client.py", "0", "walk",
                         bus->address()};
  auto client = ChildProcess::Launch("/usr/bin/python3", client_options, &error);
  ASSERT_TRUE(client) << error;
  std::vector<ChildProcess> listeners;
  client_options.capture_stdout = client_options.capture_stderr = true;
  for (const char* kind : {"slowkeys", "hungkeys"}) {
    client_options.args[2] = kind;
    auto listener = ChildProcess::Launch("/usr/bin/python3", client_options, &error);
    ASSERT_TRUE(listener) << error;
    listeners.push_back(std::move(*listener));
  }
  Storm(options);
  kill(client->pid(), SIGTERM);
  auto status = client->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "the client did not stop";
  EXPECT_TRUE(status->Succeeded()) << "the client's checks failed: " << status->Describe();
  for (ChildProcess& listener : listeners) {
    kill(listener.pid(), SIGTERM);
    auto ended = listener.WaitForExit(kDeadline);
    ASSERT_TRUE(ended) << "a key listener did not stop";
    EXPECT_TRUE(ended->Succeeded()) << "a key listener failed: " << ended->Describe() << "\n"
                                    << listener.CapturedStdout() << listener.CapturedStderr();
  }
  quiz_.reset();  // before the bus
}

void StormTest::Storm(const LaunchOptions& options) {
  const auto duration = std::chrono::seconds(StormSeconds());
  std::mt19937 random(20261215);
  struct Sample {
    Clock::duration at;
    long kib;
  };
  std::vector<Sample> samples;
  int starts = 0, batches = 0;
  const auto begin = Clock::now();

  while (Clock::now() - begin < duration) {
    if (!quiz_ || !quiz_->Running()) {
      if (quiz_) {
        auto status = quiz_->WaitForExit(kDeadline);
        ASSERT_TRUE(status && status->Succeeded()) << "the program ended badly under the storm after " << batches
                                                   << " batches: " << (status ? status->Describe() : "still running");
      }
      ASSERT_NO_FATAL_FAILURE(StartQuiz(options));
      ++starts;
      // Keys reach the focused window through XTEST, as a user's keyboard would.
      ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(window_)}));
    }
    // xdotool fails once the window is gone mid-batch (the exit button was hit): that is expected.
    (void)Xdotool(RandomBatch(random, window_));
    ++batches;
    if (quiz_->Running())
      if (long kib = ResidentKiB(quiz_->pid()); kib > 0) samples.push_back({Clock::now() - begin, kib});
  }

  ASSERT_TRUE(quiz_->Running() || quiz_->WaitForExit(kDeadline)->Succeeded());
  if (quiz_->Running()) {
    // The last batch may have pressed the exit button: the window is then gone while the program is
    // still ending, and there is nothing to ask to close; either way it must end well.
    bool asked = x_.SendDeleteWindow(window_);
    auto status = quiz_->WaitForExit(kDeadline);
    ASSERT_TRUE(status && status->Succeeded())
        << (status ? status->Describe() : "still running") << (asked ? "" : " (its window was already gone)");
  }

  // Memory at the start of the storm and at its end: the highest resident size in each window.
  const auto window = std::min<Clock::duration>(std::chrono::seconds(60), duration / 3);
  long first = 0, last = 0;
  for (const Sample& s : samples) {
    if (s.at < window) first = std::max(first, s.kib);
    if (s.at > Clock::duration(duration) - window) last = std::max(last, s.kib);
  }
  std::cout << batches << " batches of 12 actions, " << starts << " starts; resident memory "
            << first << " KiB in the first part, " << last << " KiB in the last\n";
  ASSERT_GT(first, 0);
  ASSERT_GT(last, 0);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory in quarantine, so resident size grows without a leak; in
  // that build LeakSanitizer checks for leaks at exit instead.
#else
  EXPECT_LE(last, first + 1024) << "resident memory grew during the storm";
#endif
}

}  // namespace
}  // namespace e2e
