// What a reader is told, and in what order, on the quiz's window held in memory, without a bus: the
// policy every protocol module sends from. Each case drives the window as a pupil or a reader would and
// reads the events of one update as short lines ("checked+ <option>", "focus <tab>").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "backend/uia/uia_event_translation.h"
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

// One way of working with the window: the steps before it, the act whose update is read, the chains
// that update must tell in their order, and what it must not tell.
struct Case {
  const char* what;
  std::function<void()> before, act;
  std::function<std::vector<Lines>()> in_order;
  std::function<Lines()> never;
};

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

  std::vector<std::string> Update() {
    std::vector<std::string> told;
    Application application(form_->Accessible());
    for (const Event& e : listener_.telling.Update({application, listener_.focus, [](const Node&) {
                                                      return tk::Point{};
                                                    }}))
      told.push_back(Line(e));
    return told;
  }
  std::string Line(const Event& e) {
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
        Node* child = listener_.telling.Known(e.child);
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
  void AnswerThreeByKey() {
    ToPage(3);
    view_->Key(tk::Key::Tab);
    view_->Key(tk::Key::Space);
    Update();
  }

  std::vector<Case> ToldCases();
  std::vector<Case> RaisedCases();

  Listener listener_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

// `told` holds each chain of `in_order`, each in its order (other events may come between, and the
// chains need not follow each other), and none of `never`.
void ExpectTold(const Lines& told, const std::vector<Lines>& in_order, const Lines& never, const char* what) {
  for (const Lines& chain : in_order) {
    auto at = told.begin();
    for (const std::string& line : chain) {
      auto found = std::find(at, told.end(), line);
      EXPECT_NE(found, told.end()) << what << ": \"" << line << "\" not told, or not in its place";
      if (found != told.end()) at = found + 1;
    }
  }
  for (const std::string& line : never)
    EXPECT_EQ(std::find(told.begin(), told.end(), line), told.end()) << what << ": \"" << line << "\" told";
}

// table: what a reader is told for each way of working.
std::vector<Case> TellingTest::ToldCases() {
  const int right3 = kRightOption[2], wrong4 = (kRightOption[3] + 1) % 2;
  const std::string right3_words = "notice " + Words(testing_support::kRightAnswerWords, 3);
  const std::string wrong3_words = "notice " + Words(testing_support::kWrongAnswerWords, 3);
  return {
      // The option checked reaches the reader while it still has the focus and shows; then its group
      // goes, then the focus is on the tab, whose new words come as a notice and not as its own.
      {"answer by key",
       [this] {
         ToPage(3);
         view_->Key(tk::Key::Tab);
         view_->Key(tk::Key::Down);
       },
       [this] { view_->Key(tk::Key::Space); },
       [=, this] {
         std::string option = Option(3, right3).Name();
         return std::vector<Lines>{{"checked+ " + option, "showing- " + option, "removed " + Question(3),
                                    "unfocus " + option, "focus Вопрос 3", right3_words}};
       },
       [] { return Lines{"description Вопрос 3", "removed an unknown node"}; }},
      {"answer by mouse", [this] { ToPage(4); }, [=, this] { ClickOn(Option(4, wrong4)); },
       [=, this] {
         return std::vector<Lines>{{"checked+ " + Option(4, wrong4).Name(), "removed " + Question(4),
                                    "notice " + Words(testing_support::kWrongAnswerWords, 4)}};
       },
       [] { return Lines{"removed 4"}; }},
      // A reader's action leaves the focus where it was, on the tab: the words are told as the tab's.
      {"answer by action", [this] { ToPage(3); }, [=, this] { Option(3, right3).DoAction(0); },
       [=, this] {
         return std::vector<Lines>{{"checked+ " + Option(3, right3).Name(), "removed " + Question(3), right3_words},
                                   {"description Вопрос 3", right3_words}};
       },
       [] { return Lines{"focus Вопрос 3"}; }},
      {"page switch", [] {}, [this] { view_->Key(tk::Key::Tab, tk::kCtrl); },
       [this] {
         return std::vector<Lines>{{"selected+ Вопрос 2", "selection " + form_->PageControl1->Accessible().Name(),
                                    "unfocus Вопрос 1", "focus Вопрос 2"},
                                   {"selected- Вопрос 1", "unfocus Вопрос 1"}};
       },
       [] { return Lines{}; }},
      // The words held back on the answered tab are its own once the focus has left it, told after
      // the focus moved; coming back, the reader reads them with the tab, and no notice comes again.
      {"leaving an answered page", [this] { AnswerThreeByKey(); }, [this] { view_->Key(tk::Key::Tab, tk::kCtrl); },
       [] { return std::vector<Lines>{{"focus Вопрос 4", "description Вопрос 3"}}; },
       [=] { return Lines{right3_words, wrong3_words}; }},
      {"return to an answered page",
       [this] {
         AnswerThreeByKey();
         view_->Key(tk::Key::Tab, tk::kCtrl);
       },
       [this] { view_->Key(tk::Key::Tab, tk::kCtrl | tk::kShift); },
       [] { return std::vector<Lines>{{"focus Вопрос 3"}}; },
       [=] { return Lines{"description Вопрос 3", right3_words, wrong3_words}; }},
      // Readers drop the focus events of a window in the background: none while it is, and the focus
      // is told again as it comes back.
      {"window deactivated", [] {},
       [this] {
         form_->SetActive(false);
         view_->Key(tk::Key::Tab, tk::kCtrl);
       },
       [] { return std::vector<Lines>{{"deactivate", "selected+ Вопрос 2"}}; },
       [] { return Lines{"focus Вопрос 2", "unfocus Вопрос 1"}; }},
      {"and back", [this] { form_->SetActive(false); }, [this] { form_->SetActive(true); },
       [] { return std::vector<Lines>{{"activate", "focus Вопрос 1"}}; },
       [] { return Lines{}; }},
      // A new connection has been told nothing: the focus is told again, nothing that changed before.
      {"reconnected bus",
       [=, this] {
         ToPage(3);
         Option(3, right3).DoAction(0);
       },
       [this] {
         listener_.telling = a::Telling();
         KnowAllButTheTiles();
       },
       [] { return std::vector<Lines>{{"focus Вопрос 3"}}; },
       [=, this] { return Lines{"removed " + Question(3), "description Вопрос 3", right3_words}; }},
  };
}

TEST_F(TellingTest, EachWayOfWorkingIsToldInTheOrderReadersNeed) {
  for (const Case& c : ToldCases()) {
    SetUp();
    c.before();
    Update();
    c.act();
    std::vector<std::string> told = Update();
    ExpectTold(told, c.in_order(), c.never(), c.what);
    if (HasFailure()) {
      for (const std::string& line : told) ADD_FAILURE() << c.what << " told: " << line;
      return;
    }
    TearDown();
  }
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

// What UI Automation raises for `events`, as short lines ("selected <option>", "removed 5 from <window>").
Lines UiaLines(const std::vector<Event>& events, const a::Telling& telling) {
  namespace u = backend::uia;
  Lines lines;
  for (const Event& e : events)
    for (const u::Raise& r : u::Translate(e)) {
      std::string name = r.node ? r.node->Name() : "?";
      switch (r.kind) {
        case u::Raise::kEvent:
          lines.push_back((r.id == u::kFocusChangedEvent ? "focus " : r.id == u::kElementSelectedEvent ? "selected " : "event ") + name);
          break;
        case u::Raise::kPropertyChanged:
          if (r.id == u::kSelectionItemIsSelectedProperty) lines.push_back((r.value ? "is-selected " : "not-selected ") + name);
          else if (r.id == u::kIsOffscreenProperty) lines.push_back((r.value ? "offscreen " : "onscreen ") + name);
          else if (r.id == u::kHelpTextProperty) lines.push_back("help " + name);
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

// table: what UI Automation raises for each way of working.
std::vector<Case> TellingTest::RaisedCases() {
  const int right3 = kRightOption[2];
  const std::string words = Words(testing_support::kRightAnswerWords, 3);
  return {
      // The option is selected while it shows, its group goes from its page, the focus moves to the
      // tab, and the verdict is one notification.
      {"answer by key",
       [this] {
         ToPage(3);
         view_->Key(tk::Key::Tab);
         view_->Key(tk::Key::Down);
       },
       [this] { view_->Key(tk::Key::Space); },
       [=, this] {
         std::string option = Option(3, right3).Name();
         return std::vector<Lines>{{"is-selected " + option, "selected " + option, "offscreen " + option,
                                    "removed " + Question(3) + " from Вопрос 3", "focus Вопрос 3",
                                    "notification " + words}};
       },
       [] { return Lines{"help Вопрос 3"}; }},
      {"page switch", [] {}, [this] { view_->Key(tk::Key::Tab, tk::kCtrl); },
       [] {
         return std::vector<Lines>{{"is-selected Вопрос 2", "selected Вопрос 2", "focus Вопрос 2"},
                                   {"not-selected Вопрос 1", "focus Вопрос 2"}};
       },
       [] { return Lines{"selected Вопрос 1"}; }},
      // No focus event for a window in the background; it is raised again as the window comes back.
      {"window deactivated", [] {},
       [this] {
         form_->SetActive(false);
         view_->Key(tk::Key::Tab, tk::kCtrl);
       },
       [] { return std::vector<Lines>{{"is-selected Вопрос 2"}}; }, [] { return Lines{"focus Вопрос 2"}; }},
      {"and back", [this] { form_->SetActive(false); }, [this] { form_->SetActive(true); },
       [] { return std::vector<Lines>{{"focus Вопрос 1"}}; }, [] { return Lines{}; }},
      // A tile removed by an answer goes from the window while a client can still ask what it was.
      {"a tile removed", [this] { ToPage(5); }, [this] { Option(5, kRightOption[4]).DoAction(0); },
       [this] { return std::vector<Lines>{{"removed 5 from " + form_->Accessible().Name()}}; }, [] { return Lines{}; }},
  };
}

// What UI Automation raises for the same steps (backend/uia/uia_event_translation.h): the policy's
// events, in its order, as the module's calls.
TEST_F(TellingTest, UiAutomationRaisesWhatThePolicyTellsInItsOrder) {
  auto step = [&](const std::function<void()>& act) {
    act();
    Application application(form_->Accessible());
    return UiaLines(listener_.telling.Update({application, listener_.focus, [](const Node&) { return tk::Point{}; }}),
                    listener_.telling);
  };
  for (const Case& c : RaisedCases()) {
    SetUp();
    step(c.before);
    Lines told = step(c.act);
    ExpectTold(told, c.in_order(), c.never(), c.what);
    if (HasFailure()) {
      for (const std::string& line : told) ADD_FAILURE() << c.what << " raised: " << line;
      return;
    }
    TearDown();
  }
}

}  // namespace
