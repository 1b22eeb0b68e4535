// The quiz through a screen reader's eyes: the real program on a private accessibility bus, and a real
// assistive-technology client (libatspi through pyatspi, tests/e2e/atspi_client.py) that reads the
// tree, answers by actions, follows the focus through the keyboard and presses "Выход". A headless
// copy of the window, given the same actions through its own nodes, says what the tree must hold and
// what the screen must show.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <thread>

#include "accessibility_bus.h"
#include "backend/atspi/atspi_protocol.h"
#include "backend/headless/headless_window.h"
#include "quiz_fixture.h"
#include "settings_manager.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/app/application.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using tk::a11y::Node;

// A node of the copy's tree as the client must find it: role, name, states, extents on the screen.
nlohmann::json Describe(Node& node, int origin_x, int origin_y) {
  nlohmann::json j;
  j["role"] = atspi::RoleOf(node.GetRole()).name;
  j["name"] = node.Name();
  j["description"] = node.Description();
  std::vector<std::string> states;
  for (const auto& s : atspi::kStates)
    if ((node.GetStates() & s.state) && s.state != tk::a11y::kActive) states.push_back(s.name);
  j["states"] = states;
  if (node.GetRole() != tk::a11y::Role::Application) {
    tk::Rect r = node.Bounds();
    j["extents"] = {r.x + origin_x, r.y + origin_y, r.w, r.h};
  }
  j["children"] = nlohmann::json::array();
  for (int i = 0; i < node.ChildCount(); ++i) j["children"].push_back(Describe(*node.Child(i), origin_x, origin_y));
  return j;
}

class AccessibilityTest : public QuizTest {
 protected:
  void TearDown() override {
    QuizTest::TearDown();
    quiz_.reset();  // before the bus it is connected to
    bus_.reset();
    std::error_code ignored;
    if (!expected_.empty()) fs::remove(expected_, ignored);
  }

  // The program on the given bus, and its headless copy.
  void Start(std::unique_ptr<AccessibilityBus> bus, const std::string& error) {
    ASSERT_TRUE(bus) << error;
    bus_ = std::move(bus);
    LaunchOptions options;
    options.env = bus_->Environment();
    QuietSanitizers(options);
    ASSERT_NO_FATAL_FAILURE(StartQuiz(options));
    copy_ = testing_support::BuildQuizForm();
    view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
  }

  // Runs the client; true when all its checks passed (it prints what failed).
  testing::AssertionResult Client(const std::vector<std::string>& args) { return RunClient(*bus_, quiz_->pid(), args); }

  // The copy's node called `name` with `role`, searched depth first.
  Node* CopyNode(tk::a11y::Role role, const std::string& name, Node* from = nullptr) {
    Node& node = from ? *from : copy_->Accessible();
    if (node.GetRole() == role && node.Name() == name) return &node;
    for (int i = 0; i < node.ChildCount(); ++i)
      if (Node* found = CopyNode(role, name, node.Child(i))) return found;
    return nullptr;
  }

  void ExpectCleanExit() {
    auto status = quiz_->WaitForExit(kDeadline);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(status->Succeeded()) << status->Describe() << "\n" << quiz_->CapturedStderr();
    EXPECT_EQ(quiz_->CapturedStderr(), "") << "the program said something to the pupil's terminal";
  }

  std::unique_ptr<AccessibilityBus> bus_;
  std::unique_ptr<TForm1> copy_;
  std::unique_ptr<backend::HeadlessWindow> view_;
  fs::path expected_;
};

