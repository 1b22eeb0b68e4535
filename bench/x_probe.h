#pragma once
// What the out-of-process benchmarks share beyond the tests' helpers (tests/support: a child process
// whose exit and peak memory are read exactly, an X client that watches for its window and reads its
// pixels): medians, a process's CPU use, and what makes a frame complete.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/x_client.h"

namespace bench {

using testing_support::Clock;

double Milliseconds(Clock::duration d);
double Median(std::vector<double> values);

// CPU time of a process so far: utime + stime (in clock ticks, 10 ms each) and, exactly, the
// scheduler's run time of all its threads; and its voluntary context switches (= wakeups when idle).
struct CpuUse {
  double cpu_ms = 0;
  double run_ms = 0;
  long wakeups = 0;
};
std::optional<CpuUse> ReadCpuUse(pid_t pid);

// Whether some pixel of `part` of the window differs from `colour`; nullopt if it could not be read.
std::optional<bool> AnyPixelNot(testing_support::XClient& x, testing_support::WindowId w, tk::Rect part,
                                tk::Rgb colour);
// A digest of a part's pixels, to notice that it changed.
std::optional<std::uint64_t> Digest(testing_support::XClient& x, testing_support::WindowId w, tk::Rect part);

// The first complete frame of the quiz: the background at a bare spot, the exit button's face,
// a tile's face, and the tab row drawn.
bool QuizFrameComplete(testing_support::XClient& x, testing_support::WindowId w);
// The floor's: the background at the same spot and the picture (gray) where the first tile lies.
bool FloorFrameComplete(testing_support::XClient& x, testing_support::WindowId w);

// Covers the window with another of the same size and takes that away again, over a connection of its
// own: the server asks the window for a repaint (Expose).
bool CoverAndUncover(testing_support::WindowId w);

// Runs a helper program (xdotool) to completion; false if it failed.
bool RunTool(const std::vector<std::string>& argv);

}  // namespace bench
