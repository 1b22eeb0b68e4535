// Start-up, measured from outside as a user sees it: from starting the program to its first complete
// frame on the screen. Runs the quiz and the floor (bench/floor.cpp) alternately on the same display
// and prints the medians and their ratio.
//
//   startup_probe --quiz PATH --floor PATH [--runs N] [--poll-us MICROSECONDS]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "bench/x_probe.h"
#include "tests/support/quiz_facts.h"

namespace {

using bench::Clock;
using testing_support::ChildProcess;
using testing_support::WindowId;
using testing_support::XClient;
using namespace std::chrono_literals;

using FrameCheck = std::function<bool(XClient&, WindowId)>;

// Pause between two looks at the window. Looking back to back would keep one of the machine's
// cores (and the X server) busy serving us while the program under test needs them.
std::chrono::microseconds g_poll_interval{100};

// Milliseconds from fork to the first complete frame; negative when the run failed.
double OneStart(XClient& probe, const std::string& path, const FrameCheck& complete) {
  probe.WatchRoot();
  auto start = Clock::now();
  std::string error;
  auto child = ChildProcess::Launch(path, {}, &error);
  if (!child) {
    std::fprintf(stderr, "startup_probe: %s\n", error.c_str());
    return -1;
  }
  auto deadline = start + 20s;
  WindowId w = probe.WaitForMappedWindow(testing_support::kQuizTitle, *child, deadline);
  if (!w) {
    std::fprintf(stderr, "startup_probe: %s showed no window\n", path.c_str());
    return -1;
  }
  while (!complete(probe, w)) {
    if (g_poll_interval.count() > 0) std::this_thread::sleep_for(g_poll_interval);
    if (Clock::now() > deadline || !child->Running()) {
      std::fprintf(stderr, "startup_probe: %s never showed a complete frame\n", path.c_str());
      return -1;
    }
  }
  double ms = bench::Milliseconds(Clock::now() - start);
  probe.SendDeleteWindow(w);
  auto status = child->WaitForExit(10s);
  if (!status || !status->Succeeded()) {
    std::fprintf(stderr, "startup_probe: %s did not end cleanly on WM_DELETE_WINDOW\n", path.c_str());
    return -1;
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  std::string quiz, floor;
  FrameCheck floor_check = bench::FloorFrameComplete;  // --other-quiz: another build of the quiz, for A/B
  int runs = 15;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--quiz")) quiz = argv[i + 1];
    else if (!std::strcmp(argv[i], "--floor")) floor = argv[i + 1];
    else if (!std::strcmp(argv[i], "--other-quiz")) floor = argv[i + 1], floor_check = bench::QuizFrameComplete;
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--poll-us")) g_poll_interval = std::chrono::microseconds(std::atoi(argv[i + 1]));
  }
  if (quiz.empty() || floor.empty() || runs < 1) {
    std::fprintf(stderr, "usage: startup_probe --quiz PATH (--floor PATH | --other-quiz PATH) [--runs N]\n");
    return 2;
  }
  XClient probe;
  if (!probe.connected()) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 1;
  }
  // One start of each first, not counted: it warms the page cache and the font caches.
  if (OneStart(probe, quiz, bench::QuizFrameComplete) < 0 || OneStart(probe, floor, floor_check) < 0)
    return 1;

  std::vector<double> quiz_ms, floor_ms;
  for (int i = 0; i < runs; ++i) {
    double q = OneStart(probe, quiz, bench::QuizFrameComplete);
    double f = OneStart(probe, floor, floor_check);
    if (q < 0 || f < 0) return 1;
    quiz_ms.push_back(q);
    floor_ms.push_back(f);
    std::printf("start %2d: quiz %7.2f ms   floor %7.2f ms\n", i + 1, q, f);
  }
  double q = bench::Median(quiz_ms), f = bench::Median(floor_ms);
  std::printf("start-up to the first complete frame, median of %d: quiz %.2f ms, floor %.2f ms, ratio %.2f\n", runs,
              q, f, q / f);
  std::printf("RESULT startup_quiz_ms=%.2f startup_floor_ms=%.2f startup_ratio=%.2f\n", q, f, q / f);
  return 0;
}
