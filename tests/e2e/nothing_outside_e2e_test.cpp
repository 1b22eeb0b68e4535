// The program keeps to itself: while a user plays, it writes no file, changes nothing on disk, starts no
// other program and talks to nothing but its X server and, when the session has them, the session bus
// and the accessibility bus. Watched from outside with strace.
#include <fontconfig/fontconfig.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accessibility_bus.h"
#include "quiz_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// One system call as strace -f prints it: "1234  openat(AT_FDCWD, \"/etc/x\", O_RDONLY) = 3". A call
// interrupted by another thread's output comes as "... <unfinished ...>" with its arguments and a later
// "<... openat resumed>"; the first part is all the checks need.
struct Call {
  std::string line;
  std::string name;
  std::string args;
};

std::optional<Call> ParseCall(const std::string& line) {
  size_t start = line.find_first_not_of("0123456789 ");
  if (start == std::string::npos || line.compare(start, 4, "<...") == 0 || line[start] == '+' || line[start] == '-')
    return std::nullopt;
  size_t open = line.find('(', start);
  if (open == std::string::npos) return std::nullopt;
  return Call{line, line.substr(start, open - start), line.substr(open + 1)};
}

// The quoted strings among the arguments, unescaped as far as paths need (\" and \\).
std::vector<std::string> Strings(const std::string& args) {
  std::vector<std::string> found;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != '"') continue;
    std::string text;
    for (++i; i < args.size() && args[i] != '"'; ++i) {
      if (args[i] == '\\' && i + 1 < args.size()) ++i;
      text += args[i];
    }
    found.push_back(text);
  }
  return found;
}

bool HasFlag(const std::string& args, const std::string& flag) {
  for (size_t at = args.find(flag); at != std::string::npos; at = args.find(flag, at + 1)) {
    char after = at + flag.size() < args.size() ? args[at + flag.size()] : ' ';
    if (after != '_' && !isalnum(static_cast<unsigned char>(after))) return true;
  }
  return false;
}

// Where fontconfig keeps its caches of the installed fonts. When a cache is stale (fonts added without
// fc-cache) fontconfig rebuilds it there, as in every program that uses it; that is the desktop's
// shared cache, not a file of ours, so it is allowed and only mentioned.
std::vector<fs::path> FontCacheDirectories() {
  std::vector<fs::path> dirs;
  FcConfig* config = FcInitLoadConfig();  // the configuration only: no font scan, no cache written
  if (!config) return dirs;
  FcStrList* list = FcConfigGetCacheDirs(config);
  while (FcChar8* dir = FcStrListNext(list)) {
    fs::path normal = fs::path(reinterpret_cast<char*>(dir)).lexically_normal();
    dirs.push_back(normal.has_filename() ? normal : normal.parent_path());
  }
  FcStrListDone(list);
  FcConfigDestroy(config);
  return dirs;
}

// `path` is `dir` or lies beneath it (both normal, `dir` without a trailing separator).
bool Within(const fs::path& path, const fs::path& dir) {
  return std::mismatch(dir.begin(), dir.end(), path.begin(), path.end()).first == dir.end();
}

// `path` lies in one of fontconfig's caches, or (`holds`) is a folder one of them lies in.
bool InFontCache(const std::string& path, const std::vector<fs::path>& font_caches) {
  fs::path p = fs::path(path).lexically_normal();
  for (const fs::path& dir : font_caches)
    if (Within(p, dir)) return true;
  return false;
}
bool HoldsFontCache(const std::string& path, const std::vector<fs::path>& font_caches) {
  fs::path p = fs::path(path).lexically_normal();
  for (const fs::path& dir : font_caches)
    if (Within(dir, p)) return true;
  return false;
}

// The system calls that change the file system through a path.
const std::set<std::string> kChangingCalls = {
    "creat",    "mkdir",   "mkdirat",   "rmdir",    "unlink",     "unlinkat",  "rename",   "renameat",
    "renameat2", "link",   "linkat",    "symlink",  "symlinkat",  "truncate",  "chmod",    "fchmodat",
    "chown",    "lchown",  "fchownat",  "utime",    "utimes",     "utimensat", "futimesat", "mknod",
    "mknodat",  "setxattr", "lsetxattr", "removexattr", "lremovexattr"};

