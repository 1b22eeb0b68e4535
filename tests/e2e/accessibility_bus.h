#pragma once
// A private accessibility bus for a test, on the test's own display, as a desktop session has one.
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

class AccessibilityBus {
 public:
  // A session bus, and at-spi2-core's launcher on it with accessibility turned on: the launcher
  // starts the accessibility bus and publishes its address on the root window.
  static std::unique_ptr<AccessibilityBus> WithSession(std::string* error);
  // Only the accessibility bus (at-spi2-core's configuration for it), its address published on the
  // root window by the test; no session bus.
  static std::unique_ptr<AccessibilityBus> Bare(std::string* error);
  // Stops everything it started, takes the address off the root window, removes its folder.
  ~AccessibilityBus();

  // What the program and the client need in their environment (and what they must not inherit).
  std::map<std::string, std::optional<std::string>> Environment() const;
  const std::string& address() const { return address_; }
  // Kills the accessibility bus under whoever is connected.
  void KillBus();

 private:
  AccessibilityBus();
  bool StartDaemon(const std::vector<std::string>& args, const std::string& socket, bool accessibility,
                   std::string* error);

  std::string dir_;
  std::string session_address_;
  std::string address_;
  std::vector<ChildProcess> processes_;  // in the order started; stopped in reverse
  std::optional<ChildProcess> bus_;      // the bare accessibility bus
};

}  // namespace e2e
