// What a reader is told, and in what order, on the quiz's window held in memory, without a bus: the
// policy every protocol module sends from. Each case drives the window as a pupil or a reader would and
// reads the events of one update as short lines, AT-SPI's and UI Automation's, from one table of steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "backend/uia/uia_event_translation.h"
#include "backend/uia/uia_notice.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/accessibility/telling.h"
#include "toolkit/core/notify.h"

namespace {

namespace a = tk::a11y;
using a::Event;
using a::Node;
using testing_support::kRightOption;

std::string Words(const char* format, int n) {
  char words[160];
  std::snprintf(words, sizeof words, format, n, n);
  return words;
}

// The application, holding the one window.
struct Application : a::Node {
  explicit Application(Node& window) : Node(0), window(window) {}
  a::Role GetRole() const override { return a::Role::Application; }
  std::string Name() const override { return "quiz"; }
  a::States GetStates() const override { return a::kEnabled; }
  tk::Rect Bounds() const override { return {}; }
  Node* Parent() const override { return nullptr; }
  int ChildCount() const override { return 1; }
  Node* Child(int i) const override { return i == 0 ? &window : nullptr; }
  Node& window;
};

// The toolkit's observer as a protocol module is one: it hands what it hears to a Telling.
struct Listener : a::Observer {
  a::Telling telling;
  Node* focus = nullptr;
  void Changed() override { telling.Changed(); }
  void FocusChanged(Node* focused) override {
    focus = focused;
    telling.FocusMoved();
  }
  void NodeDestroyed(Node& node) override {
    if (focus == &node) focus = nullptr;
    telling.Forget(node);
  }
};

using Lines = std::vector<std::string>;

// An AT-SPI event as a short line ("checked+ <option>", "focus <tab>").
std::string AtSpiLine(const Event& e, const a::Telling& telling) {
  static const std::pair<a::State, const char*> kNames[] = {
      {a::kChecked, "checked"}, {a::kSelected, "selected"}, {a::kShowing, "showing"}, {a::kVisible, "visible"}};
  std::string name = e.node->Name();
  switch (e.kind) {
    case Event::kStateChanged:
      for (auto [state, word] : kNames)
        if (state == e.state) return word + std::string(e.on ? "+ " : "- ") + name;
      return "state " + name;
    case Event::kChildRemoved:
    case Event::kChildAdded: {
      Node* child = telling.Known(e.child);
      return (e.kind == Event::kChildAdded ? "added " : "removed ") + (child ? child->Name() : "an unknown node");
    }
    case Event::kFocusMoved: return "focus " + name;
    case Event::kFocusLeft: return "unfocus " + name;
    case Event::kDescriptionChanged: return "description " + name;
    case Event::kNoticeShown: return "notice " + e.text;
    case Event::kWindowActivated: return "activate";
    case Event::kWindowDeactivated: return "deactivate";
    case Event::kSelectionChanged: return "selection " + name;
    case Event::kNameChanged: return "name " + name;
    case Event::kBoundsChanged: return "bounds " + name;
  }
  return "?";
}

// What UI Automation raises for `events` (backend/uia/uia_event_translation.h), as short lines
// ("selected <option>", "removed 5 from <window>"); the verdict as a system of `way` says it (through
// `notice`, or the focused `focus`).
Lines UiaLines(const std::vector<Event>& events, const a::Telling& telling,
               backend::uia::Saying way = backend::uia::Saying::kNotification, Node* notice = nullptr,
               Node* focus = nullptr) {
  namespace u = backend::uia;
  Lines lines;
  for (const Event& e : events)
    for (const u::Raise& raised : u::Translate(e))
      for (const u::Raise& r : u::Said(raised, way, notice, focus)) {
        std::string name = r.node ? r.node->Name() : "?";
        switch (r.kind) {
          case u::Raise::kEvent:
            lines.push_back((r.id == u::kFocusChangedEvent ? "focus " : r.id == u::kElementSelectedEvent ? "selected "
                             : r.id == u::kLiveRegionChangedEvent ? "live-region " : "event ") + name);
            break;
          case u::Raise::kPropertyChanged:
            if (r.id == u::kSelectionItemIsSelectedProperty) lines.push_back((r.value ? "is-selected " : "not-selected ") + name);
            else if (r.id == u::kIsOffscreenProperty) lines.push_back((r.value ? "offscreen " : "onscreen ") + name);
            else if (r.id == u::kHelpTextProperty) lines.push_back("help " + name);
            else if (r.id == u::kNameProperty && r.node == notice) lines.push_back("notice named " + r.text);
            else lines.push_back("property " + name);
            break;
          case u::Raise::kStructureChanged: {
            Node* child = telling.Known(r.child);
            lines.push_back((r.id == u::kChildRemoved ? "removed " : "added ") + (child ? child->Name() : "?") + " from " + name);
            break;
          }
          case u::Raise::kNotification: lines.push_back("notification " + r.text); break;
        }
      }
  return lines;
}

enum class Protocol { kAtSpi, kUiAutomation };

// What one protocol must hear of a step: each chain told in its order (other lines may come between,
// and the chains need not follow each other), and none of `never`.
struct Heard {
  std::vector<Lines> in_order;
  Lines never;
};

// One way of working with the window, and what each protocol hears of it; a step without a column for
// a protocol is not checked there.
struct Step {
  const char* what;
  std::function<void()> before, act;
  std::optional<Heard> at_spi, uia;
  const std::optional<Heard>& For(Protocol protocol) const { return protocol == Protocol::kAtSpi ? at_spi : uia; }
};

void ExpectHeard(const Lines& told, const Heard& heard, const char* what) {
  for (const Lines& chain : heard.in_order) {
    auto at = told.begin();
    for (const std::string& line : chain) {
      auto found = std::find(at, told.end(), line);
      EXPECT_NE(found, told.end()) << what << ": \"" << line << "\" not told, or not in its place";
      if (found != told.end()) at = found + 1;
    }
  }
  for (const std::string& line : heard.never)
    EXPECT_EQ(std::find(told.begin(), told.end(), line), told.end()) << what << ": \"" << line << "\" told";
}

class TellingTest : public testing::Test {
 protected:
  void SetUp() override {
    view_.reset();
    form_ = testing_support::BuildQuizForm();
    listener_.telling = a::Telling();
    view_ = std::make_unique<backend::HeadlessWindow>(*form_);
    a::SetObserver(&listener_);
    listener_.focus = &Tab(1);  // where the focus is at start
    form_->SetActive(true);
    KnowAllButTheTiles();
    Update();  // the window and the focus, as a reader first hears them
  }
  void TearDown() override { a::SetObserver(nullptr); }

