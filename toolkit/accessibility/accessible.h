#pragma once
// What a control tells assistive technology about itself: a node with a role, a name, states, a place,
// children and actions. Each control kind describes itself in its own file; a protocol bridge in a
// backend serves the nodes to screen readers and hears from the toolkit, through an Observer, that
// something may have changed.
//
// Everything here is defined in this header, so that a bridge loaded as a module needs no symbol of
// the program: it only calls through these virtual functions.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/base/geometry.h"

namespace tk::a11y {

enum class Role { Application, Frame, Label, PageTabList, PageTab, Panel, RadioButton, PushButton, Image, Filler, Notification };

// States as a set of bits.
enum State : std::uint32_t {
  kEnabled = 1u << 0,     // takes part; our controls are never disabled
  kVisible = 1u << 1,     // not hidden itself (its parents may be)
  kShowing = 1u << 2,     // visible up to its window, and the window is shown
  kFocusable = 1u << 3,
  kFocused = 1u << 4,
  kSelectable = 1u << 5,
  kSelected = 1u << 6,
  kCheckable = 1u << 7,
  kChecked = 1u << 8,
  kPressed = 1u << 9,
  kActive = 1u << 10,     // a window: the one the keyboard goes to
  kResizable = 1u << 11,
};
using States = std::uint32_t;

class Node;

// How a node stands to others: a label names a control (LabelFor, and the control LabelledBy it); an
// option is one of a set (MemberOf, naming every member, itself too).
enum class RelationType { LabelFor, LabelledBy, MemberOf };
struct Relation {
  RelationType type;
  std::vector<Node*> targets;
};
using Attributes = std::vector<std::pair<std::string, std::string>>;

class Node {
 public:
  // `id` is unique among the nodes one bridge serves and never reused while it serves them, so that
  // a stale reference finds nothing rather than another node: the toolkit counts its nodes in its
  // context (NewNodeId).
  explicit Node(std::uint64_t id) : id_(id) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  std::uint64_t Id() const { return id_; }

  virtual Role GetRole() const = 0;
  virtual std::string Name() const = 0;
  // What a reader says after the name and role; empty for nothing more.
  virtual std::string Description() const { return {}; }
  virtual States GetStates() const = 0;
  // Name/value pairs a reader uses, e.g. an option's place in its set ("posinset", "setsize").
  virtual Attributes GetAttributes() const { return {}; }
  virtual std::vector<Relation> Relations() const { return {}; }
  // Where it lies in its window's client area; empty when it has no place of its own.
  virtual Rect Bounds() const = 0;

  virtual Node* Parent() const = 0;
  virtual int ChildCount() const = 0;
  // Null for an index out of range.
  virtual Node* Child(int index) const = 0;
  // Where it lies among its siblings: a higher level above a lower one, and within a level a later
  // sibling above an earlier one.
  virtual int StackLevel() const { return 0; }
  // The child that shows at `p` (window coordinates): the topmost showing child whose place holds it,
  // by its index; -1 for none.
  int ChildAt(Point p) const {
    int found = -1, found_level = 0;
    for (int i = 0, n = ChildCount(); i < n; ++i) {
      Node* child = Child(i);
      if (!child || !(child->GetStates() & kShowing) || !child->Bounds().Contains(p)) continue;
      if (int level = child->StackLevel(); found < 0 || level >= found_level) {
        found = i;
        found_level = level;
      }
    }
    return found;
  }
  virtual int IndexInParent() const {
    if (Node* parent = Parent())
      for (int i = 0, n = parent->ChildCount(); i < n; ++i)
        if (parent->Child(i) == this) return i;
    return -1;
  }

  // Actions by index; DoAction does what a click would and says whether anything was done.
  virtual int ActionCount() const { return 0; }
  virtual std::string ActionName(int /*index*/) const { return {}; }
  virtual bool DoAction(int /*index*/) { return false; }
  virtual bool GrabFocus() { return false; }

  // Containers whose children are chosen one at a time (a notebook's tabs).
  virtual bool HasSelection() const { return false; }
  virtual int SelectedChild() const { return -1; }
  virtual bool SelectChild(int /*index*/) { return false; }

  // What the program calls it (a component's name), for tools that find a control by it; empty for
  // none.
  virtual std::string Identifier() const { return {}; }

 private:
  std::uint64_t id_;
};

// Through this the toolkit reports changes. The listener keeps what it last told of each node and
// compares it with what the nodes say now, so the toolkit says only that something may have changed
// (whatever a reader could hear also changes the screen, so this rides on the way to it), where the
// focus went, and that a node is going.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void Changed() = 0;
  virtual void FocusChanged(Node* focused) = 0;    // null: nothing of ours has the focus
  virtual void NodeDestroyed(Node& node) = 0;
};

}  // namespace tk::a11y
