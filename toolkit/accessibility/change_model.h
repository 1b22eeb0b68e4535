#pragma once
// The change model: what a client was last told of a node (a snapshot) is compared with what the node
// says now, and every difference is one event. The toolkit only says that something may have changed
// and where the focus is; which events follow is decided here alone, so a control never has to know
// which of its neighbours its change touches (hiding a group hides its options; renaming a page renames
// a tab). Pure: no bus, no protocol, only nodes; the policy (telling.h) orders what comes out.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/accessibility/accessible.h"

namespace tk::a11y {

struct Snapshot {
  States states = 0;  // the focus is left out: it is told apart, with its own event
  std::string name, description;
  tk::Rect bounds;              // in its window's client area
  tk::Point origin;             // the window's client area on the screen; counts for windows only
  std::vector<std::uint64_t> children;  // by id: a child may be gone by the time it is told
  int selected = -1;            // the selected child of a container with a selection
};

// What the node says now; `origin` is where its window's client area lies on the screen.
Snapshot SnapshotOf(const Node& node, tk::Point origin);

struct Change {
  enum Kind { kName, kDescription, kState, kActivate, kDeactivate, kChildRemoved, kChildAdded, kBounds, kSelection };
  Kind kind;
  State state = kEnabled;  // kState: which one
  bool on = false;                             // kState: set or cleared
  int index = -1;                              // kChild*: the child's index in the list it is told against
  std::uint64_t child = 0;                     // kChild*: its id
  bool operator==(const Change&) const = default;
};

// Every difference between `was` and `now`, in the order a client must hear them: the name and
// description, states, the window's activation, children gone (from the last, each index holding in
// the list before it) then children come (from the first, in the new list), the place, the selection.
std::vector<Change> Diff(const Snapshot& was, const Snapshot& now, Role role);

}  // namespace tk::a11y