  // A reader that has read the window, but not yet the picture's tiles.
  void KnowAllButTheTiles() {
    Node& frame = form_->Accessible();
    std::function<void(Node&)> walk = [&](Node& node) {
      listener_.telling.Know(node, {});
      for (int i = 0; i < node.ChildCount(); ++i)
        if (Node* child = node.Child(i); child && !(&node == &frame && child->GetRole() == a::Role::Panel)) walk(*child);
    };
    walk(form_->Accessible());
  }

  // The events of one update, as `protocol`'s lines.
  Lines Update(Protocol protocol = Protocol::kAtSpi) {
    Application application(form_->Accessible());
    std::vector<Event> events =
        listener_.telling.Update({application, listener_.focus, [](const Node&) { return tk::Point{}; }});
    if (protocol == Protocol::kUiAutomation) return UiaLines(events, listener_.telling);
    Lines told;
    for (const Event& e : events) told.push_back(AtSpiLine(e, listener_.telling));
    return told;
  }

  // Each step from a new window: what `protocol` hears of its act, after what came of `before`.
  void ExpectEachStepHeard(Protocol protocol) {
    for (const Step& step : Steps()) {
      const std::optional<Heard>& heard = step.For(protocol);
      if (!heard) continue;
      SetUp();
      step.before();
      Update(protocol);
      step.act();
      Lines told = Update(protocol);
      ExpectHeard(told, *heard, step.what);
      if (HasFailure()) {
        for (const std::string& line : told)
          ADD_FAILURE() << step.what << (protocol == Protocol::kAtSpi ? " told: " : " raised: ") << line;
        return;
      }
      TearDown();
    }
  }
  std::vector<Step> Steps();

  Node& Tab(int n) { return testing_support::Page(*form_, n)->Accessible(); }
  Node& Option(int n, int k) { return *testing_support::Group(*form_, n)->Accessible().Child(k + 1); }
  std::string Question(int n) { return testing_support::Group(*form_, n)->Caption(); }
  void ToPage(int n) {
    while (form_->PageControl1->ActivePageIndex() != n - 1) view_->Key(tk::Key::Tab, tk::kCtrl);
  }
  void ClickOn(Node& node) {
    tk::Rect r = node.Bounds();
    view_->Click(r.x + r.w / 2, r.y + r.h / 2);
  }

