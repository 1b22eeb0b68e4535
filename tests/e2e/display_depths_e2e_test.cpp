// The quiz on the screens schools have: 16 bits (thin clients, remote sessions), 24, 30, and a
// DirectColor visual, each on an X server of the test's own. On each the start state shows what the
// headless copy shows, to the depth's precision, an answer by mouse and one by keyboard show too, and
// the exit button ends the program well. An 8-bit PseudoColor screen is refused in one line.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "private_x_server.h"
#include "quiz_fixture.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"

namespace e2e {
namespace {

struct Screen {
  const char* what;
  int depth;
  std::vector<std::string> more;  // Xvfb's further options
  // Per channel, against the 8-bit headless copy: two steps of the narrowest channel, rounded up (a
  // step is 255 / 31 at 5 bits, 255 / 1023 at 10). Seen at most: 13 at 16 bits, 1 at 30.
  int tolerance;
};

// One launch of the quiz on `server`, played as a pupil would; its standard error must stay empty.
void PlayOn(const PrivateXServer& server, int tolerance) {
  DisplayOverride there(server.Display());  // for xdotool
  XSession x;
  ASSERT_TRUE(x.connected());
  LaunchOptions options;
  options.env["DISPLAY"] = server.Display();
  QuietSanitizers(options);
  std::string error;
  auto quiz = ChildProcess::Launch(QUIZ_BINARY, options, &error);
  ASSERT_TRUE(quiz) << error;
  WindowId window = 0;
  ASSERT_TRUE(x.WaitForWindow(kQuizTitle, &window, &*quiz)) << quiz->CapturedStderr();

  auto copy = testing_support::BuildQuizForm();
  backend::HeadlessWindow view(*copy);
  ASSERT_TRUE(ShowsTheSame(x, window, view, tolerance)) << "the start state";
  // As the screen shows it through the window's colormap, too (DirectColor's is the program's own).
  std::optional<tk::Rgb> shown = x.ShownColor(window, 725, 300);  // between the notebook and the picture
  ASSERT_TRUE(shown);
  EXPECT_TRUE(testing_support::Near(*shown, kBackground, tolerance)) << testing_support::ToHex(*shown);

  tk::TRadioGroup* first = testing_support::Group(*copy, 1);
  tk::Rect row = first->ItemRect(kRightOption[0]).Offset(first->RectInForm().x, first->RectInForm().y);
  ASSERT_TRUE(ClickAt(window, row.x + 40, row.y + row.h / 2));
  view.Click(row.x + 40, row.y + row.h / 2);
  ASSERT_FALSE(first->Visible());
  ASSERT_TRUE(ShowsTheSame(x, window, view, tolerance)) << "after question 1 answered by mouse";

  // Question 2's page by Ctrl+Tab, its first option (the right one) chosen with Enter.
  ASSERT_EQ(kRightOption[1], 0);
  for (auto [keys, key, modifiers] : {std::tuple{"ctrl+Tab", tk::Key::Tab, unsigned{tk::kCtrl}},
                                      std::tuple{"Tab", tk::Key::Tab, 0u}, std::tuple{"Return", tk::Key::Enter, 0u}}) {
    ASSERT_TRUE(PressKeys(window, keys));
    view.Key(key, modifiers);
  }
  ASSERT_FALSE(testing_support::Group(*copy, 2)->Visible());
  ASSERT_TRUE(ShowsTheSame(x, window, view, tolerance)) << "after question 2 answered by keyboard";

  ASSERT_TRUE(ClickAt(window, kExitButtonCentre.x, kExitButtonCentre.y));
  auto status = quiz->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running after a click on the exit button";
  EXPECT_TRUE(status->Succeeded()) << status->Describe();
  EXPECT_EQ(quiz->CapturedStderr(), "");
}

TEST(DisplayDepthTest, EveryTrueAndDirectColorScreenShowsTheQuizAndAnswers) {
  const Screen screens[] = {
      {"16-bit TrueColor", 16, {}, 17},
      {"24-bit TrueColor", 24, {}, 0},
      {"30-bit TrueColor", 30, {}, 1},
      {"24-bit DirectColor", 24, {"-cc", "5"}, 0},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.what);
    PrivateXServer server;
    ASSERT_TRUE(server.Start({1280, 1024}, s.depth, s.more));
    PlayOn(server, s.tolerance);
  }
}

TEST(DisplayDepthTest, EightBitPseudoColorIsRefusedInOneLine) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start({1280, 1024}, 8));
  LaunchOptions options;
  options.env["DISPLAY"] = server.Display();
  QuietSanitizers(options);
  std::string error;
  auto quiz = ChildProcess::Launch(QUIZ_BINARY, options, &error);
  ASSERT_TRUE(quiz) << error;
  auto status = quiz->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running on an 8-bit screen";
  EXPECT_TRUE(status->exited && status->code == 1) << status->Describe();
  std::string message = quiz->CapturedStderr();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(message.find("8-bit PseudoColor visual is not supported"), std::string::npos) << message;
}

}  // namespace
}  // namespace e2e
