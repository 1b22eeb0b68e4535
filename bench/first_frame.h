#pragma once
// One start of a program as a user sees it, watched from outside: from the launch to its first
// complete frame on the screen, then closed by its close box. What each start-up probe times.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/x_client.h"

namespace bench {

using FrameCheck = std::function<bool(testing_support::XClient&, testing_support::WindowId)>;

// What the frame looked for is, how long it may take from the launch, and the pause between two looks
// at the window (looking back to back would keep a core and the X server busy serving the probe while
// the program under test needs them; zero looks back to back).
struct FrameWatch {
  FrameCheck complete;
  std::chrono::seconds within{20};
  std::chrono::microseconds poll{100};
};

// A program with its first complete frame on the screen, still running.
struct Started {
  testing_support::ChildProcess child;
  testing_support::WindowId window = 0;
  double ms = 0;  // from the launch to the frame
};

// Launches `path` and waits for the first complete frame of its window (titled as the quiz). Nothing,
// with the cause on standard error after `who`, when it could not start, or showed no window or no
// complete frame in time, or ended first.
std::optional<Started> StartToFirstFrame(testing_support::XClient& probe, const char* who, const std::string& path,
                                         const testing_support::LaunchOptions& options, const FrameWatch& watch);

// Closes the window by its close box and waits up to `within` for the program to end with success;
// false, said after `who`, when it does not.
bool CloseAndAwaitSuccess(testing_support::XClient& probe, const char* who, Started& started,
                          std::chrono::seconds within);

}  // namespace bench