TEST_F(AccessibilityTest, AScreenReaderReadsThePagesAnswersByActionsFollowsTheKeysAndExits) {
  std::string error;
  ASSERT_NO_FATAL_FAILURE(Start(AccessibilityBus::WithSession(&error), error));

  // The whole tree, against the copy's, at the window's place on the screen.
  auto origin = x_.ScreenPlace(window_);
  ASSERT_TRUE(origin);
  nlohmann::json app = Describe(tk::Application->Accessible(), 0, 0);
  app["children"] = nlohmann::json::array({Describe(copy_->Accessible(), origin->x, origin->y)});
  app["name"] = "logic-quiz";
  expected_ = fs::temp_directory_path() / ("quiz-a11y-tree-" + std::to_string(getpid()) + ".json");
  std::ofstream(expected_) << app.dump(1);
  ASSERT_TRUE(Client({"tree", expected_.string()}));
  ASSERT_TRUE(Client({"sweep"}));

  // Page 3 answered right and page 2 wrong, by actions: the copy does the same through its nodes.
  ASSERT_TRUE(Client({"play"}));
  CopyNode(tk::a11y::Role::PageTab, "Вопрос 3")->DoAction(0);
  CopyNode(tk::a11y::Role::RadioButton, "1- истина, 0 - ложь")->DoAction(0);
  copy_->PageControl1->Accessible().SelectChild(1);
  CopyNode(tk::a11y::Role::RadioButton, "понятие, доказательство, умозаключение")->DoAction(0);
  view_->Render();
  EXPECT_FALSE(copy_->Panel3->Visible());
  EXPECT_TRUE(copy_->Panel2->Visible());
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_)) << "after the answers by actions";
  // With tile 3 gone, the picture shows there; the tiles lie above it everywhere else.
  ASSERT_TRUE(Client({"points"}));

  // Back to page 1 by keys, into its question, down and up its options, Space: the focus told at every step.
  ASSERT_TRUE(Client({"keys", std::to_string(window_)}));
  view_->Key(tk::Key::Tab, tk::kCtrl | tk::kShift);
  view_->Key(tk::Key::Tab);
  view_->Key(tk::Key::Down);
  view_->Key(tk::Key::Up);
  view_->Key(tk::Key::Space);
  EXPECT_FALSE(copy_->Panel1->Visible());
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_)) << "after the keys";
  ASSERT_TRUE(Client({"sweep"})) << "with three questions answered, on page 1";

  // Moved and resized: the extents follow at once.
  ASSERT_TRUE(Xdotool({"windowmove", std::to_string(window_), "60", "40"}));
  ASSERT_TRUE(Xdotool({"windowsize", std::to_string(window_), "1000", "500"}));
  std::optional<Place> moved;
  std::optional<Size> size;
  for (auto deadline = Clock::now() + kDeadline; Clock::now() < deadline;) {
    moved = x_.ScreenPlace(window_);
    size = x_.ClientSize(window_);
    if (moved && moved != origin && size == Size{1000, 500}) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(moved && moved != origin && size == (Size{1000, 500})) << "the window did not move and resize";
  ASSERT_TRUE(Client({"moved", std::to_string(moved->x), std::to_string(moved->y),
                      std::to_string(size->width), std::to_string(size->height)}));

  ASSERT_TRUE(Client({"exit"}));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
}

// A reader listening for keys hears each key before the quiz acts on it: Tab consumed does not move
// the focus; keys not consumed act in the order typed, also when the reader answers slowly. The
// window shows what the same keys, less the consumed one, give the copy.
TEST_F(AccessibilityTest, AReaderListeningForKeysHearsThemFirstAndKeepsThoseItConsumes) {
  std::string error;
  ASSERT_NO_FATAL_FAILURE(Start(AccessibilityBus::WithSession(&error), error));
  ASSERT_TRUE(Client({"consume", std::to_string(window_)}));
  view_->Key(tk::Key::Tab);
  view_->Key(tk::Key::Down);
  view_->Key(tk::Key::Up);
  view_->Key(tk::Key::Tab, tk::kShift);
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_));
  ASSERT_TRUE(Client({"exit"}));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
}

// A reader holds tile 20 while the window is laid out again (a settings manager appears with a larger
// density): the tile it holds tells its new place, and the point at that place's middle is still it.
TEST_F(AccessibilityTest, AReaderHoldingATileStillHearsItWhenTheWindowIsLaidOutAgain) {
  std::string error;
  ASSERT_NO_FATAL_FAILURE(Start(AccessibilityBus::WithSession(&error), error));
  LaunchOptions options;
  options.args = {std::string(QUIZ_SOURCE_DIR) + "/tests/e2e/atspi_client.py", std::to_string(quiz_->pid()), "relaid"};
  options.env = bus_->Environment();
  options.capture_stdout = true;
  auto client = ChildProcess::Launch("/usr/bin/python3", options, &error);
  ASSERT_TRUE(client) << error;
  auto said = [&](const std::string& words) { return client->CapturedStdout().find(words) != std::string::npos; };
  ASSERT_TRUE(WaitUntil([&] { return said("holding tile 20") || !client->Running(); }));
  ASSERT_TRUE(said("holding tile 20")) << client->CapturedStdout();

  SettingsManager manager;
  ASSERT_TRUE(manager.Start(x_, "Xft/DPI " + std::to_string(144 * 1024) + "\n"));
  auto status = client->WaitForExit(std::chrono::seconds(90));
  ASSERT_TRUE(status && status->Succeeded()) << client->CapturedStdout();

  Size screen = x_.ScreenSize();
  ASSERT_TRUE(view_->ScreenChanged({144, {0, 0, screen.width, screen.height}}));
  // Scaled, the radio circles are drawn smooth; the server rounds their edges up to two levels apart.
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_, 2)) << "laid out for 144 dpi";
  auto place = x_.ScreenPlace(window_);
  ASSERT_TRUE(place);
  tk::Rect tile = copy_->Panel20->RectInForm().Offset(place->x, place->y);
  EXPECT_TRUE(said("tile 20 at " + std::to_string(tile.x) + " " + std::to_string(tile.y) + " " +
                   std::to_string(tile.w) + " " + std::to_string(tile.h)))
      << client->CapturedStdout();
  ASSERT_TRUE(Client({"exit"}));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
}

