// The main window as assistive technology sees it, without any bus: the tree of nodes the controls
// describe themselves with (roles, names, states, bounds), what their actions do, and what the
// toolkit reports to an observer as the pupil works.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/core/notify.h"

namespace {

using tk::a11y::Node;
using tk::a11y::Role;
namespace s = tk::a11y;
using testing_support::kClientHeight;
using testing_support::kClientWidth;
using testing_support::kExitButton;
using testing_support::kNotebook;
using testing_support::kPictureFrame;
using testing_support::kQuizTitle;

// The protocol's view of a window that is shown (the first tab stop, the notebook, has the focus).
class AccessibilityTest : public testing::Test {
 protected:
  void SetUp() override {
    form_ = testing_support::BuildQuizForm();
    view_ = std::make_unique<backend::HeadlessWindow>(*form_);
  }

  Node& Frame() { return form_->Accessible(); }
  Node& Tabs() { return form_->PageControl1->Accessible(); }
  Node& Tab(int n) { return *Tabs().Child(n - 1); }
  Node& Group(int n) { return testing_support::Group(*form_, n)->Accessible(); }
  Node& Tile(int n) { return testing_support::Tile(*form_, n)->Accessible(); }
  // Option k (from 0) of question n: after the question's own label.
  Node* Option(int n, int k) { return Group(n).Child(k + 1); }
  static std::vector<Node*> Children(Node& node) {
    std::vector<Node*> children;
    for (int i = 0; i < node.ChildCount(); ++i) children.push_back(node.Child(i));
    return children;
  }
  static bool Has(Node& node, s::State state) { return (node.GetStates() & state) != 0; }

