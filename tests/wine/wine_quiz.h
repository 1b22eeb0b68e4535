#pragma once
// The Windows program under Wine, on the test process's own X server (e2e/own_display.cpp): a Wine
// prefix of the test's own, copied from the build tree's (made once, by the WinePrefixMade test), with
// the registry values a test gives (the desktop's colours, its density) written before Wine starts;
// the program started there and its window found by title. A Wine top-level window's X window is its
// client area; Wine or a window manager draws the frame around it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/e2e/private_x_server.h"
#include "tests/e2e/user_input.h"
#include "tests/e2e/x_session.h"
#include "tests/support/quiz_facts.h"
#include "toolkit/base/colors.h"

class TForm1;

namespace wine_e2e {

using namespace e2e;

// One registry value as Wine's registry files write it: `data` is "\"185 209 234\"" for a string,
// "dword:00000078" for a number; in the current user's file, or the machine's (system.reg).
struct RegistryValue {
  std::string file;  // "user.reg"
  std::string key;   // "Control Panel\\Colors"
  std::string name;
  std::string data;
};

// The registry values that give Wine's desktop the system colours of `table`.
std::vector<RegistryValue> ColorValues(const tk::SystemColorTable& table);
// ... and the density `dpi`.
std::vector<RegistryValue> DensityValues(int dpi);


class WinePrefix {
 public:
  // A copy of the base prefix with `values` written; a fatal failure otherwise.
  static std::unique_ptr<WinePrefix> Copy(const std::vector<RegistryValue>& values);
  ~WinePrefix();
  const std::string& Path() const { return path_; }
  // Runs a program of the build tree's Windows side in this prefix to its end.
  testing::AssertionResult Run(const std::string& exe, const std::vector<std::string>& args) const;

 private:
  std::string path_;
};

// Where the pixels `view` draws its text with lie, widened by `margin`: found by drawing the view
// again with the text in another colour. Text is where Windows' fonts and the headless copy's differ.
std::vector<bool> TextMask(backend::HeadlessWindow& view, int margin = 3);

// Waits until the part of `window` over the headless `view` shows what `view` shows, apart from its
// text (TextMask); only `within` (client coordinates), where part of the window is off the screen.
testing::AssertionResult ShowsTheSameApartFromText(XSession& x, WindowId window, backend::HeadlessWindow& view,
                                                   tk::Rect within = {0, 0, 1 << 16, 1 << 16});

class WineQuizTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The X session the test watches: its own display's, unless the test gave it another.
  XSession& X() { return other_ ? *other_ : x_; }
  // Starts the quiz in a prefix with `values` (the standard colours always, so that the headless copy
  // draws the same) and waits until its window is drawn; a fatal failure otherwise.
  void StartQuiz(std::vector<RegistryValue> values = {});
  // The copy the test's input also goes to, built for `screen`.
  void BuildCopy(const tk::ScreenInfo& screen = {});
  // Focuses the window and sends keys (xdotool's names), or clicks, to it alone; the copy takes the same.
  void Click(int x, int y);
  void Key(const std::string& name, tk::Key key, unsigned modifiers = 0);
  // Expects the program to end with exit code 0 after what the test did.
  void ExpectCleanExit(const char* after);
  // The window's outer frame as Windows has it (the helper beside the program asks GetWindowRect).
  std::optional<tk::Rect> FrameAsWindowsHasIt();

  XSession x_;
  // A display of another size, where a test starts one (the server outlives the session on it).
  std::unique_ptr<PrivateXServer> other_server_;
  std::unique_ptr<XSession> other_;
  std::unique_ptr<WinePrefix> prefix_;
  std::optional<ChildProcess> quiz_;
  WindowId window_ = 0;
  std::unique_ptr<TForm1> copy_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

}  // namespace wine_e2e
