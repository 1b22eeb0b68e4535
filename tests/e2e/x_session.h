#pragma once
// The end-to-end tests' X client: the shared one, with its waits turned into test assertions that
// say what was seen instead.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <thread>

#include "tests/support/x_client.h"

namespace e2e {

using namespace testing_support;

// Long enough for a cold start on a loaded CI machine; only ever reached when something is wrong.
inline constexpr Clock::duration kDeadline = std::chrono::seconds(20);

// Asks `condition` every 20 ms until it holds or the deadline passes; true when it held.
template <class F>
bool WaitUntil(F&& condition) {
  for (auto deadline = Clock::now() + kDeadline; Clock::now() < deadline;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

class XSession : public XClient {
 public:
  // Waits until a viewable window whose _NET_WM_NAME is exactly `title` exists, walking the whole
  // window tree (the window may sit inside a window manager's frame). With `owner`, windows that
  // name another process in _NET_WM_PID are passed over, and the wait ends early if it exits.
  testing::AssertionResult WaitForWindow(std::string_view title, WindowId* found,
                                         ChildProcess* owner = nullptr, Clock::duration timeout = kDeadline);

  // Waits until the window shows more than one colour: it has been mapped and drawn at least once.
  testing::AssertionResult WaitUntilPainted(WindowId window, Clock::duration timeout = kDeadline);

  testing::AssertionResult SendDeleteWindow(WindowId window);
};

}  // namespace e2e