  void ExpectTheWindowsChildren();
  void ExpectPage(int n);

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

// The window's children in creation order: picture, author line, twenty tiles, notebook, button.
void AccessibilityTest::ExpectTheWindowsChildren() {
  std::vector<Node*> children = Children(Frame());
  ASSERT_EQ(children.size(), 24u);
  EXPECT_EQ(children[0]->GetRole(), Role::Image);
  EXPECT_EQ(children[0]->Bounds(), kPictureFrame);
  EXPECT_EQ(children[1]->GetRole(), Role::Label);
  EXPECT_EQ(children[1]->Name(), "Автор работы: Тиралова");
  EXPECT_EQ(children[1]->Bounds().x, 8);
  EXPECT_EQ(children[1]->Bounds().y, 24);
  const char* tiles[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "13", "14", "15", "12", "16", "17", "18", "19", "20"};
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(children[2 + i]->GetRole(), Role::Panel) << i;
    EXPECT_EQ(children[2 + i]->Name(), tiles[i]) << i;
  }
  EXPECT_EQ(Tile(12).Bounds(), (tk::Rect{736, 304, 105, 49}));
  EXPECT_EQ(children[22], &Tabs());
  EXPECT_EQ(Tabs().GetRole(), Role::PageTabList);
  EXPECT_EQ(Tabs().Bounds(), kNotebook);
  EXPECT_EQ(children[23]->GetRole(), Role::PushButton);
  EXPECT_EQ(children[23]->Name(), "Выход");
  EXPECT_EQ(children[23]->Bounds(), kExitButton);
}

// Page tab n: its place among the tabs, its question's label and one radio button per option.
void AccessibilityTest::ExpectPage(int n) {
  Node& tab = Tab(n);
  EXPECT_EQ(tab.GetRole(), Role::PageTab);
  EXPECT_EQ(tab.Name(), "Вопрос " + std::to_string(n));
  EXPECT_EQ(tab.Parent(), &Tabs());
  EXPECT_EQ(tab.IndexInParent(), n - 1);
  ASSERT_EQ(tab.ChildCount(), 1) << n;
  Node& group = *tab.Child(0);
  EXPECT_EQ(&group, &Group(n));
  EXPECT_EQ(group.GetRole(), Role::Panel);
  int options = n == 4 || n == 14 || n == 15 ? 2 : 3;
  EXPECT_EQ(group.ChildCount(), 1 + options) << n;
  tk::TRadioGroup& control = *testing_support::Group(*form_, n);
  tk::Rect in_form = control.RectInForm();
  // First the question, a label over the frame's top edge naming the group.
  Node& question = *group.Child(0);
  EXPECT_EQ(question.GetRole(), Role::Label);
  EXPECT_EQ(question.Name(), group.Name());
  EXPECT_EQ(question.Bounds().Intersect(in_form), question.Bounds()) << n;
  EXPECT_LT(question.Bounds().y, in_form.y + 16) << n;
  EXPECT_EQ(question.IndexInParent(), 0);
  for (int i = 0; i < options; ++i) {
    Node& option = *Option(n, i);
    EXPECT_EQ(option.GetRole(), Role::RadioButton);
    EXPECT_EQ(option.Parent(), &group);
    EXPECT_EQ(option.IndexInParent(), i + 1);
    tk::Rect row = control.ItemRect(i);
    EXPECT_EQ(option.Bounds(), row.Offset(in_form.x, in_form.y)) << n << "/" << i;
  }
}

TEST_F(AccessibilityTest, TheTreeMirrorsTheWindowWithItsRolesNamesAndPlaces) {
  EXPECT_EQ(Frame().GetRole(), Role::Frame);
  EXPECT_EQ(Frame().Name(), kQuizTitle);
  EXPECT_EQ(Frame().Bounds(), (tk::Rect{0, 0, kClientWidth, kClientHeight}));

  ASSERT_NO_FATAL_FAILURE(ExpectTheWindowsChildren());

  // Twenty page tabs, each holding its question's group with one radio button per option.
  ASSERT_EQ(Tabs().ChildCount(), 20);
  for (int n = 1; n <= 20; ++n) ASSERT_NO_FATAL_FAILURE(ExpectPage(n));
  EXPECT_EQ(Group(13).Name(), "Результат логического сложения высказывания и его отрицания даёт значение");
  EXPECT_EQ(Option(16, 0)->Name(), "правило  вынесения за скобки общих множителей или слагаемых");
  EXPECT_EQ(Option(1, 2)->Name(), "это форма мышления ");
  // A tab lies in the notebook's tab row.
  tk::Rect tab1 = Tab(1).Bounds();
  EXPECT_EQ(tab1.Intersect(Tabs().Bounds()), tab1);
  EXPECT_LT(tab1.y, Group(1).Bounds().y);
}

TEST_F(AccessibilityTest, AtStartPageOneShowsAndItsTabHasTheFocus) {
  EXPECT_TRUE(Has(Frame(), s::kShowing));
  struct Case {
    const char* what;
    Node* node;
    s::States has, lacks;
  } cases[] = {
      {"tab 1", &Tab(1), s::kSelected | s::kFocused | s::kShowing | s::kSelectable, 0},
      {"tab 2", &Tab(2), s::kShowing | s::kSelectable | s::kFocusable, s::kSelected | s::kFocused},
      {"tab 20", &Tab(20), s::kVisible | s::kSelectable, s::kShowing | s::kSelected},
      {"tab list", &Tabs(), s::kShowing | s::kFocusable, s::kFocused},
      {"group 1", &Group(1), s::kShowing | s::kVisible, s::kFocusable},
      {"group 2", &Group(2), s::kVisible, s::kShowing},
      {"option 1/0", Option(1, 0), s::kShowing | s::kCheckable | s::kFocusable, s::kChecked | s::kFocused},
      {"option 2/0", Option(2, 0), s::kVisible | s::kCheckable, s::kShowing | s::kChecked},
      {"tile 3", &Tile(3), s::kShowing | s::kVisible, s::kFocusable},
      {"button", &*Frame().Child(23), s::kShowing | s::kFocusable | s::kEnabled, s::kFocused | s::kPressed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->GetStates() & c.has, c.has) << c.what;
    EXPECT_EQ(c.node->GetStates() & c.lacks, 0u) << c.what;
  }
  EXPECT_EQ(&form_->ActiveControl()->FocusedAccessible(), &Tab(1));
  EXPECT_EQ(Tabs().SelectedChild(), 0);
}

TEST_F(AccessibilityTest, ActionsAnswerAsClicksDoAndTheTreeFollows) {
  // A tab's action shows its page; the tab list's selection and the tabs' states follow.
  ASSERT_TRUE(Tab(3).DoAction(0));
  EXPECT_EQ(form_->PageControl1->ActivePageIndex(), 2);
  EXPECT_EQ(Tabs().SelectedChild(), 2);
  EXPECT_TRUE(Has(Tab(3), s::kSelected));
  EXPECT_FALSE(Has(Tab(1), s::kSelected));
  EXPECT_TRUE(Has(*Option(3, 1), s::kShowing));
  EXPECT_FALSE(Has(*Option(1, 1), s::kShowing));

  // The right option's action: the group and tile 3 go from the tree and from the screen.
  Node& right = *Option(3, 1);
  EXPECT_EQ(right.Name(), "1- истина, 0 - ложь");
  EXPECT_EQ(right.ActionCount(), 1);
  EXPECT_FALSE(right.DoAction(1));
  ASSERT_TRUE(right.DoAction(0));
  view_->Render();
  EXPECT_FALSE(form_->RadioGroup3->Visible());
  EXPECT_FALSE(form_->Panel3->Visible());
  EXPECT_EQ(Tab(3).ChildCount(), 0);
  EXPECT_EQ(Frame().ChildCount(), 23);
  for (Node* child : Children(Frame())) EXPECT_NE(child, &Tile(3));
  EXPECT_FALSE(Has(Group(3), s::kVisible));
  EXPECT_FALSE(Has(right, s::kShowing));
  EXPECT_TRUE(Has(right, s::kChecked));
  EXPECT_FALSE(Has(Tile(3), s::kShowing));
  // The focus went back to the page's tab; the answered group takes no second answer.
  EXPECT_EQ(&form_->ActiveControl()->FocusedAccessible(), &Tab(3));
  EXPECT_FALSE(Option(3, 0)->DoAction(0));
  EXPECT_EQ(form_->RadioGroup3->ItemIndex(), 1);

  // Page 2 by selection, a wrong answer: the group goes, tile 2 stays.
  ASSERT_TRUE(Tabs().SelectChild(1));
  EXPECT_FALSE(Tabs().SelectChild(20));
  EXPECT_FALSE(Tabs().SelectChild(-1));
  ASSERT_TRUE(Option(2, 2)->DoAction(0));
  EXPECT_FALSE(form_->RadioGroup2->Visible());
  EXPECT_TRUE(Has(Tile(2), s::kShowing));
  EXPECT_EQ(Tile(2).Bounds(), (tk::Rect{872, 88, 169, 41}));

  // Out of range, nothing.
  EXPECT_EQ(Tabs().Child(20), nullptr);
  EXPECT_EQ(Tabs().Child(-1), nullptr);
  EXPECT_EQ(Option(1, 3), nullptr);
  EXPECT_EQ(Group(1).Child(INT_MIN), nullptr);  // a client may send any int
  EXPECT_EQ(Group(1).Child(-1), nullptr);

  // The button's action presses it: the window closes.
  ASSERT_TRUE(Frame().Child(22)->DoAction(0));
  EXPECT_TRUE(form_->Closed());
}

template <class... Numbers>
std::string Words(const char* pattern, Numbers... numbers) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, numbers...);
  return text;
}

