#pragma once
// A real desktop settings manager (xsettingsd) for the program under test: it publishes the
// settings it is given over XSETTINGS on a display, and publishes new ones while programs run, as
// a desktop does when the user picks another theme. Its settings live in a file of the test's own,
// rewritten and then reloaded with SIGHUP.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "x_session.h"

namespace e2e {

class SettingsManager {
 public:
  SettingsManager() = default;
  SettingsManager(const SettingsManager&) = delete;
  SettingsManager& operator=(const SettingsManager&) = delete;
  // Stops the manager and removes its file.
  ~SettingsManager();

  // Starts the manager on x's display with these settings (its own lines, e.g.
  // `Net/ThemeName "HighContrast"`) and waits until it owns the screen's settings selection.
  testing::AssertionResult Start(XSession& x, const std::string& settings);
  // Publishes other settings.
  testing::AssertionResult Change(const std::string& settings);
  // Ends the manager, as when a desktop session's daemon goes away.
  testing::AssertionResult Stop();

 private:
  bool Write(const std::string& settings);

  std::string path_;
  std::optional<ChildProcess> process_;
};

// A theme name in the manager's own syntax.
std::string ThemeSetting(const std::string& theme);

}  // namespace e2e
