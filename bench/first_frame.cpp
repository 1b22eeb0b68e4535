/*
 * Times a program from launch until the caller's frame check passes, then hands the running child,
 * its window and the elapsed milliseconds over in a Started, which the closing function takes to
 * end it.
 */
#include "bench/first_frame.h"

#include <cstdio>
#include <thread>

#include "bench/x_probe.h"
#include "tests/support/quiz_facts.h"

namespace bench {

std::optional<Started> StartToFirstFrame(testing_support::XClient& probe, const char* who, const std::string& path,
                                         const testing_support::LaunchOptions& options, const FrameWatch& watch) {
  // Ahead of the clock's start, so that this set-up is not counted in the program's time.
  probe.WatchRoot();
  auto start = Clock::now();
  std::string error;
  auto child = testing_support::ChildProcess::Launch(path, options, &error);
  if (!child) {
    std::fprintf(stderr, "%s: %s\n", who, error.c_str());
    return std::nullopt;
  }
  // One budget for both waits: with 20 s, a window that appears after 15 s leaves 5 s for its
  // frame.
  auto deadline = start + watch.within;
  testing_support::WindowId w = probe.WaitForMappedWindow(testing_support::kQuizTitle, *child, deadline);
  if (!w) {
    std::fprintf(stderr, "%s: %s showed no window\n", who, path.c_str());
    return std::nullopt;
  }
  while (!watch.complete(probe, w)) {
    if (watch.poll.count() > 0) std::this_thread::sleep_for(watch.poll);
    // Tested only after a failed look, so a frame found complete late still counts; a child that
    // ended stops the wait early.
    if (Clock::now() > deadline || !child->Running()) {
      std::fprintf(stderr, "%s: %s never showed a complete frame\n", who, path.c_str());
      return std::nullopt;
    }
  }
  double ms = Milliseconds(Clock::now() - start);
  return Started{std::move(*child), w, ms};
}

bool CloseAndAwaitSuccess(testing_support::XClient& probe, const char* who, Started& started,
                          std::chrono::seconds within) {
  probe.SendDeleteWindow(started.window);
  auto status = started.child.WaitForExit(within);
  if (status && status->Succeeded()) return true;
  std::fprintf(stderr, "%s: the program did not end cleanly on its close box\n", who);
  return false;
}

}  // namespace bench
