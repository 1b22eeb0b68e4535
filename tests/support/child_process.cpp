/*
 * Starts a program with fork and exec, waits for it against a deadline, kills it when asked or
 * when its owner goes away, and reads back what it wrote. A close-on-exec pipe tells the parent
 * whether the exec worked. From then on status_ says whether the child has been reaped:
 * WaitForExit and Kill both fill it and leave the pid alone once it is set, since the system may
 * have given that number to another process.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

ExitStatus FromWaitStatus(int status, const rusage& usage) {
  ExitStatus result;
  result.max_rss_kib = usage.ru_maxrss;  // kilobytes on Linux
  if (WIFEXITED(status)) {
    result.exited = true;
    result.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

// Variables named in the changes are left out of the inherited copy and appended afterwards, so
// the old value cannot shadow the new one. With A=0, B=2 and C=3 inherited, setting A to 1 and B
// to nullopt gives C=3, A=1.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::string name(text.substr(0, text.find('=')));
    if (!changes.contains(name)) env.emplace_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

// The pointers reach into the strings themselves, so the vector must outlive them and stay
// unchanged until exec. The closing null marks the end of the list.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string ExitStatus::Describe() const {
  if (exited) return "exited with code " + std::to_string(code);
  if (signal != 0) return std::string("killed by signal ") + strsignal(signal);
  return "ended in an unknown way";
}

std::optional<ChildProcess> ChildProcess::Launch(const std::string& path, const LaunchOptions& options,
                                                 std::string* error) {
  // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
  std::vector<std::string> arg_strings{path};
  arg_strings.insert(arg_strings.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env_strings = ChildEnvironment(options.env);
  std::vector<char*> argv = PointersTo(arg_strings);
  std::vector<char*> envp = PointersTo(env_strings);
  std::FILE* out = options.capture_stdout ? std::tmpfile() : nullptr;
  std::FILE* err = options.capture_stderr ? std::tmpfile() : nullptr;

  // The child reports a failed exec through this pipe; a successful exec closes it silently.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("pipe2: ") + std::strerror(errno);
    return std::nullopt;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // If the test runner dies, its program must not linger on the display.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
    if (out != nullptr) dup2(fileno(out), STDOUT_FILENO);
    if (err != nullptr) dup2(fileno(err), STDERR_FILENO);
    execvpe(argv[0], argv.data(), envp.data());
    int code = errno;
    (void)!write(report[1], &code, sizeof code);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(127);
  }
  // If the parent kept its copy of the write end, the read below would never see end of file after
  // a successful exec.
  close(report[1]);
  if (pid < 0) {
    *error = std::string("fork: ") + std::strerror(errno);
    close(report[0]);
    return std::nullopt;
  }
  int exec_errno = 0;
  ssize_t n;
  do {
    n = read(report[0], &exec_errno, sizeof exec_errno);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  // Bytes in the pipe are the child's errno, so the exec failed and the child is about to _exit;
  // waiting for it leaves no zombie.
  if (n > 0) {
    waitpid(pid, nullptr, 0);
    *error = "cannot start " + path + ": " + std::strerror(exec_errno);
    if (out != nullptr) std::fclose(out);
    if (err != nullptr) std::fclose(err);
    return std::nullopt;
  }
  return ChildProcess(pid, out, err);
}

// The source gives up its pid and files, so its destructor neither kills the child nor closes
// files the new object owns.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      status_(other.status_),
      out_(std::exchange(other.out_, nullptr)),
      err_(std::exchange(other.err_, nullptr)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    status_ = other.status_;
    out_ = std::exchange(other.out_, nullptr);
    err_ = std::exchange(other.err_, nullptr);
  }
  return *this;
}

ChildProcess::~ChildProcess() { Release(); }

void ChildProcess::Release() {
  Kill();
  if (out_ != nullptr) std::fclose(out_);
  if (err_ != nullptr) std::fclose(err_);
  out_ = err_ = nullptr;
}

// Polls every 10 ms without blocking; a zero timeout still makes one check.
std::optional<ExitStatus> ChildProcess::WaitForExit(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!status_) {
    int status = 0;
    rusage usage{};
    pid_t r = wait4(pid_, &status, WNOHANG, &usage);
    if (r == pid_) {
      status_ = FromWaitStatus(status, usage);
    } else if (r < 0 && errno != EINTR) {
      return std::nullopt;
    } else if (Clock::now() >= deadline) {
      return std::nullopt;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  return status_;
}

// Asking also reaps a child that has ended, and its status is kept for a later WaitForExit.
bool ChildProcess::Running() { return pid_ > 0 && !WaitForExit(Clock::duration::zero()); }

void ChildProcess::Kill() {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  status_ = FromWaitStatus(status, usage);
}

std::string ChildProcess::ReadAll(std::FILE* file) {
  if (file == nullptr) return {};
  // pread leaves the offset the child writes at alone.
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (;;) {
    ssize_t n = pread(fileno(file), buffer, sizeof buffer, offset);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  return text;
}

std::optional<ExitStatus> RunToCompletion(const std::string& path, const std::vector<std::string>& args,
                                          Clock::duration timeout, std::string* error) {
  LaunchOptions options;
  options.args = args;
  auto child = ChildProcess::Launch(path, options, error);
  if (!child) return std::nullopt;
  // On a timeout the child goes out of scope still running, and its destructor kills and reaps it.
  auto status = child->WaitForExit(timeout);
  if (!status) *error = path + " did not finish in time";
  return status;
}

}  // namespace testing_support
