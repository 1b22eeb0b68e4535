#pragma once
// The Windows program under Wine beside a headless copy of its window that takes the same input:
// apart from its text the window must show what the copy shows, pixel for pixel. The fonts are the
// same files on both sides, measured by the same FreeType, so every control lies where the copy's
// does; only the glyphs' pixels may differ, and those are left out (TextMask). The prefix's registry
// is written before the program starts: the copy's system colours always, and what a test adds (other
// colours, a density).
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_facts.h"
#include "toolkit/base/colors.h"
#include "wine_quiz.h"

class TForm1;

namespace wine {

// One registry value as Wine's registry files write it: `data` is "\"185 209 234\"" for a string,
// "dword:00000078" for a number; in the current user's file or the machine's (system.reg).
struct RegistryValue {
  std::string file;  // "user.reg"
  std::string key;   // "Control Panel\\Colors"
  std::string name;
  std::string data;
};

// The values that give Wine's desktop the system colours of `table`, or the density `dpi`.
std::vector<RegistryValue> ColorValues(const tk::SystemColorTable& table);
std::vector<RegistryValue> DensityValues(int dpi);
// Writes `values` into the prefix's registry files, before a program starts there.
void WriteRegistry(const WinePrefix& prefix, const std::vector<RegistryValue>& values);

// Where the pixels `view` draws its text with lie, widened by `margin`: found by drawing the view
// again with its text in another colour.
std::vector<bool> TextMask(backend::HeadlessWindow& view, int margin = 3);

// Waits until the part of `window` over the headless `view` shows what `view` shows apart from its
// text; only `within` (client coordinates), where part of the window is off the screen.
testing::AssertionResult ShowsTheSameApartFromText(XSession& x, WindowId window, backend::HeadlessWindow& view,
                                                   tk::Rect within = {0, 0, 1 << 16, 1 << 16});

class CopiedQuizTest : public WineQuizTest {
 protected:
  void TearDown() override;

  // Writes the copy's colours (standard) and `values` into the prefix, starts the program there and
  // builds the copy for `screen`; a fatal failure otherwise.
  void StartWithCopy(std::vector<RegistryValue> values = {}, const tk::ScreenInfo& screen = {});
  testing::AssertionResult Same() { return ShowsTheSameApartFromText(*x_, window_, *view_); }
  // The same click or key (xdotool's name) to the window and to the copy.
  void Click(int x, int y);
  void Key(const std::string& name, tk::Key key, unsigned modifiers = 0);
  // Expects the program to end with exit code 0 after what the test did.
  void ExpectCleanExit(const char* after);
  // The outer frame as Windows has it.
  tk::Rect Frame();

  std::unique_ptr<TForm1> copy_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

}  // namespace wine
