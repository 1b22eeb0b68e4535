#pragma once
// A window manager (openbox) on $DISPLAY, for tests that need frames, stacking and the desktop's
// window list as a pupil's desktop has them.
#include <gtest/gtest.h>

#include <optional>

#include "x_session.h"

namespace e2e {

// Starts openbox and waits until it has started: it runs its start-up command only then (a window
// mapped while it is still starting may never be managed). Its standard error is kept in `wm`.
testing::AssertionResult StartWindowManager(std::optional<ChildProcess>* wm);

}  // namespace e2e
