#include "private_x_server.h"

#include <stdlib.h>

#include <filesystem>
#include <thread>

namespace e2e {

using namespace std::chrono_literals;

testing::AssertionResult PrivateXServer::Start(Size screen, int depth, std::vector<std::string> more) {
  LaunchOptions options;
  std::string geometry =
      std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" + std::to_string(depth);
  // -noreset: a server that resets when its last client leaves would drop the root window's
  // properties a test set up, and make the next client wait.
  options.args = {"-displayfd", "1", "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"};
  options.args.insert(options.args.end(), more.begin(), more.end());
  options.capture_stdout = true;
  options.capture_stderr = true;  // its start-up chatter is of no interest
  std::string error;
  server_ = ChildProcess::Launch("Xvfb", options, &error);
  if (!server_) return testing::AssertionFailure() << error;
  const auto deadline = Clock::now() + kDeadline;
  for (;;) {
    std::string out = server_->CapturedStdout();
    if (out.ends_with('\n')) {
      number_ = std::stoi(out);
      return testing::AssertionSuccess();
    }
    if (auto status = server_->WaitForExit(0s)) {
      return testing::AssertionFailure() << "Xvfb " << status->Describe() << ": " << server_->CapturedStderr();
    }
    if (Clock::now() >= deadline) return testing::AssertionFailure() << "Xvfb did not come up in time";
    std::this_thread::sleep_for(20ms);
  }
}

// SIGKILL leaves the server's lock file and socket behind, so they are removed here.
void PrivateXServer::Crash() {
  if (!server_) return;
  server_->Kill();
  std::error_code ignored;
  std::filesystem::remove("/tmp/.X" + std::to_string(number_) + "-lock", ignored);
  std::filesystem::remove("/tmp/.X11-unix/X" + std::to_string(number_), ignored);
  server_.reset();
}

std::unique_ptr<XSession> ConnectTo(const std::string& display) {
  DisplayOverride there(display);
  return std::make_unique<XSession>();
}

DisplayOverride::DisplayOverride(const std::string& display) {
  if (const char* current = getenv("DISPLAY")) saved_ = current;
  setenv("DISPLAY", display.c_str(), 1);
}

DisplayOverride::~DisplayOverride() {
  if (saved_)
    setenv("DISPLAY", saved_->c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace e2e
