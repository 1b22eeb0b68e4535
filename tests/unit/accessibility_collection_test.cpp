// The Collection interface's search on a small tree held in memory, without a bus: which nodes a rule
// matches and in which order, from and to a node, and that a rule or a tree of any size costs no more
// than one walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/atspi/atspi_collection.h"

namespace {

using atspi::MatchRule;
using atspi::Members;
using atspi::Search;
namespace a = tk::a11y;

// A node that says what it was made with; the tree owns nothing, the test's pool does, so that a chain
// of any depth goes without recursion.
class TreeNode : public a::Node {
 public:
  // The node links itself into its parent's list by raw pointer, so the parent must be made first,
  // the order of creation is the order of children, and a node must never move once made.
  TreeNode(a::Role role, std::string name, a::States states, TreeNode* parent)
      : a::Node(++made_), name_(std::move(name)), role_(role), states_(states), parent_(parent) {
    if (parent) parent->children_.push_back(this);
  }
  a::Role GetRole() const override { return role_; }
  std::string Name() const override { return name_; }
  a::States GetStates() const override { return states_; }
  a::Attributes GetAttributes() const override { return attributes; }
  tk::Rect Bounds() const override { return {}; }
  a::Node* Parent() const override { return parent_; }
  int ChildCount() const override { return static_cast<int>(children_.size()); }
  a::Node* Child(int i) const override {
    return i >= 0 && i < ChildCount() ? children_[static_cast<size_t>(i)] : nullptr;
  }
  // Public because it is filled in after the node is made, through the reference that Add returns.
  a::Attributes attributes;

 private:
  // Shared by all trees in the process, so ids go on rising from test to test; expectations use
  // names, not ids.
  inline static std::uint64_t made_ = 0;  // ids as the toolkit gives them: each node its own
  std::string name_;
  a::Role role_;
  a::States states_;
  TreeNode* parent_;
  std::vector<TreeNode*> children_;
};

// Owns the nodes of one tree and finds them by name. Links between nodes are plain pointers, so
// nodes are valid only as long as their Tree.
class Tree {
 public:
  // Names should be unique within a tree: a second node of the same name is still added to it, but
  // operator[] then finds only the later one. A node is showing unless the caller says otherwise,
  // whatever its parent's state.
  TreeNode& Add(TreeNode* parent, a::Role role, std::string name, a::States extra = 0, bool showing = true) {
    a::States states = a::kEnabled | a::kVisible | extra;
    if (showing) states |= a::kShowing;
    pool_.push_back(std::make_unique<TreeNode>(role, name, states, parent));
    named_[name] = pool_.back().get();
    return *pool_.back();
  }
  // An unknown name throws std::out_of_range rather than adding an empty entry, as the map's own
  // operator[] would.
  TreeNode& operator[](const std::string& name) { return *named_.at(name); }

 private:
  // Growth of the vector moves the pointers, not the nodes, so references from Add and the parent
  // and child links stay valid. Destruction runs over this flat list, however deep the tree is.
  std::vector<std::unique_ptr<TreeNode>> pool_;
  std::map<std::string, TreeNode*> named_;
};

// Interface 0 for every node, 3 (as the bridge's table has Action) for the buttons.
Members Interfaces(const a::Node& node) {
  Members has;
  has.set(0);
  // Page tabs get no Action here, which is why the "an interface" case expects the four radio
  // buttons and exit but neither tab.
  if (node.GetRole() == a::Role::RadioButton || node.GetRole() == a::Role::PushButton) has.set(3);
  return has;
}

// The protocol's numbers.
constexpr int kPageTab = 37, kPushButton = 43, kRadioButton = 44, kFocusable = 11, kShowing = 25, kChecked = 4;

// The default is "any" because a node has a single role: asking for all of two different roles can
// match nothing.
MatchRule Roles(std::vector<int> roles, int match = atspi::kMatchAny) {
  MatchRule rule;
  for (int r : roles) rule.roles.Add(r);
  rule.roles.match = match;
  return rule;
}

// The default is "all" because a node has many states at once: focusable and showing together
// leave out r2a and r2b, which are only focusable.
MatchRule States(std::vector<int> states, int match = atspi::kMatchAll) {
  MatchRule rule;
  for (int s : states) rule.states.Add(s);
  rule.states.match = match;
  return rule;
}

// Joins the names with single spaces in the order given, so one comparison checks both the matches
// and their order; "" means that nothing matched.
std::string Names(const std::vector<a::Node*>& nodes) {
  std::string out;
  for (a::Node* n : nodes) out += (out.empty() ? "" : " ") + n->Name();
  return out;
}

class CollectionTest : public testing::Test {
 protected:
  // frame: tabs [tab1 [group1 [r1a (checked), r1b]], tab2 [group2 [r2a, r2b] hidden]], tile, exit
  CollectionTest() : frame(tree.Add(nullptr, a::Role::Frame, "frame")) {
    TreeNode* tabs = &tree.Add(&frame, a::Role::PageTabList, "tabs");
    TreeNode* tab1 = &tree.Add(tabs, a::Role::PageTab, "tab1", a::kFocusable | a::kSelected);
    TreeNode* group1 = &tree.Add(tab1, a::Role::Panel, "group1");
    tree.Add(group1, a::Role::RadioButton, "r1a", a::kFocusable | a::kChecked).attributes = {{"posinset", "1"}};
    tree.Add(group1, a::Role::RadioButton, "r1b", a::kFocusable).attributes = {{"posinset", "2"}};
    TreeNode* tab2 = &tree.Add(tabs, a::Role::PageTab, "tab2", a::kFocusable);
    // The fake node does not derive its states from its ancestors, so the hidden group and both
    // its options are each made not showing.
    TreeNode* group2 = &tree.Add(tab2, a::Role::Panel, "group2", 0, false);
    tree.Add(group2, a::Role::RadioButton, "r2a", a::kFocusable, false);
    tree.Add(group2, a::Role::RadioButton, "r2b", a::kFocusable, false);
    tree.Add(&frame, a::Role::Panel, "tile");
    tree.Add(&frame, a::Role::PushButton, "exit", a::kFocusable);
  }