class NothingOutsideTest : public QuizTest {
 protected:
  void TearDown() override {
    QuizTest::TearDown();
    // If the test failed half-way, strace and the program under it must not outlive it.
    if (quiz_ && quiz_->Running() && (quiz_pid_ > 0 || ReadQuizPid())) kill(quiz_pid_, SIGKILL);
    quiz_.reset();
    bus_.reset();
    std::error_code ignored;
    if (!trace_.empty()) fs::remove(trace_, ignored);
  }

  // The program's pid, from the first line strace writes (its execve).
  bool ReadQuizPid() {
    std::ifstream in(trace_);
    std::string first;
    if (!std::getline(in, first)) return false;
    quiz_pid_ = std::atoi(first.c_str());
    return quiz_pid_ > 0;
  }

  // Plays three questions under strace and checks what the program did: files written, sockets
  // talked to (the display's and `buses`), programs started, and whether it loaded `module`.
  void PlayAndWatch(const std::vector<std::string>& buses, bool module_expected);
  // Starts the program under strace, answers three questions from the keyboard and presses the exit
  // button; the trace is in trace_ once it has ended.
  void PlayThreeQuestionsUnderStrace();

  fs::path trace_;
  pid_t quiz_pid_ = 0;
  std::unique_ptr<AccessibilityBus> bus_;
};

// A bus's socket path, from its address ("unix:path=/x/y,guid=..." ).
std::string SocketOf(const std::string& address) {
  std::string path = address.substr(address.find("path=") + 5);
  return path.substr(0, path.find(','));
}

TEST_F(NothingOutsideTest, WhileAUserPlaysTheProgramWritesNoFileAndTalksOnlyToItsXServer) {
  PlayAndWatch({}, false);
}

TEST_F(NothingOutsideTest, WithAnAccessibilityBusItTalksOnlyToTheDisplayAndTheTwoBuses) {
  std::string error;
  bus_ = AccessibilityBus::WithSession(&error);
  ASSERT_TRUE(bus_) << error;
  auto env = bus_->Environment();
  PlayAndWatch({SocketOf(*env["DBUS_SESSION_BUS_ADDRESS"]), SocketOf(bus_->address())}, true);
}

// What the trace says the program did, each call as strace's line.
struct Conduct {
  std::vector<std::string> writes, network, programs, font_cache_writes;
  bool module_loaded = false;
  std::set<std::string> buses_used;
};

// The calls of `trace` that changed files (fontconfig's caches kept apart), talked to anything but
// the display's socket and `buses`, or started a program.
Conduct ReadTrace(const fs::path& trace, const std::string& x_socket, const std::vector<std::string>& buses) {
  const std::vector<fs::path> font_caches = FontCacheDirectories();
  Conduct did;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto call = ParseCall(line);
    if (!call) continue;
    const std::string& name = call->name;
    std::vector<std::string> paths = Strings(call->args);
    if (name == "open" || name == "openat" || name == "openat2") {
      if (!paths.empty() && paths[0].find("logic-quiz-atspi") != std::string::npos) did.module_loaded = true;
      bool for_writing = HasFlag(call->args, "O_WRONLY") || HasFlag(call->args, "O_RDWR") ||
                         HasFlag(call->args, "O_CREAT") || HasFlag(call->args, "O_TRUNC");
      if (!for_writing) continue;
      (!paths.empty() && InFontCache(paths[0], font_caches) ? did.font_cache_writes : did.writes).push_back(line);
    } else if (kChangingCalls.contains(name)) {
      bool cache = !paths.empty() && std::all_of(paths.begin(), paths.end(), [&](const std::string& p) {
        return InFontCache(p, font_caches) || ((name == "mkdir" || name == "chmod") && HoldsFontCache(p, font_caches));
      });
      (cache ? did.font_cache_writes : did.writes).push_back(line);
    } else if (name == "socket") {
      if (!call->args.starts_with("AF_UNIX,")) did.network.push_back(line);
    } else if (name == "connect") {
      bool unix_socket = call->args.find("sa_family=AF_UNIX") != std::string::npos && paths.size() == 1;
      // The display's (abstract, "@\"...\"", or in the file system), or one of the buses.
      bool allowed = unix_socket && (paths[0] == x_socket || std::find(buses.begin(), buses.end(), paths[0]) != buses.end());
      if (!allowed) did.network.push_back(line);
      if (allowed && paths[0] != x_socket) did.buses_used.insert(paths[0]);
    } else if (name == "bind" || name == "listen" || name == "accept" || name == "accept4") {
      did.network.push_back(line);
    } else if (name == "execve" || name == "execveat") {
      did.programs.push_back(line);
    }
  }
  return did;
}