// Readers list and jump by role without walking the tree: the Collection interface answers match rules
// on roles, states and interfaces, with a count, inverted, from and to a node, in the tree's order.
TEST_F(AccessibilityTest, CollectionFindsByRoleAndStatesFromAndToANodeInTheTreesOrder) {
  std::string error;
  ASSERT_NO_FATAL_FAILURE(Start(AccessibilityBus::WithSession(&error), error));
  ASSERT_TRUE(Client({"collection"}));
  ASSERT_TRUE(Client({"exit"}));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
}

TEST_F(AccessibilityTest, NonsenseOnTheBusAndTheBusDyingLeaveTheQuizPlayable) {
  std::string error;
  ASSERT_NO_FATAL_FAILURE(Start(AccessibilityBus::Bare(&error), error));
  ASSERT_TRUE(Client({"nonsense", bus_->address()}));
  // Nothing of that changed the window.
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_));

  bus_->KillBus();
  // Played on by mouse and keyboard: question 1 right by a click, then Ctrl+Tab and question 2 by keys.
  tk::TRadioGroup& group1 = *copy_->RadioGroup1;
  tk::Rect row = group1.ItemRect(0).Offset(group1.RectInForm().x, group1.RectInForm().y);
  ASSERT_TRUE(ClickAt(window_, row.x + 40, row.y + row.h / 2));
  view_->Click(row.x + 40, row.y + row.h / 2);
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_)) << "after a click";
  ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(PressKeys(window_, "space"));
  view_->Key(tk::Key::Tab, tk::kCtrl);
  view_->Key(tk::Key::Tab);
  view_->Key(tk::Key::Space);
  ASSERT_TRUE(ShowsTheSame(x_, window_, *view_)) << "after the keys";
  EXPECT_FALSE(copy_->Panel1->Visible());

  ASSERT_TRUE(ClickAt(window_, kExitButtonCentre.x, kExitButtonCentre.y));
  ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
}

TEST_F(AccessibilityTest, EventsGoOutOnlyWhileSomebodyListensAndTheFocusOnlyWhileTheWindowIsActive) {
  std::string error;
  ASSERT_NO_FATAL_FAILURE(Start(AccessibilityBus::Bare(&error), error));
  ASSERT_TRUE(Client({"quiet", bus_->address(), std::to_string(window_)}));
}

// A bus address that leads nowhere (no socket there, or no address at all): the program carries on
// without accessibility, as if there were no bus, and says nothing.
TEST_F(AccessibilityTest, ARefusingOrGarbledBusAddressIsPassedOverSilently) {
  for (std::string address : {"unix:path=/nonexistent/quiz-a11y-bus", "nonsense:\x01,,=;path"}) {
    SCOPED_TRACE(address);
    SetRootString("AT_SPI_BUS", address);
    LaunchOptions options;
    options.env["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
    QuietSanitizers(options);
    ASSERT_NO_FATAL_FAILURE(StartQuiz(options));
    ASSERT_TRUE(PressKeys(window_, "Tab"));
    ASSERT_TRUE(PressKeys(window_, "space"));
    copy_ = testing_support::BuildQuizForm();
    view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
    view_->Key(tk::Key::Tab);
    view_->Key(tk::Key::Space);
    ASSERT_FALSE(copy_->Panel1->Visible());
    ASSERT_TRUE(ShowsTheSame(x_, window_, *view_));
    ASSERT_TRUE(ClickAt(window_, kExitButtonCentre.x, kExitButtonCentre.y));
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExit());
  }
  SetRootString("AT_SPI_BUS", std::nullopt);
}

}  // namespace
}  // namespace e2e