  Listener listener_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

// table: the ways of working, and what each protocol hears of them.
std::vector<Step> TellingTest::Steps() {
  const int right3 = kRightOption[2], wrong4 = (kRightOption[3] + 1) % 2;
  const std::string option3 = Option(3, right3).Name(), option4 = Option(4, wrong4).Name();
  const std::string right3_words = Words(testing_support::kRightAnswerWords, 3);
  const std::string wrong3_words = Words(testing_support::kWrongAnswerWords, 3);
  auto answer3_by_key = [this] {
    ToPage(3);
    view_->Key(tk::Key::Tab);
    view_->Key(tk::Key::Space);
    Update();
  };
  auto nothing = [] {};
  return {
      // The option checked reaches the reader while it still has the focus and shows; then its group
      // goes, then the focus is on the tab, whose new words come as a notice and not as its own. On
      // UI Automation the verdict is one notification.
      {"answer by key",
       [this] {
         ToPage(3);
         view_->Key(tk::Key::Tab);
         view_->Key(tk::Key::Down);
       },
       [this] { view_->Key(tk::Key::Space); },
       Heard{{{"checked+ " + option3, "showing- " + option3, "removed " + Question(3), "unfocus " + option3,
               "focus Вопрос 3", "notice " + right3_words}},
             {"description Вопрос 3", "removed an unknown node"}},
       Heard{{{"is-selected " + option3, "selected " + option3, "offscreen " + option3,
               "removed " + Question(3) + " from Вопрос 3", "focus Вопрос 3", "notification " + right3_words}},
             {"help Вопрос 3"}}},
      {"answer by mouse", [this] { ToPage(4); }, [this] { ClickOn(Option(4, wrong4)); },
       Heard{{{"checked+ " + option4, "removed " + Question(4),
               "notice " + Words(testing_support::kWrongAnswerWords, 4)}},
             {"removed 4"}},
       std::nullopt},
      // A reader's action leaves the focus where it was, on the tab: the words are told as the tab's.
      {"answer by action", [this] { ToPage(3); }, [this, right3] { Option(3, right3).DoAction(0); },
       Heard{{{"checked+ " + option3, "removed " + Question(3), "notice " + right3_words},
              {"description Вопрос 3", "notice " + right3_words}},
             {"focus Вопрос 3"}},
       std::nullopt},
      {"page switch", nothing, [this] { view_->Key(tk::Key::Tab, tk::kCtrl); },
       Heard{{{"selected+ Вопрос 2", "selection " + form_->PageControl1->Accessible().Name(), "unfocus Вопрос 1",
               "focus Вопрос 2"},
              {"selected- Вопрос 1", "unfocus Вопрос 1"}},
             {}},
       Heard{{{"is-selected Вопрос 2", "selected Вопрос 2", "focus Вопрос 2"},
              {"not-selected Вопрос 1", "focus Вопрос 2"}},
             {"selected Вопрос 1"}}},
      // The words held back on the answered tab are its own once the focus has left it, told after
      // the focus moved; coming back, the reader reads them with the tab, and no notice comes again.
      {"leaving an answered page", answer3_by_key, [this] { view_->Key(tk::Key::Tab, tk::kCtrl); },
       Heard{{{"focus Вопрос 4", "description Вопрос 3"}}, {"notice " + right3_words, "notice " + wrong3_words}},
       std::nullopt},
      {"return to an answered page",
       [this, answer3_by_key] {
         answer3_by_key();
         view_->Key(tk::Key::Tab, tk::kCtrl);
       },
       [this] { view_->Key(tk::Key::Tab, tk::kCtrl | tk::kShift); },
       Heard{{{"focus Вопрос 3"}}, {"description Вопрос 3", "notice " + right3_words, "notice " + wrong3_words}},
       std::nullopt},
      // Readers drop the focus events of a window in the background: none while it is, and the focus
      // is told again as it comes back.
      {"window deactivated", nothing,
       [this] {
         form_->SetActive(false);
         view_->Key(tk::Key::Tab, tk::kCtrl);
       },
       Heard{{{"deactivate", "selected+ Вопрос 2"}}, {"focus Вопрос 2", "unfocus Вопрос 1"}},
       Heard{{{"is-selected Вопрос 2"}}, {"focus Вопрос 2"}}},
      {"and back", [this] { form_->SetActive(false); }, [this] { form_->SetActive(true); },
       Heard{{{"activate", "focus Вопрос 1"}}, {}}, Heard{{{"focus Вопрос 1"}}, {}}},
      // A new connection has been told nothing: the focus is told again, nothing that changed before.
      {"reconnected bus",
       [this, right3] {
         ToPage(3);
         Option(3, right3).DoAction(0);
       },
       [this] {
         listener_.telling = a::Telling();
         KnowAllButTheTiles();
       },
       Heard{{{"focus Вопрос 3"}}, {"removed " + Question(3), "description Вопрос 3", "notice " + right3_words}},
       std::nullopt},
      // A tile removed by an answer goes from the window while a client can still ask what it was (for
      // AT-SPI, the test below).
      {"a tile removed", [this] { ToPage(5); }, [this] { Option(5, kRightOption[4]).DoAction(0); }, std::nullopt,
       Heard{{{"removed 5 from " + form_->Accessible().Name()}}, {}}},
  };
}

TEST_F(TellingTest, EachWayOfWorkingIsToldInTheOrderReadersNeed) { ExpectEachStepHeard(Protocol::kAtSpi); }

// For readers that take focus events first (a Telling that holds the focus): the focus leaving a
// node just checked waits until a reader asks that node something, a key is pressed, or there is other
// news; the rest of the update goes at once. Nothing else is held.
TEST_F(TellingTest, TheFocusLeavingANodeJustCheckedWaitsUntilAReaderHasAskedIt) {
  const int right3 = kRightOption[2];
  const std::string right3_words = "notice " + Words(testing_support::kRightAnswerWords, 3);
  auto answer3_by_key = [&] {
    ToPage(3);
    view_->Key(tk::Key::Tab);
    view_->Key(tk::Key::Down);
    Update();
    view_->Key(tk::Key::Space);
  };
  Application application(form_->Accessible());
  struct Case {
    const char* what;
    std::function<void()> act, release;
    Lines held_in_order, held_never;  // the update after `act`
    Lines then_in_order;              // the update after `release`
  } cases[] = {
      {"asked", answer3_by_key, [&] { listener_.telling.Asked(Option(3, right3)); },
       {"checked+ " + Option(3, right3).Name(), "removed " + Question(3)},
       {"unfocus " + Option(3, right3).Name(), "focus Вопрос 3", right3_words},
       {"unfocus " + Option(3, right3).Name(), "focus Вопрос 3", right3_words}},
      {"asked something else", answer3_by_key,
       [&] {
         listener_.telling.Asked(Option(3, (right3 + 1) % 3));
         EXPECT_FALSE(listener_.telling.HasNews(application)) << "held for a reader's call on another node";
         listener_.telling.Asked(Option(3, right3));
       },
       {}, {"focus Вопрос 3"}, {"focus Вопрос 3", right3_words}},
      {"a key", answer3_by_key, [&] { listener_.telling.KeyPressed(); }, {}, {"focus Вопрос 3"},
       {"focus Вопрос 3", right3_words}},
      // Other news: the focus goes on to the next tab, the words of the answer after it.
      {"other news", answer3_by_key, [&] { view_->Key(tk::Key::Tab, tk::kCtrl); }, {}, {"focus Вопрос 3"},
       {"focus Вопрос 4", "description Вопрос 3", right3_words}},
      {"a page switch is not held", [&] { view_->Key(tk::Key::Tab, tk::kCtrl); }, [] {},
       {"selected- Вопрос 1", "unfocus Вопрос 1", "focus Вопрос 2"}, {}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    listener_.telling = a::Telling(true);
    KnowAllButTheTiles();
    Update();
    c.act();
    Lines held = Update();
    ExpectHeard(held, Heard{{c.held_in_order}, c.held_never}, c.what);
    EXPECT_FALSE(listener_.telling.HasNews(application)) << c.what << ": news with nothing new";
    EXPECT_EQ(Update(), Lines{}) << c.what << ": told again with nothing new";
    c.release();
    if (!c.then_in_order.empty()) {
      EXPECT_TRUE(listener_.telling.HasNews(application)) << c.what;
    }
    Lines then = Update();
    ExpectHeard(then, Heard{{c.then_in_order}, {"checked+ " + Option(3, right3).Name()}}, c.what);
    if (HasFailure()) {
      for (const std::string& line : held) ADD_FAILURE() << c.what << " held: " << line;
      for (const std::string& line : then) ADD_FAILURE() << c.what << " then: " << line;
      return;
    }
    TearDown();
  }
}

// A reader that let a key come first asked nothing while the user paused: it is not held again.
TEST_F(TellingTest, AConnectionWhoseReaderLetAKeyComeFirstIsNotHeldAgain) {
  listener_.telling = a::Telling(true);
  KnowAllButTheTiles();
  Update();
  ToPage(3);
  view_->Key(tk::Key::Tab);
  view_->Key(tk::Key::Down);
  Update();
  view_->Key(tk::Key::Space);
  Lines held = Update();
  EXPECT_EQ(std::find(held.begin(), held.end(), "focus Вопрос 3"), held.end());
  listener_.telling.KeyPressed();
  Update();
  ToPage(4);
  view_->Key(tk::Key::Tab);
  Update();
  view_->Key(tk::Key::Space);
  Lines next = Update();
  EXPECT_NE(std::find(next.begin(), next.end(), "focus Вопрос 4"), next.end());
}

// A tile the reader never looked at is still one it can ask about when told that it went.
TEST_F(TellingTest, ARemovedNodeIsKnownWhenItsRemovalIsTold) {
  ToPage(5);
  Update();
  a::Node& tile = testing_support::Tile(*form_, 5)->Accessible();
  ASSERT_EQ(listener_.telling.Known(tile.Id()), nullptr);
  Option(5, kRightOption[4]).DoAction(0);
  std::vector<std::string> told = Update();
  EXPECT_NE(std::find(told.begin(), told.end(), "removed 5"), told.end());
  EXPECT_EQ(listener_.telling.Known(tile.Id()), &tile);
  EXPECT_FALSE(tile.GetStates() & a::kShowing);
}

// What UI Automation raises for the same steps: the policy's events, in its order, as the module's calls.
TEST_F(TellingTest, UiAutomationRaisesWhatThePolicyTellsInItsOrder) { ExpectEachStepHeard(Protocol::kUiAutomation); }

// The verdict where the system has no notifications: the live region named with the words and raised
// as changed (Windows 8, Wine 8); before that the focused tab's help text, the words once (Windows 7).
TEST_F(TellingTest, TheVerdictIsSaidTheBestWayTheSystemHas) {
  namespace u = backend::uia;
  const std::string words = Words(testing_support::kRightAnswerWords, 3);
  const std::pair<u::Saying, Heard> ways[] = {
      {u::Saying::kNotification, {{{"focus Вопрос 3", "notification " + words}}, {"help Вопрос 3", "live-region " + words}}},
      {u::Saying::kLiveRegion,
       {{{"focus Вопрос 3", "notice named " + words, "live-region " + words}}, {"notification " + words, "help Вопрос 3"}}},
      {u::Saying::kFocusHelpText, {{{"focus Вопрос 3", "help Вопрос 3"}}, {"notification " + words, "live-region " + words}}},
  };
  for (const auto& [way, heard] : ways) {
    SetUp();
    u::Notice notice;
    ToPage(3);
    view_->Key(tk::Key::Tab);
    view_->Key(tk::Key::Down);
    Update();
    view_->Key(tk::Key::Space);
    // The server shows the words in the notice before it raises them.
    notice.Show(form_->Accessible(), words);
    Application application(form_->Accessible());
    Lines told = UiaLines(listener_.telling.Update({application, listener_.focus, [](const Node&) { return tk::Point{}; }}),
                          listener_.telling, way, &notice, listener_.focus);
    const char* what = way == u::Saying::kNotification ? "notifications" : way == u::Saying::kLiveRegion ? "live regions" : "neither";
    ExpectHeard(told, heard, what);
    EXPECT_EQ(std::count(told.begin(), told.end(), "help Вопрос 3"), way == u::Saying::kFocusHelpText) << what;
    TearDown();
  }
  // Nothing of ours focused on Windows 7, no notice: nowhere to say it, and nothing is raised for it.
  Event verdict;
  verdict.kind = Event::kNoticeShown;
  verdict.node = &form_->Accessible();
  verdict.text = words;
  EXPECT_TRUE(u::Said(u::Translate(verdict).at(0), u::Saying::kFocusHelpText, nullptr, nullptr).empty());
  EXPECT_TRUE(u::Said(u::Translate(verdict).at(0), u::Saying::kLiveRegion, nullptr, nullptr).empty());
}

}  // namespace