void NothingOutsideTest::PlayThreeQuestionsUnderStrace() {
  trace_ = fs::temp_directory_path() / ("quiz-strace-" + std::to_string(getpid()) + ".txt");
  LaunchOptions options;
  if (bus_)
    options.env = bus_->Environment();
  else
    options.env["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;  // a session of the caller's would be one
  options.args = {"-f", "-e", "trace=file,network,desc", "-o", trace_.string(), QUIZ_BINARY};
  // LeakSanitizer cannot work under a tracer; the other end-to-end tests check for leaks.
  const char* asan = getenv("ASAN_OPTIONS");
  options.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
  std::string error;
  quiz_ = ChildProcess::Launch("strace", options, &error);
  ASSERT_TRUE(quiz_) << error;
  // The window belongs to strace's child, so it is looked for without an owner.
  ASSERT_TRUE(x_.WaitForWindow(kQuizTitle, &window_));
  ASSERT_TRUE(ReadQuizPid()) << "strace wrote no execve line to " << trace_;
  ASSERT_TRUE(x_.WaitUntilPainted(window_));

  // Three questions answered from the keyboard: next page, into its option group, choose the marked option.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
    ASSERT_TRUE(PressKeys(window_, "Tab"));
    ASSERT_TRUE(PressKeys(window_, "space"));
  }
  ASSERT_TRUE(ClickAt(window_, kExitButtonCentre.x, kExitButtonCentre.y));
  auto status = quiz_->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running after a click on the exit button";
  EXPECT_TRUE(status->Succeeded()) << status->Describe();
}

void NothingOutsideTest::PlayAndWatch(const std::vector<std::string>& buses, bool module_expected) {
  std::string display = x_.display_name();
  ASSERT_TRUE(display.starts_with(":")) << "needs a local display (\":N\"), not \"" << display << "\"";
  const std::string x_socket = "/tmp/.X11-unix/X" + display.substr(1, display.find('.') - 1);
  ASSERT_NO_FATAL_FAILURE(PlayThreeQuestionsUnderStrace());
  Conduct did = ReadTrace(trace_, x_socket, buses);

  auto listed = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += "\n  " + l;
    return text;
  };
  EXPECT_TRUE(did.writes.empty()) << "the program changed files:" << listed(did.writes);
  EXPECT_TRUE(did.network.empty()) << "the program talked to something other than " << x_socket
                                   << (buses.empty() ? "" : " and the buses") << ":" << listed(did.network);
  EXPECT_EQ(did.buses_used, std::set<std::string>(buses.begin(), buses.end())) << "not every bus was used";
  EXPECT_EQ(did.module_loaded, module_expected) << "the accessibility module was " << (did.module_loaded ? "" : "not ")
                                                << "loaded";
  ASSERT_FALSE(did.programs.empty()) << "strace traced nothing (no execve of the program)";
  EXPECT_EQ(did.programs.size(), 1u) << "the program started other programs:" << listed(did.programs);
  if (!did.font_cache_writes.empty())
    std::cout << "note: fontconfig rebuilt a stale font cache (allowed):" << listed(did.font_cache_writes) << "\n";
}

}  // namespace
}  // namespace e2e