  // Must be declared before frame, whose initializer already adds a node to it.
  Tree tree;
  TreeNode& frame;
};

TEST_F(CollectionTest, RulesMatchInTheTreesOrder) {
  MatchRule invert = Roles({kRadioButton});
  invert.invert = true;
  MatchRule action;
  action.interfaces.Add(3);
  // Only r1a has posinset 1 and no node has setsize, so "all" finds nothing while the copy that
  // asks for "any" finds r1a.
  MatchRule two_attributes;
  two_attributes.attributes.Add("POSINSET", "1");  // compared without regard to case
  two_attributes.attributes.Add("setsize", "2");
  two_attributes.attributes.Seal();
  MatchRule any_attribute = two_attributes;
  any_attribute.attributes.match = atspi::kMatchAny;
  MatchRule beyond = Roles({kPushButton, 1000}, atspi::kMatchNone);  // a role no node has
  MatchRule invalid = States({kFocusable}, atspi::kMatchInvalid);
  MatchRule empty_states = States({}, atspi::kMatchEmpty);
  struct Case {
    const char* what;
    // The temporary rules in the table bind to this reference and live as long as the array,
    // because Case is an aggregate. Given a constructor, Case would hold dangling references.
    const MatchRule& rule;
    std::uint32_t sort;
    // 0 means no limit. The count is applied in tree order before any reversal: with 2, the
    // reversed search for radio buttons gives "r1b r1a", not "r2b r2a".
    int count;
    // False looks at the direct children only. Either way the frame itself is not among the
    // results.
    bool traverse;
    const char* want;
  } cases[] = {
      {"by role", Roles({kRadioButton}), atspi::kSortCanonical, 0, true, "r1a r1b r2a r2b"},
      {"by either role", Roles({kPageTab, kPushButton}), atspi::kSortCanonical, 0, true, "tab1 tab2 exit"},
      {"one node has two roles", Roles({kPageTab, kPushButton}, atspi::kMatchAll), atspi::kSortCanonical, 0, true,
       ""},
      {"by states", States({kFocusable, kShowing}), atspi::kSortCanonical, 0, true, "tab1 r1a r1b tab2 exit"},
      {"checked", States({kChecked}), atspi::kSortCanonical, 0, true, "r1a"},
      {"none of the states", States({kFocusable, kChecked}, atspi::kMatchNone), atspi::kSortCanonical, 0, true,
       "tabs group1 group2 tile"},
      {"a count", Roles({kRadioButton}), atspi::kSortCanonical, 3, true, "r1a r1b r2a"},
      {"backwards", Roles({kRadioButton}), atspi::kSortReverseCanonical, 0, true, "r2b r2a r1b r1a"},
      {"backwards, counted forwards", Roles({kRadioButton}), atspi::kSortReverseCanonical, 2, true, "r1b r1a"},
      {"inverted", invert, atspi::kSortCanonical, 0, true, "tabs tab1 group1 tab2 group2 tile exit"},
      {"children only", MatchRule{}, atspi::kSortCanonical, 0, false, "tabs tile exit"},
      {"an interface", action, atspi::kSortCanonical, 0, true, "r1a r1b r2a r2b exit"},
      {"all attributes", two_attributes, atspi::kSortCanonical, 0, true, ""},
      {"any attribute", any_attribute, atspi::kSortCanonical, 0, true, "r1a"},
      {"none of a role no node has", beyond, atspi::kSortCanonical, 0, true,
       "tabs tab1 group1 r1a r1b tab2 group2 r2a r2b tile"},
      {"a match type of no meaning", invalid, atspi::kSortCanonical, 0, true, ""},
      {"no states asked, none had", empty_states, atspi::kSortCanonical, 0, true, ""},
      {"an order not kept", Roles({kRadioButton}), 2, 0, true, ""},
  };
  for (const Case& c : cases) {
    Search search{c.rule, c.sort, c.count, c.traverse, Interfaces};
    EXPECT_EQ(Names(atspi::MatchesUnder(frame, search)), c.want) << c.what;
  }
}

TEST_F(CollectionTest, FromAndToANode) {
  // A rule with no criteria matches every node, so the results below show the traversal alone.
  MatchRule all;
  Search every{all, atspi::kSortCanonical, 0, true, Interfaces};
  Search every_child{all, atspi::kSortCanonical, 0, false, Interfaces};
  MatchRule radio = Roles({kRadioButton});
  Search radios{radio, atspi::kSortCanonical, 0, true, Interfaces};
  Search nearest{all, atspi::kSortCanonical, 2, true, Interfaces};
  // Takes the same two nodes as nearest, then reverses them: before tab2 both pick r1b and r1a,
  // and this one lists r1a first.
  Search farthest_first{all, atspi::kSortReverseCanonical, 2, true, Interfaces};
  a::Node &tab1 = tree["tab1"], &tab2 = tree["tab2"], &r1b = tree["r1b"], &r1a = tree["r1a"];
  using atspi::kInOrder, atspi::kRestrictChildren, atspi::kRestrictSibling;
  EXPECT_EQ(Names(MatchesFrom(frame, tab1, kRestrictChildren, every)), "group1 r1a r1b");
  // The siblings' restriction still goes into subtrees when traversing: the options under tab1
  // itself count, then those under tab2. Without traversal, as in the next line, only tab2 is
  // left.
  EXPECT_EQ(Names(MatchesFrom(frame, tab1, kRestrictSibling, radios)), "r1a r1b r2a r2b");
  EXPECT_EQ(Names(MatchesFrom(frame, tab1, kRestrictSibling, every_child)), "tab2");
  EXPECT_EQ(Names(MatchesFrom(frame, r1b, kInOrder, every)), "tab2 group2 r2a r2b tile exit");
  EXPECT_EQ(Names(MatchesFrom(frame, frame, kInOrder, radios)), "r1a r1b r2a r2b");
  // MatchesTo lists backwards from the node, nearest first. Ancestors such as tabs are included,
  // as they come earlier in tree order, but not the frame being searched.
  EXPECT_EQ(Names(MatchesTo(frame, tab2, kInOrder, false, every)), "r1b r1a group1 tab1 tabs");
  EXPECT_EQ(Names(MatchesTo(frame, tab2, kInOrder, false, nearest)), "r1b r1a");
  EXPECT_EQ(Names(MatchesTo(frame, tab2, kInOrder, false, farthest_first)), "r1a r1b");
  EXPECT_EQ(Names(MatchesTo(frame, r1b, kRestrictSibling, true, every)), "r1a");
  EXPECT_EQ(Names(MatchesTo(frame, tab2, kRestrictSibling, false, radios)), "r1b r1a");
  EXPECT_EQ(Names(MatchesTo(frame, tab2, kRestrictChildren, true, every_child)), "tab1");
  // A node outside the collection, the collection itself where it has no place, an unknown traversal.
  EXPECT_EQ(Names(MatchesFrom(tab2, r1a, kInOrder, every)), "");
  EXPECT_EQ(Names(MatchesTo(frame, frame, kInOrder, false, every)), "");
  // The frame is the root of the search, so it has no siblings within it.
  EXPECT_EQ(Names(MatchesFrom(frame, frame, kRestrictSibling, every)), "");
  EXPECT_EQ(Names(MatchesFrom(frame, tab1, 3, every)), "");
}

// A chain far deeper than any call stack would hold, searched down and up; and a rule that names roles
// past every number the protocol has still matches by the ones it knows.
TEST(CollectionDepthTest, DeepTreesAndLargeRules) {
  Tree tree;
  TreeNode* last = &tree.Add(nullptr, a::Role::Frame, "root");
  TreeNode& root = *last;
  // Each panel is the only child of the one before, from p0 down to p199999, so the depth equals
  // the number of panels.
  for (int i = 0; i < 200000; ++i) last = &tree.Add(last, a::Role::Panel, "p" + std::to_string(i));
  TreeNode& deepest = tree.Add(last, a::Role::PushButton, "deepest");
  MatchRule button = Roles({kPushButton});
  // Adds 100000 role numbers, 1000 to 100999, that no node has; button 43 must still be found
  // among them.
  for (std::uint64_t r = 1000; r < 101000; ++r) button.roles.Add(r);
  Search search{button, atspi::kSortCanonical, 0, true, Interfaces};
  EXPECT_EQ(Names(atspi::MatchesUnder(root, search)), "deepest");
  MatchRule panel = Roles({39});
  // The count of 1 ends the upward search at the first panel met, the direct parent of deepest;
  // without it the result would name all 200000.
  Search nearest_panel{panel, atspi::kSortCanonical, 1, true, Interfaces};
  EXPECT_EQ(Names(atspi::MatchesTo(root, deepest, atspi::kInOrder, false, nearest_panel)), "p199999");
}

}  // namespace
