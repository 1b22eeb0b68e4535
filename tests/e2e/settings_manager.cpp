/*
 * Runs xsettingsd as a child process that reads its settings from a temporary file. Start creates
 * the file, launches the process and polls the display until the settings selection has an owner.
 * Change rewrites the same file and signals the process, so it needs a Start that succeeded and a
 * process still running.
 */
#include "settings_manager.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace e2e {

std::string ThemeSetting(const std::string& theme) { return "Net/ThemeName \"" + theme + "\"\n"; }

SettingsManager::~SettingsManager() {
  process_.reset();  // killed if still running
  if (!path_.empty()) unlink(path_.c_str());
}

bool SettingsManager::Write(const std::string& settings) {
  std::ofstream out(path_, std::ios::trunc);
  out << settings;
  // The flush brings write errors out here, and puts the text in the file before Change signals
  // the process to read it.
  return static_cast<bool>(out.flush());
}

testing::AssertionResult SettingsManager::Start(XSession& x, const std::string& settings) {
  // Checked before the launch, or another manager's ownership would end the wait below at once.
  if (x.SelectionOwner("_XSETTINGS_S0"))
    return testing::AssertionFailure() << "another settings manager already runs on " << x.display_name();
  std::string path = testing::TempDir() + "quiz-xsettingsd-XXXXXX";
  // mkstemp replaces the X's in place, so path then holds the real name; path_ is set only after
  // success, which leaves the destructor nothing to remove otherwise.
  int fd = mkstemp(path.data());
  if (fd < 0) return testing::AssertionFailure() << "cannot create " << path;
  close(fd);
  path_ = path;
  if (!Write(settings)) return testing::AssertionFailure() << "cannot write " << path_;

  LaunchOptions options;
  options.args = {"-c", path_};
  options.env["DISPLAY"] = x.display_name();
  options.capture_stderr = true;  // it reports every reload
  std::string error;
  process_ = ChildProcess::Launch("xsettingsd", options, &error);
  if (!process_)
    return testing::AssertionFailure() << error << " (scripts/setup.sh installs xsettingsd)";
  const auto deadline = Clock::now() + kDeadline;
  while (!x.SelectionOwner("_XSETTINGS_S0")) {
    // A zero wait only polls: a process that died early is reported with its own error output
    // instead of running into the deadline.
    if (auto status = process_->WaitForExit(Clock::duration::zero()))
      return testing::AssertionFailure() << "xsettingsd " << status->Describe() << ": " << process_->CapturedStderr();
    if (Clock::now() >= deadline) return testing::AssertionFailure() << "xsettingsd never took the settings selection";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult SettingsManager::Change(const std::string& settings) {
  if (!process_ || !process_->Running()) return testing::AssertionFailure() << "xsettingsd is not running";
  if (!Write(settings)) return testing::AssertionFailure() << "cannot write " << path_;
  // Returns once the signal is sent, not once the settings are published, so a caller must wait
  // for their effect itself.
  if (kill(process_->pid(), SIGHUP) != 0) return testing::AssertionFailure() << "cannot signal xsettingsd";
  return testing::AssertionSuccess();
}

testing::AssertionResult SettingsManager::Stop() {
  if (!process_) return testing::AssertionFailure() << "xsettingsd was not started";
  kill(process_->pid(), SIGTERM);
  if (!process_->WaitForExit(kDeadline)) return testing::AssertionFailure() << "xsettingsd did not end";
  return testing::AssertionSuccess();
}

}  // namespace e2e
