// The quiz follows the session's accessibility bus for the whole run: a bus that is there before it,
// one that comes later (a launcher started, accessibility turned on, an address published), and one
// that dies and is replaced, and the one a sandbox hands over through a filtering proxy. Each case runs the real program with at-spi2-core's launcher or a bare
// bus, and a real client (tests/e2e/atspi_client.py) that must find the quiz on the desktop and show a
// page by its tab's action, on whichever bus is the current one.
#include <thread>

#include "accessibility_bus.h"
#include "quiz_fixture.h"

namespace e2e {
namespace {

// What the session has when the quiz starts.
enum class Before { kNothing, kSession, kLauncherOff, kLauncherOn, kBare, kSandbox };

// What happens then, in order.
enum class Step {
  kOnSession,     // wait until the quiz is on the session bus
  kNotStarted,    // nobody was made to start the accessibility bus, and the quiz is on none
  kLauncherOff,   // at-spi2-core's launcher starts, with accessibility off
  kEnable,        // accessibility turned on (org.a11y.Status IsEnabled)
  kRestart,       // the accessibility bus killed, and a new one started in its place
  kPublishBare,   // a bare accessibility bus started and its address published on the root window
  kReach,         // the client finds the quiz and shows the next page by its tab's action
};

struct LifecycleCase {
  const char* name;  // also the test's name
  Before before;
  std::vector<Step> steps;
};

const LifecycleCase kCases[] = {
    {"BusBeforeTheQuiz", Before::kLauncherOn, {Step::kReach}},
    {"NoBusThenALauncherAndIsEnabledLater",
     Before::kSession,
     {Step::kOnSession, Step::kNotStarted, Step::kLauncherOff, Step::kOnSession, Step::kNotStarted, Step::kEnable,
      Step::kReach}},
    {"IsEnabledOffAtStartTurnedOnLater",
     Before::kLauncherOff,
     {Step::kOnSession, Step::kNotStarted, Step::kEnable, Step::kReach}},
    {"BusKilledAndANewOneStarted",
     Before::kLauncherOn,
     {Step::kReach, Step::kRestart, Step::kReach, Step::kRestart, Step::kReach}},
    {"NoSessionBusAnAddressPublishedLater", Before::kNothing, {Step::kPublishBare, Step::kReach}},
    {"NoSessionBusTheBusKilledAndAnotherPublished",
     Before::kBare,
     {Step::kReach, Step::kRestart, Step::kPublishBare, Step::kReach}},
    // No session bus; the address on the display is the bus's own, the sandbox's is the proxy's.
    {"SandboxedBehindAFilteringProxy", Before::kSandbox, {Step::kReach}},
};

void PrintTo(const LifecycleCase& c, std::ostream* out) { *out << c.name; }

class AccessibilityLifecycleTest : public QuizTest, public testing::WithParamInterface<LifecycleCase> {
 protected:
  void TearDown() override {
    QuizTest::TearDown();
    quiz_.reset();  // before the bus it is connected to
    bus_.reset();
  }

  void Run(const LifecycleCase& c) {
    std::string error;
    switch (c.before) {
      case Before::kNothing:
      case Before::kBare:
      case Before::kSandbox: bus_ = AccessibilityBus::Bare(&error, c.before != Before::kNothing); break;
      case Before::kSession: bus_ = AccessibilityBus::WithSession(&error, Launcher::kNone); break;
      case Before::kLauncherOff: bus_ = AccessibilityBus::WithSession(&error, Launcher::kOff); break;
      case Before::kLauncherOn: bus_ = AccessibilityBus::WithSession(&error, Launcher::kOn); break;
    }
    ASSERT_TRUE(bus_) << error;
    bool sandboxed = c.before == Before::kSandbox;
    if (sandboxed) {
      ASSERT_TRUE(bus_->StartSandbox(&error)) << error;
    }
    LaunchOptions options;
    options.env = sandboxed ? bus_->SandboxEnvironment() : bus_->Environment();
    QuietSanitizers(options);
    ASSERT_NO_FATAL_FAILURE(StartQuiz(options));
    int page = 1;
    bool launched = c.before == Before::kLauncherOff || c.before == Before::kLauncherOn;
    for (Step step : c.steps) {
      switch (step) {
        case Step::kOnSession:
          ASSERT_TRUE(WaitUntil([&] { return bus_->OnSession(quiz_->pid()); })) << "the quiz never joined the session";
          break;
        case Step::kNotStarted:
          EXPECT_FALSE(bus_->OnBus(quiz_->pid())) << "the quiz joined a bus that is off";
          if (!launched) {
            EXPECT_FALSE(bus_->BusHasOwner()) << "someone started the bus";
          }
          break;
        case Step::kLauncherOff:
          ASSERT_TRUE(bus_->StartLauncher(false, &error)) << error;
          launched = true;
          break;
        case Step::kEnable: ASSERT_TRUE(bus_->SetEnabled(true)); break;
        case Step::kRestart:
          bus_->KillBus();
          if (c.before != Before::kBare) {
            ASSERT_TRUE(bus_->StartLauncher(true, &error)) << error;
          }
          break;
        case Step::kPublishBare: ASSERT_TRUE(bus_->StartBare(&error)) << error; break;
        case Step::kReach:
          // Behind the proxy, the bus sees the proxy's process, never the program's own connection.
          ASSERT_TRUE(RunClient(*bus_, sandboxed ? bus_->sandbox_pid() : quiz_->pid(), {"reach", std::to_string(++page)}))
              << bus_->Describe(quiz_->pid());
          if (sandboxed) {
            EXPECT_FALSE(bus_->OnBus(quiz_->pid())) << "the sandboxed quiz went round its proxy";
          }
          break;
      }
    }
    CloseAsTheWindowManagerDoes(x_, window_, *quiz_);
    EXPECT_EQ(quiz_->CapturedStderr(), "") << "the program said something to the pupil's terminal";
  }

  std::unique_ptr<AccessibilityBus> bus_;
};

TEST_P(AccessibilityLifecycleTest, FindsTheBusAndComesBackToTheNext) { Run(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, AccessibilityLifecycleTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
