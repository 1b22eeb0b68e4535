/*
 * Copies what a node says into a plain value and turns two such copies into a list of changes.
 * SnapshotOf is the one that queries the live node; Diff compares the copies alone and keeps
 * nothing between calls. The caller must store the newer snapshot as the next baseline, or the
 * same changes come out again.
 */
#include "toolkit/accessibility/change_model.h"

#include <algorithm>

namespace tk::a11y {

Snapshot SnapshotOf(const Node& node, tk::Point origin) {
  Snapshot s;
  s.states = node.GetStates() & ~kFocused;
  s.name = node.Name();
  s.description = node.Description();
  s.bounds = node.Bounds();
  s.origin = origin;
  for (int i = 0, n = node.ChildCount(); i < n; ++i)
    if (const Node* child = node.Child(i)) s.children.push_back(child->Id());
  if (node.HasSelection()) s.selected = node.SelectedChild();
  return s;
}

std::vector<Change> Diff(const Snapshot& was, const Snapshot& now, Role role) {
  std::vector<Change> changes;
  if (now.name != was.name) changes.push_back({Change::kName});
  if (now.description != was.description) changes.push_back({Change::kDescription});

  // XOR keeps the bits that differ: 0110 to 0011 leaves 0101, so bit 0 is told on and bit 2 off.
  States flipped = (was.states ^ now.states) & ~kFocused;
  for (int bit = 0; bit < 32; ++bit) {
    auto state = static_cast<State>(1u << bit);
    if (flipped & state) changes.push_back({Change::kState, state, (now.states & state) != 0});
  }
  if (flipped & kActive)
    changes.push_back({(now.states & kActive) ? Change::kActivate : Change::kDeactivate});

  auto in = [](const std::vector<std::uint64_t>& list, std::uint64_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  // From {5,6,7} to {6,8}: 7 goes at 2, 5 at 0, then 8 comes at 1. Children that only swap places
  // yield nothing.
  for (int i = static_cast<int>(was.children.size()) - 1; i >= 0; --i)
    if (!in(now.children, was.children[i]))
      changes.push_back({Change::kChildRemoved, kEnabled, false, i, was.children[i]});
  for (int i = 0; i < static_cast<int>(now.children.size()); ++i)
    if (!in(was.children, now.children[i]))
      changes.push_back({Change::kChildAdded, kEnabled, false, i, now.children[i]});

  // A window moves on the screen; its controls move with it and are not told.
  bool moved = role == Role::Frame && now.origin != was.origin;
  if (now.bounds != was.bounds || moved) changes.push_back({Change::kBounds});
  if (now.selected != was.selected) changes.push_back({Change::kSelection});
  return changes;
}

}  // namespace tk::a11y