// What shows at a point is what a reader finds there: the tiles and the notebook lie above the picture
// and the labels, whatever the order of the frame's children.
TEST_F(AccessibilityTest, TheChildAtAPointIsTheOneOnTop) {
  auto centre = [](Node& node) {
    tk::Rect r = node.Bounds();
    return tk::Point{r.x + r.w / 2, r.y + r.h / 2};
  };
  Node& picture = form_->Image1->Accessible();
  const tk::Point tile3 = centre(Tile(3));
  for (int n : {1, 3, 5, 12, 20}) EXPECT_EQ(Frame().Child(Frame().ChildAt(centre(Tile(n)))), &Tile(n)) << n;
  EXPECT_EQ(Frame().Child(Frame().ChildAt(centre(Tabs()))), &Tabs());
  EXPECT_EQ(Frame().ChildAt({-1, -1}), -1);
  // Tile 3 answered: the picture shows where it lay.
  ASSERT_TRUE(Tab(3).DoAction(0));
  ASSERT_TRUE(Option(3, 1)->DoAction(0));
  EXPECT_EQ(Frame().Child(Frame().ChildAt(tile3)), &picture);
  // Within a group, each option where it lies.
  ASSERT_TRUE(Tab(4).DoAction(0));
  for (int k : {0, 1}) {
    Node* option = Option(4, k);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(Group(4).Child(Group(4).ChildAt(centre(*option))), option) << k;
  }
}

