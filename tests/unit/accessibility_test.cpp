// The main window as assistive technology sees it, without any bus: the tree of nodes the controls
// describe themselves with (roles, names, states, bounds), what their actions do, and what the
// toolkit reports to an observer as the pupil works.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
  static std::vector<Node*> Children(Node& node) {
    std::vector<Node*> children;
    for (int i = 0; i < node.ChildCount(); ++i) children.push_back(node.Child(i));
    return children;
  }
  static bool Has(Node& node, s::State state) { return (node.GetStates() & state) != 0; }

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<backend::HeadlessWindow> view_;
};

TEST_F(AccessibilityTest, TheTreeMirrorsTheWindowWithItsRolesNamesAndPlaces) {
  EXPECT_EQ(Frame().GetRole(), Role::Frame);
  EXPECT_EQ(Frame().Name(), kQuizTitle);
  EXPECT_EQ(Frame().Bounds(), (tk::Rect{0, 0, kClientWidth, kClientHeight}));

  // The window's children in creation order: picture, author line, twenty tiles, notebook, button.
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

  // Twenty page tabs, each holding its question's group with one radio button per option.
  ASSERT_EQ(Tabs().ChildCount(), 20);
  for (int n = 1; n <= 20; ++n) {
    Node& tab = Tab(n);
    EXPECT_EQ(tab.GetRole(), Role::PageTab);
    EXPECT_EQ(tab.Name(), "Вопрос " + std::to_string(n));
    EXPECT_EQ(tab.Parent(), &Tabs());
    EXPECT_EQ(tab.IndexInParent(), n - 1);
    ASSERT_EQ(tab.ChildCount(), 1) << n;
    Node& group = *tab.Child(0);
    EXPECT_EQ(&group, &Group(n));
    EXPECT_EQ(group.GetRole(), Role::Panel);
    EXPECT_EQ(group.ChildCount(), n == 4 || n == 14 || n == 15 ? 2 : 3) << n;
    tk::TRadioGroup& control = *testing_support::Group(*form_, n);
    tk::Rect in_form = control.RectInForm();
    for (int i = 0; i < group.ChildCount(); ++i) {
      Node& option = *group.Child(i);
      EXPECT_EQ(option.GetRole(), Role::RadioButton);
      EXPECT_EQ(option.Parent(), &group);
      EXPECT_EQ(option.IndexInParent(), i);
      tk::Rect row = control.ItemRect(i);
      EXPECT_EQ(option.Bounds(), row.Offset(in_form.x, in_form.y)) << n << "/" << i;
    }
  }
  EXPECT_EQ(Group(13).Name(), "Результат логического сложения высказывания и его отрицания даёт значение");
  EXPECT_EQ(Group(16).Child(0)->Name(), "правило  вынесения за скобки общих множителей или слагаемых");
  EXPECT_EQ(Group(1).Child(2)->Name(), "это форма мышления ");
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
      {"option 1/0", Group(1).Child(0), s::kShowing | s::kCheckable | s::kFocusable, s::kChecked | s::kFocused},
      {"option 2/0", Group(2).Child(0), s::kVisible | s::kCheckable, s::kShowing | s::kChecked},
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
  EXPECT_TRUE(Has(*Group(3).Child(1), s::kShowing));
  EXPECT_FALSE(Has(*Group(1).Child(1), s::kShowing));

  // The right option's action: the group and tile 3 go from the tree and from the screen.
  Node& right = *Group(3).Child(1);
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
  EXPECT_FALSE(Group(3).Child(0)->DoAction(0));
  EXPECT_EQ(form_->RadioGroup3->ItemIndex(), 1);

  // Page 2 by selection, a wrong answer: the group goes, tile 2 stays.
  ASSERT_TRUE(Tabs().SelectChild(1));
  EXPECT_FALSE(Tabs().SelectChild(20));
  EXPECT_FALSE(Tabs().SelectChild(-1));
  ASSERT_TRUE(Group(2).Child(2)->DoAction(0));
  EXPECT_FALSE(form_->RadioGroup2->Visible());
  EXPECT_TRUE(Has(Tile(2), s::kShowing));
  EXPECT_EQ(Tile(2).Bounds(), (tk::Rect{872, 88, 169, 41}));

  // Out of range, nothing.
  EXPECT_EQ(Tabs().Child(20), nullptr);
  EXPECT_EQ(Tabs().Child(-1), nullptr);
  EXPECT_EQ(Group(1).Child(3), nullptr);

  // The button's action presses it: the window closes.
  ASSERT_TRUE(Frame().Child(22)->DoAction(0));
  EXPECT_TRUE(form_->Closed());
}

// What the toolkit tells an observer while the pupil works by keyboard.
struct Recorder : tk::a11y::Observer {
  std::vector<std::string> log;
  void FocusChanged(Node* n) override { log.push_back("focus " + (n ? n->Name() : std::string("none"))); }
  void SelectionChanged(Node& n) override { log.push_back("selection " + std::to_string(n.SelectedChild())); }
  void StatesChanged(Node& n) override { log.push_back("states " + n.Name()); }
  void ChildrenChanged(Node& n) override { log.push_back("children " + n.Name()); }
  void BoundsChanged(Node& n) override { log.push_back("bounds " + n.Name()); }
  void NameChanged(Node& n) override { log.push_back("name " + n.Name()); }
  void NodeDestroyed(Node&) override { ++destroyed; }
  bool Saw(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  int destroyed = 0;
};

TEST_F(AccessibilityTest, TheObserverHearsFocusSelectionStatesAndChildren) {
  Recorder recorder;
  tk::a11y::SetObserver(&recorder);
  view_->Key(tk::Key::Tab, tk::kCtrl);  // page 2
  EXPECT_TRUE(recorder.Saw("selection 1"));
  EXPECT_TRUE(recorder.Saw("focus Вопрос 2"));
  EXPECT_TRUE(recorder.Saw("states Вопрос 2"));

  recorder.log.clear();
  view_->Key(tk::Key::Tab);  // into question 2: the focus is on an option
  EXPECT_TRUE(recorder.Saw("focus понятие, высказывание, умозаключение")) << testing::PrintToString(recorder.log);

  recorder.log.clear();
  view_->Key(tk::Key::Down);  // the mark moves: the reader hears the next option, nothing is chosen
  EXPECT_EQ(recorder.log, std::vector<std::string>{"focus понятие, высказывание, доказательство"});
  view_->Key(tk::Key::Up);
  EXPECT_TRUE(form_->RadioGroup2->Visible());

  recorder.log.clear();
  view_->Key(tk::Key::Space);  // chosen: the answer, the group goes, the focus back to the tab
  EXPECT_TRUE(recorder.Saw("states " + form_->RadioGroup2->Caption()));
  EXPECT_TRUE(recorder.Saw("children Вопрос 2"));
  EXPECT_TRUE(recorder.Saw("children " + form_->Caption()));  // tile 2 went
  EXPECT_TRUE(recorder.Saw("focus Вопрос 2"));

  recorder.log.clear();
  view_->Resize(900, 400);
  EXPECT_TRUE(recorder.Saw("bounds " + form_->Caption()));

  // Nodes going with their window say so, so that no reference outlives them.
  for (int n = 1; n <= 20; ++n) Group(n).Child(0);  // options are made when first asked for
  view_.reset();
  form_.reset();
  EXPECT_GE(recorder.destroyed, 20 + 57);  // at least every group and every option
  tk::a11y::SetObserver(nullptr);
}

}  // namespace
