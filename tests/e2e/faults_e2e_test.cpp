// What a broken desktop or a broken build throws at the program: the display going away under it,
// built-in files that cannot be read, and a fault at each stage of a run. (An exception from an event
// handler is also covered headless in tests/unit/main_window_test.cpp.)
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/headless/headless_desktop.h"
#include "private_x_server.h"
#include "quiz_fixture.h"
#include "user_input.h"
#include "resources/built_in.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/app/application.h"
#include "toolkit/core/exceptions.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// Losing the display must end the program at once; anything near this long means it hangs or spins.
constexpr Clock::duration kPromptly = 5s;

TEST(LostDisplayTest, ProgramSaysSoInOneLineAndEndsPromptlyWithFailure) {
  PrivateXServer server;
  ASSERT_TRUE(server.Start());

  LaunchOptions options;
  options.env["DISPLAY"] = server.Display();
  options.capture_stderr = true;
  std::string error;
  auto quiz = ChildProcess::Launch(QUIZ_BINARY, options, &error);
  ASSERT_TRUE(quiz) << error;
  {
    // The test's own connection is closed before the server goes: Xlib would end the test run too.
    auto x = ConnectTo(server.Display());
    ASSERT_TRUE(x->connected()) << "cannot open the private display " << server.Display();
    WindowId window = 0;
    ASSERT_TRUE(x->WaitForWindow(kQuizTitle, &window, &*quiz));
    ASSERT_TRUE(x->WaitUntilPainted(window));
  }

  server.Crash();
  auto status = quiz->WaitForExit(kPromptly);
  ASSERT_TRUE(status) << "still running " << std::chrono::duration_cast<std::chrono::seconds>(kPromptly).count()
                      << " s after its display went away";
  EXPECT_TRUE(status->exited && status->code != 0) << status->Describe();

  std::string message = quiz->CapturedStderr();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "expected one line, got: \"" << message << "\"";
  EXPECT_NE(message.find("lost the connection to the display"), std::string::npos) << message;
}

// The program's own run, built with a fault thrown at one stage (tests/faults/faulty_quiz.cpp), or
// with a picture damaged inside, found as it is decoded after the first frame: every fault is one
// line on standard error and an exit, never a signal; a handler's fault leaves the quiz running, so
// that the exit button still ends it well. A fault while closing is a failed run.
TEST(InjectedFaultTest, EachStageEndsInOneLineAndItsExitCodeNeverASignal) {
  struct Case {
    const char* stage;
    bool shows;     // whether the window comes up, to be used before the end
    int exit_code;
  };
  const Case cases[] = {
      {"start", false, 1},   {"window", false, 1},  {"paint", false, 1},
      {"handler", true, 0},  {"closing", true, 1},  {"picture", false, 1},
  };
  PrivateXServer server;
  ASSERT_TRUE(server.Start());
  auto copy = testing_support::BuildQuizForm();
  tk::TRadioGroup* group = testing_support::Group(*copy, 1);
  tk::Rect option = group->ItemRect(0).Offset(group->RectInForm().x, group->RectInForm().y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    LaunchOptions options;
    options.args = {c.stage};
    options.env["DISPLAY"] = server.Display();
    QuietSanitizers(options);
    std::string error;
    auto quiz = ChildProcess::Launch(FAULTY_QUIZ_BINARY, options, &error);
    ASSERT_TRUE(quiz) << error;
    if (c.shows) {
      DisplayOverride there(server.Display());  // for xdotool
      auto x = ConnectTo(server.Display());
      WindowId window = 0;
      ASSERT_TRUE(x->WaitForWindow(kQuizTitle, &window, &*quiz));
      ASSERT_TRUE(x->WaitUntilPainted(window));
      if (std::string(c.stage) == "handler") {
        ASSERT_TRUE(ClickAt(window, option.x + 40, option.y + option.h / 2));
        EXPECT_TRUE(WaitUntil([&] { return quiz->CapturedStderr().ends_with('\n'); })) << "the fault was not reported";
      }
      ASSERT_TRUE(ClickAt(window, kExitButtonCentre.x, kExitButtonCentre.y));
    }
    auto status = quiz->WaitForExit(kDeadline);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->exited) << status->Describe();
    EXPECT_EQ(status->code, c.exit_code) << status->Describe();
    std::string message = quiz->CapturedStderr();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << "expected one line, got: \"" << message << "\"";
    EXPECT_NE(message.find(std::string("injected fault at ") + c.stage), std::string::npos) << message;
  }
}

// The program's start-up with damaged built-in files (only a broken build could ship them): the
// application reports one message naming the file, the place and what is wrong, shows no window and
// ends with a failure code. Runs in-process with the application object the program uses, on the
// headless desktop.
TEST(DamagedBuiltInFilesTest, StartUpReportsWhatIsWrongAndEndsWithFailure) {
  testing_support::StartPlatform();
  const tk::ResourceList& good = quiz::BuiltInResources();
  const tk::Bytes picture = good.Find("picture.jpg");
  const tk::Bytes description = good.Find("Unit1.json");
  ASSERT_FALSE(picture.empty());
  ASSERT_FALSE(description.empty());

  struct Case {
    const char* what;
    std::string file;
    tk::Bytes bytes;                    // what the file is replaced with; empty: the file is missing
    std::vector<std::string> message;  // parts the report must contain
  };
  const Case cases[] = {
      {"picture cut short", "picture.jpg", picture.first(picture.size() / 2),
       {"Unit1.json:", "Image1.Picture", "\"picture.jpg\"", "cut short"}},
      {"description cut short", "Unit1.json", description.first(description.size() / 2), {"Unit1.json: malformed"}},
      {"description missing", "Unit1.json", {}, {"Unit1.json: no such built-in window description"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::ResourceList damaged;
    for (const char* name : {"Unit1.json", "picture.jpg", "icon-32.pam"}) {
      if (name != c.file) damaged.Add(name, good.Find(name));
    }
    if (!c.bytes.empty()) damaged.Add(c.file, c.bytes);

    std::vector<std::string> reports;
    auto previous = tk::SetExceptionReporter([&](const std::exception& e) { reports.emplace_back(e.what()); });
    tk::TApplication application;
    auto desktop = std::make_unique<backend::HeadlessDesktop>();
    backend::HeadlessDesktop* shown = desktop.get();
    application.SetDesktop(std::move(desktop));
    application.SetResources(&damaged);
    application.Initialize();
    TForm1* form = nullptr;
    application.CreateForm(form);
    application.Run();
    tk::SetExceptionReporter(previous);

    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(shown->Runs(), 0) << "a window was shown";
    EXPECT_EQ(application.ExitCode(), 1);
    ASSERT_EQ(reports.size(), 1u);
    for (const std::string& part : c.message) EXPECT_NE(reports[0].find(part), std::string::npos) << reports[0];
  }
}

}  // namespace
}  // namespace e2e
