#include "user_input.h"

namespace e2e {
namespace {

std::string Joined(const std::vector<std::string>& args) {
  std::string text = "xdotool";
  for (const auto& arg : args) text += " " + arg;
  return text;
}

// xdotool sends keys with XTEST only to the window that has the focus; to any other it would send
// synthetic events, which programs may rightly ignore. So the window is focused first.
std::vector<std::string> Focused(WindowId window, std::vector<std::string> then) {
  std::vector<std::string> args{"windowfocus", "--sync", std::to_string(window)};
  args.insert(args.end(), then.begin(), then.end());
  return args;
}

}  // namespace

testing::AssertionResult Xdotool(const std::vector<std::string>& args) {
  std::string error;
  auto status = RunToCompletion("xdotool", args, kDeadline, &error);
  if (!status) return testing::AssertionFailure() << Joined(args) << ": " << error;
  if (!status->Succeeded()) return testing::AssertionFailure() << Joined(args) << " " << status->Describe();
  return testing::AssertionSuccess();
}

// No --sync on the move: it waits for the pointer to move, which it never does when it is already
// there (15 s lost per click on the same spot twice); the server takes XTEST's move and click in order.
testing::AssertionResult ClickAt(WindowId window, int x, int y) {
  return Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
                  "click", "1"});
}

testing::AssertionResult PressKeys(WindowId window, const std::string& keys) {
  return Xdotool(Focused(window, {"key", "--window", std::to_string(window), keys}));
}

testing::AssertionResult TypeText(WindowId window, const std::string& text) {
  return Xdotool(Focused(window, {"type", "--window", std::to_string(window), text}));
}

}  // namespace e2e
