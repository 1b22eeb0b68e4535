// The change model on trees held in memory, without a bus: a snapshot of each node is compared with
// the node now, and the events that come out are what a screen reader is told.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/accessibility/change_model.h"

namespace {

using tk::a11y::Change;
using tk::a11y::Diff;
using tk::a11y::Snapshot;
using tk::a11y::SnapshotOf;
namespace a = tk::a11y;

// A node that says whatever the test sets; a hidden child leaves its parent's list, as our controls do.
class FakeNode : public a::Node {
 public:
  explicit FakeNode(a::Role role = a::Role::Panel, std::string name = {})
      : a::Node(++made_), name(std::move(name)), role_(role) {}
  a::Role GetRole() const override { return role_; }
  std::string Name() const override { return name; }
  std::string Description() const override { return description; }
  a::States GetStates() const override {
    a::States s = states;
    if (hidden) s &= ~(a::kVisible | a::kShowing);
    for (const FakeNode* p = parent; p; p = p->parent)
      if (p->hidden) s &= ~a::kShowing;
    return s;
  }
  tk::Rect Bounds() const override { return bounds; }
  a::Node* Parent() const override { return parent; }
  int ChildCount() const override { return static_cast<int>(Shown().size()); }
  a::Node* Child(int i) const override {
    std::vector<FakeNode*> shown = Shown();
    return i >= 0 && i < static_cast<int>(shown.size()) ? shown[i] : nullptr;
  }
  bool HasSelection() const override { return has_selection; }
  int SelectedChild() const override { return selected; }

  void Add(FakeNode& child) {
    child.parent = this;
    children.push_back(&child);
  }

  std::string name, description;
  a::States states = a::kEnabled | a::kVisible | a::kShowing;
  tk::Rect bounds{0, 0, 10, 10};
  bool hidden = false, has_selection = false;
  int selected = -1;
  FakeNode* parent = nullptr;
  std::vector<FakeNode*> children;

