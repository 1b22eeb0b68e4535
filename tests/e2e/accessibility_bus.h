#pragma once
// A private accessibility bus for a test, on the test's own display, as a desktop session has one.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x_session.h"

namespace e2e {

// A string property of the root window of $DISPLAY, where a desktop publishes its accessibility
// bus (AT_SPI_BUS); nullopt: none. Setting nullopt deletes it.
std::optional<std::string> RootString(const char* name);
void SetRootString(const char* name, const std::optional<std::string>& value);

// What runs on the session bus: nothing, or at-spi2-core's launcher with accessibility off or on.
enum class Launcher { kNone, kOff, kOn };

class AccessibilityBus {
 public:
  // A session bus, and at-spi2-core's launcher on it: the launcher starts the accessibility bus at
  // once and publishes its address on the root window.
  static std::unique_ptr<AccessibilityBus> WithSession(std::string* error, Launcher launcher = Launcher::kOn);
  // Only the accessibility bus (at-spi2-core's configuration for it), its address published on the
  // root window by the test; no session bus. With `started` false, nothing yet: StartBare starts it.
  static std::unique_ptr<AccessibilityBus> Bare(std::string* error, bool started = true);
  // Stops everything it started, takes the address off the root window, removes its folder.
  ~AccessibilityBus();

  // What the program and the client need in their environment (and what they must not inherit).
  std::map<std::string, std::optional<std::string>> Environment() const;
  const std::string& address() const { return address_; }
  // Kills the accessibility bus under whoever is connected, and the registry on it; a launcher ends
  // with its bus and takes its address off the root window.
  void KillBus();
  // The launcher on the session bus, started now; waits until it has published its bus.
  bool StartLauncher(bool enabled, std::string* error);
  // A new bare bus at a new address, published on the root window.
  bool StartBare(std::string* error);
  // A sandbox's way in: xdg-dbus-proxy in front of the accessibility bus with the filtering rules a
  // Flatpak sandbox gets (the registry's Embed, its listener lists and key notices, nothing else
  // called), its address for the program in AT_SPI_BUS_ADDRESS and no session bus.
  bool StartSandbox(std::string* error);
  std::map<std::string, std::optional<std::string>> SandboxEnvironment() const;
  // The proxy's process: whom the bus sees behind the sandboxed program's connection.
  pid_t sandbox_pid() const { return sandbox_ ? sandbox_->pid() : 0; }
  // org.a11y.Status's IsEnabled, set as a desktop's settings do.
  bool SetEnabled(bool enabled);
  // Whether anyone owns org.a11y.Bus on the session bus.
  bool BusHasOwner();
  // Whether the process `pid` has a connection to the session bus, or to the accessibility bus.
  bool OnSession(pid_t pid) { return !session_address_.empty() && Connected(session_address_, pid); }
  bool OnBus(pid_t pid) { return !address_.empty() && Connected(address_, pid); }
  // What a failed case needs to be understood afterwards: the addresses the display and the session
  // give, whether `pid` is on that bus, its sockets' peers and the CPU it has used.
  std::string Describe(pid_t pid);

 private:
  AccessibilityBus();
  bool StartDaemon(const std::vector<std::string>& args, const std::string& socket, bool accessibility,
                   std::string* error);

  std::string dir_;
  std::string session_address_;
  std::string address_;
  static bool Connected(const std::string& address, pid_t pid);
  bool SessionCall(const std::vector<std::string>& args, std::string* output = nullptr);

  std::vector<ChildProcess> processes_;  // in the order started; stopped in reverse
  std::optional<ChildProcess> launcher_;
  std::optional<ChildProcess> bus_;      // the bare accessibility bus
  std::optional<ChildProcess> sandbox_;  // the proxy
  std::string sandbox_address_;
  int bare_buses_ = 0;
};

// Runs the accessibility client (tests/e2e/atspi_client.py) on `bus` against the program `pid` with
// `args` (a phase and what it needs); a failure when any of its checks failed (it prints which).
testing::AssertionResult RunClient(const AccessibilityBus& bus, pid_t pid, const std::vector<std::string>& args);

}  // namespace e2e