TEST_F(AccessibilityTest, TheRewardIsToldOnTheAnsweredPagesTabAndByThePicture) {
  using testing_support::kPictureWords;
  Node& picture = *Frame().Child(0);
  EXPECT_EQ(picture.GetRole(), Role::Image);
  EXPECT_EQ(picture.Name(), Words(kPictureWords, 0));
  EXPECT_EQ(picture.Description(), "");
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(Tab(n).Description(), "") << n;

  // Question 3 right, then question 2 wrong, then question 20 right, each by its option's action.
  struct Answer {
    int question, option;
    bool right;
  } answers[] = {{3, testing_support::kRightOption[2], true},
                 {2, testing_support::kRightOption[1] + 1, false},
                 {20, testing_support::kRightOption[19], true}};
  int open = 0;
  for (const Answer& a : answers) {
    ASSERT_TRUE(Tab(a.question).DoAction(0));
    ASSERT_TRUE(Option(a.question, a.option)->DoAction(0));
    open += a.right ? 1 : 0;
    const char* words = a.right ? testing_support::kRightAnswerWords : testing_support::kWrongAnswerWords;
    EXPECT_EQ(Tab(a.question).Description(), Words(words, a.question, a.question)) << a.question;
    EXPECT_EQ(picture.Name(), Words(kPictureWords, open)) << a.question;
  }
  // The words stay with the tab, where the focus comes back after the answer and whenever it is reached.
  EXPECT_EQ(&form_->ActiveControl()->FocusedAccessible(), &Tab(20));
  ASSERT_TRUE(Tab(1).DoAction(0));
  EXPECT_EQ(Tab(1).Description(), "");
  EXPECT_EQ(Tab(2).Description(), Words(testing_support::kWrongAnswerWords, 2, 2));
  EXPECT_NE(Tab(2).Description(), Tab(3).Description());
}

TEST_F(AccessibilityTest, OptionsKnowTheirPlaceInTheirSetAndTheQuestionNamesItsGroup) {
  Node& group = Group(4);  // two options
  Node& question = *group.Child(0);
  EXPECT_EQ(question.Relations().size(), 1u);
  EXPECT_EQ(question.Relations()[0].type, s::RelationType::LabelFor);
  EXPECT_EQ(question.Relations()[0].targets, std::vector<Node*>{&group});
  ASSERT_EQ(group.Relations().size(), 1u);
  EXPECT_EQ(group.Relations()[0].type, s::RelationType::LabelledBy);
  EXPECT_EQ(group.Relations()[0].targets, std::vector<Node*>{&question});
  std::vector<Node*> set{Option(4, 0), Option(4, 1)};
  for (int i = 0; i < 2; ++i) {
    Node& option = *set[i];
    EXPECT_EQ(option.GetAttributes(),
              (s::Attributes{{"posinset", std::to_string(i + 1)}, {"setsize", "2"}})) << i;
    ASSERT_EQ(option.Relations().size(), 1u);
    EXPECT_EQ(option.Relations()[0].type, s::RelationType::MemberOf);
    EXPECT_EQ(option.Relations()[0].targets, set);
  }
  // The author line is a label too, with nothing to name.
  Node& author = *Frame().Child(1);
  EXPECT_EQ(author.GetRole(), Role::Label);
  EXPECT_TRUE(author.Relations().empty());
}

