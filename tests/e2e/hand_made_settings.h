#pragma once
// A desktop settings manager of the test's own, over its own X connection: it owns the screen's
// settings selection and announces itself as a real one does, but publishes whatever bytes it is
// given: a list cut short, one far too large, bytes that are no list at all.
#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

class HandMadeSettings {
 public:
  HandMadeSettings() = default;
  HandMadeSettings(const HandMadeSettings&) = delete;
  HandMadeSettings& operator=(const HandMadeSettings&) = delete;
  ~HandMadeSettings();

  // Connects to `display`, publishes `bytes`, then takes the selection and announces it (the MANAGER
  // client message on the root window). False when the display cannot be opened.
  bool Start(const std::string& display, const std::vector<std::uint8_t>& bytes);
  // Replaces what is published; returns once the server has it.
  void Publish(const std::vector<std::uint8_t>& bytes);

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
};

// A whole settings list, least significant byte first, naming one theme.
std::vector<std::uint8_t> ThemeList(const std::string& theme);

}  // namespace e2e
