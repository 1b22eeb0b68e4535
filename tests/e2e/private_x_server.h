#pragma once
// An X server of the test's own, which the test may size as it likes and take away: Xvfb picks a
// free display number itself and writes it to standard output once it accepts connections.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x_session.h"

namespace e2e {

class PrivateXServer {
 public:
  // One screen of the given size and depth; `more` goes on Xvfb's command line (e.g. "-cc", "5" for a
  // DirectColor default visual).
  testing::AssertionResult Start(Size screen = {1280, 1024}, int depth = 24, std::vector<std::string> more = {});
  std::string Display() const { return ":" + std::to_string(number_); }

  // As if the server crashed: no goodbye to its clients.
  void Crash();
  ~PrivateXServer() { Crash(); }

 private:
  std::optional<ChildProcess> server_;
  int number_ = -1;
};

// XSession speaks to $DISPLAY; this points it at another server just while it connects.
std::unique_ptr<XSession> ConnectTo(const std::string& display);

// Points $DISPLAY at another server while it lives: for xdotool, which the input helpers run.
class DisplayOverride {
 public:
  explicit DisplayOverride(const std::string& display);
  ~DisplayOverride();
  DisplayOverride(const DisplayOverride&) = delete;
  DisplayOverride& operator=(const DisplayOverride&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace e2e
