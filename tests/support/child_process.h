#pragma once
// A program started by a test or a benchmark as a child process: its environment, its captured
// output, its exit and the most memory it held.
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

using Clock = std::chrono::steady_clock;

// How the child ended: a normal exit with a code, or a signal.
struct ExitStatus {
  bool exited = false;
  int code = -1;    // when exited
  int signal = 0;   // when killed by a signal
  long max_rss_kib = 0;  // its peak resident memory, as the kernel counted it when reaping it
  bool Succeeded() const { return exited && code == 0; }
  std::string Describe() const;
};

struct LaunchOptions {
  std::vector<std::string> args;
  // Changes to the inherited environment: a value sets the variable, nullopt removes it.
  std::map<std::string, std::optional<std::string>> env;
  // Captured streams are kept in anonymous files (no pipe to fill up and block the child);
  // the others go to the test's own stdout/stderr so they show up in the test log.
  bool capture_stdout = false;
  bool capture_stderr = false;
};

class ChildProcess {
 public:
  // Starts `path`. On failure (e.g. no such file) returns an empty optional and fills `error`.
  static std::optional<ChildProcess> Launch(const std::string& path, const LaunchOptions& options,
                                            std::string* error);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  // A child still running when the test ends is killed, so no test leaves a window behind.
  ~ChildProcess();

  pid_t pid() const { return pid_; }

  // Waits until the child ends; nullopt if it is still running at the deadline.
  std::optional<ExitStatus> WaitForExit(Clock::duration timeout);
  bool Running();
  void Kill();

  // Whatever the child has written so far to a captured stream.
  std::string CapturedStdout() const { return ReadAll(out_); }
  std::string CapturedStderr() const { return ReadAll(err_); }

 private:
  ChildProcess(pid_t pid, std::FILE* out, std::FILE* err) : pid_(pid), out_(out), err_(err) {}
  static std::string ReadAll(std::FILE* file);
  void Release();

  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
};

// Runs a helper program (e.g. xdotool, found on PATH) to completion; its output goes to ours.
// Returns how it ended, or nullopt with `error` filled if it could not start or did not finish.
std::optional<ExitStatus> RunToCompletion(const std::string& path, const std::vector<std::string>& args,
                                          Clock::duration timeout, std::string* error);

}  // namespace testing_support
