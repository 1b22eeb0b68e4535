/*
 * Polls the X server until a window appears or has been drawn, and words the failure from what the
 * polling saw. Both waits look first and test the deadline afterwards, so even a zero timeout gets
 * one try. Between tries they sleep for the same short interval.
 */
#include "x_session.h"

#include <algorithm>
#include <set>
#include <string>
#include <thread>

namespace e2e {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

testing::AssertionResult XSession::WaitForWindow(std::string_view title, WindowId* found, ChildProcess* owner,
                                                 Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  // Gathered over all rounds, so a failure also lists windows that have since gone; the set names
  // each title once.
  std::set<std::string> titles_seen;
  for (;;) {
    // Reset each round, so the failure text tells only how the last look found the window.
    bool titled_but_hidden = false;
    for (WindowId window : AllWindows()) {
      auto name = NetWmName(window);
      if (!name) continue;
      titles_seen.insert(*name);
      if (*name != title) continue;
      if (owner != nullptr) {
        auto pid = NetWmPid(window);
        // A window that gives no process id is still accepted, even with an owner.
        if (pid && *pid != owner->pid()) continue;
      }
      if (!Viewable(window)) {
        titled_but_hidden = true;
        continue;
      }
      *found = window;
      return testing::AssertionSuccess();
    }
    if (owner != nullptr) {
      // The zero wait only polls. It comes after the window search, so a matching window found in
      // this round wins over an exit.
      if (auto status = owner->WaitForExit(Clock::duration::zero())) {
        return testing::AssertionFailure() << "the program " << status->Describe() << " before a window titled "
                                           << Quoted(title) << " appeared";
      }
    }
    if (Clock::now() >= deadline) {
      auto failure = testing::AssertionFailure();
      if (titled_but_hidden) {
        return failure << "a window titled " << Quoted(title) << " exists but was never mapped";
      }
      failure << "no window titled " << Quoted(title) << " appeared on " << display_name() << " in time; titles seen:";
      if (titles_seen.empty()) failure << " none";
      for (const auto& seen : titles_seen) failure << " " << Quoted(seen);
      return failure;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

testing::AssertionResult XSession::WaitUntilPainted(WindowId window, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (auto shot = Screenshot(window)) {
      tk::Rgb first = shot->pixels.front();
      // One pixel unlike the first is enough; a window filled evenly with its background keeps
      // waiting.
      if (std::any_of(shot->pixels.begin(), shot->pixels.end(), [&](tk::Rgb p) { return p != first; })) {
        return testing::AssertionSuccess();
      }
    }
    if (Clock::now() >= deadline) {
      return testing::AssertionFailure() << "the window still showed a single colour (nothing drawn) at the deadline";
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

testing::AssertionResult XSession::SendDeleteWindow(WindowId window) {
  // The qualifier picks the base class's method; without it this method would call itself without
  // end.
  if (XClient::SendDeleteWindow(window)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the window does not list WM_DELETE_WINDOW in WM_PROTOCOLS, or is gone";
}

}  // namespace e2e
