/*
 * Launches openbox and learns that it is up from a file its start-up command touches, so the wait
 * polls the file system rather than the X server.
 */
#include "window_manager.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace e2e {

testing::AssertionResult StartWindowManager(std::optional<ChildProcess>* wm) {
  std::filesystem::path ready = testing::TempDir() + "openbox-ready-" + std::to_string(getpid());
  // A file left by an earlier process with the same id would end the wait at once.
  std::filesystem::remove(ready);
  LaunchOptions options;
  options.args = {"--sm-disable", "--startup", "touch " + ready.string()};
  options.capture_stderr = true;
  std::string error;
  *wm = ChildProcess::Launch("/usr/bin/openbox", options, &error);
  if (!*wm) return testing::AssertionFailure() << error;
  bool started = WaitUntil([&] { return std::filesystem::exists(ready); });
  std::filesystem::remove(ready);
  if (!started) return testing::AssertionFailure() << "openbox did not start: " << (*wm)->CapturedStderr();
  return testing::AssertionSuccess();
}

}  // namespace e2e
