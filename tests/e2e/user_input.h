#pragma once
// Mouse and keyboard input as a user gives it, through xdotool (real XTEST events, not synthetic ones).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x_session.h"

namespace e2e {

// Runs xdotool with these arguments against $DISPLAY.
testing::AssertionResult Xdotool(const std::vector<std::string>& args);

// Moves the pointer to (x, y) of the window's client area and clicks the left button there.
testing::AssertionResult ClickAt(WindowId window, int x, int y);

// Gives the window the keyboard focus and presses a key combination, e.g. "ctrl+Tab", "Return".
testing::AssertionResult PressKeys(WindowId window, const std::string& keys);

// Gives the window the keyboard focus and types the (UTF-8) text.
testing::AssertionResult TypeText(WindowId window, const std::string& text);

}  // namespace e2e