// A reader that counts the siblings it sees would count only the tabs the row shows.
TEST_F(AccessibilityTest, EveryTabKnowsItsPlaceAmongAllTwentyShownInTheRowOrNot) {
  std::vector<Node*> all = Children(Tabs());
  ASSERT_EQ(all.size(), 20u);
  ASSERT_FALSE(Has(Tab(20), s::kShowing));  // beyond the shown part of the row
  for (int n : {1, 10, 20}) {
    EXPECT_EQ(Tab(n).GetAttributes(), (s::Attributes{{"posinset", std::to_string(n)}, {"setsize", "20"}})) << n;
    ASSERT_EQ(Tab(n).Relations().size(), 1u) << n;
    EXPECT_EQ(Tab(n).Relations()[0].type, s::RelationType::MemberOf) << n;
    EXPECT_EQ(Tab(n).Relations()[0].targets, all) << n;
  }
}

// What the toolkit tells an observer while the pupil works by keyboard: that something changed, and
// where the focus is; what changed is the listener's to find out.
struct Recorder : tk::a11y::Observer {
  std::vector<std::string> focus;
  int changed = 0, destroyed = 0;
  void Changed() override { ++changed; }
  void FocusChanged(Node* n) override { focus.push_back(n ? n->Name() : std::string("none")); }
  void NodeDestroyed(Node&) override { ++destroyed; }
  // Since the last look.
  bool TookChange() { return std::exchange(changed, 0) > 0; }
};

TEST_F(AccessibilityTest, TheObserverHearsOfEachChangeAndWhereTheFocusGoes) {
  Recorder recorder;
  tk::a11y::SetObserver(&recorder);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> focus;  // told in this order
  } steps[] = {
      {"Ctrl+Tab: page 2", [&] { view_->Key(tk::Key::Tab, tk::kCtrl); }, {"Вопрос 2"}},
      {"Tab: into question 2, on an option", [&] { view_->Key(tk::Key::Tab); },
       {"понятие, высказывание, умозаключение"}},
      // The mark moves: the reader hears the next option, nothing is chosen.
      {"Down", [&] { view_->Key(tk::Key::Down); }, {"понятие, высказывание, доказательство"}},
      {"Up", [&] { view_->Key(tk::Key::Up); }, {"понятие, высказывание, умозаключение"}},
      // Chosen: the answer; the option checked is heard, then the group goes and the focus is back on the tab.
      {"Space", [&] { view_->Key(tk::Key::Space); }, {"понятие, высказывание, умозаключение", "Вопрос 2"}},
      {"a new size", [&] { view_->Resize(900, 400); }, {}},
      {"the window to the front: the focus heard again", [&] { form_->SetActive(true); }, {"Вопрос 2"}},
      {"and to the back", [&] { form_->SetActive(false); }, {}},
      {"a new title", [&] { form_->SetCaption("Тест"); }, {}},
  };
  for (const Step& step : steps) {
    recorder.focus.clear();
    step.act();
    EXPECT_TRUE(recorder.TookChange()) << step.what;
    EXPECT_EQ(recorder.focus, step.focus) << step.what;
  }
  EXPECT_FALSE(form_->RadioGroup2->Visible());

  // Nodes going with their window say so, so that no reference outlives them.
  for (int n = 1; n <= 20; ++n) Option(n, 0);  // options are made when first asked for
  view_.reset();
  form_.reset();
  EXPECT_GE(recorder.destroyed, 20 + 57);  // at least every group and every option
  tk::a11y::SetObserver(nullptr);
}

}  // namespace