 private:
  inline static std::uint64_t made_ = 0;  // ids as the toolkit gives them: each node its own
  a::Role role_;
  std::vector<FakeNode*> Shown() const {
    std::vector<FakeNode*> shown;
    for (FakeNode* c : children)
      if (!c->hidden) shown.push_back(c);
    return shown;
  }
};

Change State(a::State state, bool on) { return {Change::kState, state, on}; }
Change Removed(int index, const a::Node& child) { return {Change::kChildRemoved, a::kEnabled, false, index, child.Id()}; }
Change Added(int index, const a::Node& child) { return {Change::kChildAdded, a::kEnabled, false, index, child.Id()}; }

// A node with three shown children and a hidden fourth, compared after one change.
struct Sample {
  explicit Sample(a::Role role) : node(role) {
    for (FakeNode* k : kids) node.Add(*k);
    k4.hidden = true;
    node.has_selection = role == a::Role::PageTabList;
    node.selected = node.has_selection ? 0 : -1;
  }
  FakeNode node, k1, k2, k3, k4;
  FakeNode* kids[4] = {&k1, &k2, &k3, &k4};
};

TEST(AccessibilityDiff, EachDifferenceOfOneNodeIsOneEventInTheOrderAReaderMustHearThem) {
  struct Case {
    const char* what;
    a::Role role;
    std::function<void(Sample&)> change;
    std::function<std::vector<Change>(Sample&)> expected;
  } cases[] = {
      {"nothing", a::Role::Panel, [](Sample&) {}, [](Sample&) { return std::vector<Change>{}; }},
      {"only the focus: told apart", a::Role::Panel, [](Sample& s) { s.node.states |= a::kFocused; },
       [](Sample&) { return std::vector<Change>{}; }},
      {"renamed and described", a::Role::PageTab,
       [](Sample& s) {
         s.node.name = "Вопрос 3";
         s.node.description = "Ответ дан";
       },
       [](Sample&) { return std::vector<Change>{{Change::kName}, {Change::kDescription}}; }},
      {"checked and no longer showing", a::Role::RadioButton,
       [](Sample& s) { s.node.states = (s.node.states | a::kChecked) & ~a::kShowing; },
       [](Sample&) { return std::vector<Change>{State(a::kShowing, false), State(a::kChecked, true)}; }},
      {"a window comes to the front", a::Role::Frame, [](Sample& s) { s.node.states |= a::kActive; },
       [](Sample&) { return std::vector<Change>{State(a::kActive, true), {Change::kActivate}}; }},
      {"one child gone, one come", a::Role::Panel,
       [](Sample& s) {
         s.k2.hidden = true;
         s.k4.hidden = false;
       },
       [](Sample& s) { return std::vector<Change>{Removed(1, s.k2), Added(2, s.k4)}; }},
      {"all gone: from the last", a::Role::Panel,
       [](Sample& s) {
         for (FakeNode* k : s.kids) k->hidden = true;
       },
       [](Sample& s) { return std::vector<Change>{Removed(2, s.k3), Removed(1, s.k2), Removed(0, s.k1)}; }},
      {"moved within the window", a::Role::Panel, [](Sample& s) { s.node.bounds.x += 5; },
       [](Sample&) { return std::vector<Change>{{Change::kBounds}}; }},
      {"another page chosen", a::Role::PageTabList, [](Sample& s) { s.node.selected = 2; },
       [](Sample&) { return std::vector<Change>{{Change::kSelection}}; }},
  };
  for (const Case& c : cases) {
    Sample sample(c.role);
    Snapshot was = SnapshotOf(sample.node, {100, 50});
    c.change(sample);
    EXPECT_EQ(Diff(was, SnapshotOf(sample.node, {100, 50}), c.role), c.expected(sample)) << c.what;
  }
  // And back to the background.
  Sample window(a::Role::Frame);
  window.node.states |= a::kActive;
  Snapshot was = SnapshotOf(window.node, {});
  window.node.states &= ~a::kActive;
  EXPECT_EQ(Diff(was, SnapshotOf(window.node, {}), a::Role::Frame),
            (std::vector<Change>{State(a::kActive, false), {Change::kDeactivate}}));
}

TEST(AccessibilityDiff, AWindowMovingOnTheScreenIsToldOnlyForTheWindow) {
  FakeNode frame(a::Role::Frame), tile(a::Role::Panel, "3");
  frame.Add(tile);
  Snapshot frame_was = SnapshotOf(frame, {100, 50}), tile_was = SnapshotOf(tile, {100, 50});
  EXPECT_EQ(Diff(frame_was, SnapshotOf(frame, {130, 50}), a::Role::Frame), std::vector<Change>{{Change::kBounds}});
  EXPECT_TRUE(Diff(tile_was, SnapshotOf(tile, {130, 50}), a::Role::Panel).empty());
  // Where the window's client area lies is part of what was told.
  EXPECT_EQ(SnapshotOf(frame, {130, 50}).origin, (tk::Point{130, 50}));
}

// What the bridge does on each flush, on a small question page: snapshots of every node, one change
// to the tree, and what each node's comparison says.
TEST(AccessibilityDiff, HidingAGroupIsToldByTheGroupItsOptionsAndItsPage) {
  FakeNode page(a::Role::PageTab, "Вопрос 2"), group(a::Role::Panel, "Вопрос?"), right(a::Role::RadioButton, "да"),
      wrong(a::Role::RadioButton, "нет");
  page.Add(group);
  group.Add(right);
  group.Add(wrong);
  std::vector<FakeNode*> all = {&page, &group, &right, &wrong};
  std::vector<Snapshot> told;
  for (FakeNode* n : all) told.push_back(SnapshotOf(*n, {}));
  EXPECT_EQ(told[0].children, std::vector<std::uint64_t>{group.Id()});
  EXPECT_EQ(told[0].selected, -1);  // no selection of its own

  // The answer: the right option checked, the group hidden, the page described.
  right.states |= a::kChecked;
  group.hidden = true;
  page.description = "Ответ верный";
  std::vector<std::vector<Change>> expected = {
      {{Change::kDescription}, Removed(0, group)},
      {State(a::kVisible, false), State(a::kShowing, false)},
      {State(a::kShowing, false), State(a::kChecked, true)},
      {State(a::kShowing, false)},
  };
  for (size_t i = 0; i < all.size(); ++i) {
    Snapshot now = SnapshotOf(*all[i], {});
    EXPECT_EQ(Diff(told[i], now, all[i]->GetRole()), expected[i]) << all[i]->Name();
    // Told once: the next comparison finds nothing.
    EXPECT_TRUE(Diff(now, SnapshotOf(*all[i], {}), all[i]->GetRole()).empty()) << all[i]->Name();
  }
}

}  // namespace
