#include "accessibility_bus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace e2e {
namespace {

constexpr char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kBusConfig[] = "/usr/share/defaults/at-spi2/accessibility.conf";

template <class F>
bool WaitUntil(F&& condition) {
  for (auto deadline = Clock::now() + kDeadline; Clock::now() < deadline;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// Asks a process we started to end, and waits; killed if it does not.
void Stop(ChildProcess& process) {
  if (!process.Running()) return;
  kill(process.pid(), SIGTERM);
  if (!process.WaitForExit(std::chrono::seconds(5))) process.Kill();
}

// The registry's process on the accessibility bus at `address`, 0 when none answers. The bus starts it
// on first use, so it is ours to stop; it may outlive its bus, and must not outlive the test.
pid_t RegistryPid(const std::string& address) {
  std::string command = "dbus-send --bus='" + address +
                        "' --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                        "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  char line[256];
  long pid = 0;
  while (std::fgets(line, sizeof line, pipe))
    if (const char* at = std::strstr(line, "uint32 ")) pid = std::atol(at + 7);
  pclose(pipe);
  return static_cast<pid_t>(pid);
}

}  // namespace

std::optional<std::string> RootString(const char* name) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> value;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1 << 16, False,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      type != None && data && format == 8)
    value.emplace(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  XCloseDisplay(display);
  return value;
}

void SetRootString(const char* name, const std::optional<std::string>& value) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Atom atom = XInternAtom(display, name, False);
  if (value)
    XChangeProperty(display, DefaultRootWindow(display), atom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value->data()), static_cast<int>(value->size()));
  else
    XDeleteProperty(display, DefaultRootWindow(display), atom);
  XCloseDisplay(display);  // flushes
}

AccessibilityBus::AccessibilityBus() {
  char dir[] = "/tmp/quiz-a11y-XXXXXX";
  if (mkdtemp(dir)) dir_ = dir;
}

AccessibilityBus::~AccessibilityBus() {
  pid_t registry = address_.empty() ? 0 : RegistryPid(address_);
  if (registry > 0) kill(registry, SIGKILL);  // it does not always heed SIGTERM
  if (bus_) Stop(*bus_);
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) Stop(*it);
  SetRootString("AT_SPI_BUS", std::nullopt);
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

bool AccessibilityBus::StartDaemon(const std::vector<std::string>& args, const std::string& socket,
                                   bool accessibility, std::string* error) {
  LaunchOptions options;
  options.args = args;
  options.args.push_back("--address=unix:path=" + socket);
  options.args.push_back("--nofork");
  options.args.push_back("--nopidfile");
  // Captured, so that neither it nor what it starts holds the test's output open after the test.
  options.capture_stdout = true;
  options.capture_stderr = true;
  auto daemon = ChildProcess::Launch("dbus-daemon", options, error);
  if (!daemon) return false;
  if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
    *error = "dbus-daemon made no socket " + socket;
    return false;
  }
  if (accessibility)
    bus_ = std::move(daemon);
  else
    processes_.push_back(std::move(*daemon));
  return true;
}

std::unique_ptr<AccessibilityBus> AccessibilityBus::WithSession(std::string* error) {
  std::unique_ptr<AccessibilityBus> bus(new AccessibilityBus());
  if (bus->dir_.empty()) {
    *error = "no temporary folder";
    return nullptr;
  }
  SetRootString("AT_SPI_BUS", std::nullopt);
  std::string socket = bus->dir_ + "/session";
  if (!bus->StartDaemon({"--session"}, socket, false, error)) return nullptr;
  bus->session_address_ = "unix:path=" + socket;

  LaunchOptions options;
  options.args = {"--launch-immediately", "--a11y=1"};
  options.env = bus->Environment();
  options.capture_stdout = true;
  options.capture_stderr = true;
  auto launcher = ChildProcess::Launch(kLauncher, options, error);
  if (!launcher) return nullptr;
  bus->processes_.push_back(std::move(*launcher));
  if (!WaitUntil([&] {
        auto published = RootString("AT_SPI_BUS");
        return published && !published->empty();
      })) {
    *error = "the launcher published no accessibility bus";
    return nullptr;
  }
  bus->address_ = *RootString("AT_SPI_BUS");
  return bus;
}

std::unique_ptr<AccessibilityBus> AccessibilityBus::Bare(std::string* error) {
  std::unique_ptr<AccessibilityBus> bus(new AccessibilityBus());
  if (bus->dir_.empty()) {
    *error = "no temporary folder";
    return nullptr;
  }
  std::string socket = bus->dir_ + "/a11y";
  if (!bus->StartDaemon({"--config-file=" + std::string(kBusConfig)}, socket, true, error)) return nullptr;
  bus->address_ = "unix:path=" + socket;
  SetRootString("AT_SPI_BUS", bus->address_);
  return bus;
}

std::map<std::string, std::optional<std::string>> AccessibilityBus::Environment() const {
  std::map<std::string, std::optional<std::string>> env;
  env["XDG_RUNTIME_DIR"] = dir_;
  if (session_address_.empty())
    env["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
  else
    env["DBUS_SESSION_BUS_ADDRESS"] = session_address_;
  return env;
}

void AccessibilityBus::KillBus() {
  if (bus_) bus_->Kill();
}

}  // namespace e2e
