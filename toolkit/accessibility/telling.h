#pragma once
// What a reader is told, and when: one policy for every accessibility protocol. A Telling holds what
// the readers on one connection were told; given the tree now it returns the events that bring them up
// to date, in the order they must hear them, in words of no protocol (a protocol module only encodes
// and sends them). A new connection starts from a new Telling, so everything is told again there.
//
// The order, for each update: every node's name, description, states and window activation; then
// nodes going out of sight; then children gone and come, places and selections; then the focus; then a
// description that was held back from the node the focus left; then the notices of new words. So an
// option's checked change reaches a reader while that option still has the focus and still shows in its
// group, and a node's removal names a node a reader can still ask about.
//
// Some readers (Orca 48) take the events that came together by their kind, focus events first, and drop
// a checked change on a node that no longer has the focus. For them a Telling made to hold the focus
// keeps the focus move back, with what follows it, when the node the focus leaves was checked or
// unchecked: until a reader asks that node something (it is handling the change), a key is pressed, or
// anything else is news. Nothing is held for ever, and no clock is needed. Readers that let a key come
// first (they asked nothing while the user paused) are not held again on that connection.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/accessibility/accessible.h"
#include "toolkit/accessibility/change_model.h"

namespace tk::a11y {

struct Event {
  enum Kind {
    kNameChanged,         // text: the new name
    kDescriptionChanged,  // text: the new description
    kStateChanged,        // state, on
    kWindowActivated,
    kWindowDeactivated,
    kChildRemoved,        // index in the list before, child
    kChildAdded,          // index in the list now, child
    kBoundsChanged,       // bounds: on the screen
    kSelectionChanged,
    kFocusLeft,           // the node told focused before
    kFocusMoved,          // the node told focused now
    kNoticeShown,         // node: the window; text: the words, said once wherever the focus is
  };
  Kind kind = kNameChanged;
  Node* node = nullptr;
  State state = kEnabled;
  bool on = false;
  int index = -1;
  std::uint64_t child = 0;  // by id: a child gone may be no node any more
  std::string text;
  Rect bounds;
};

// Where the client area of the window holding a node lies on the screen.
using OriginOf = std::function<Point(const Node&)>;

// The tree as it is now, with where the toolkit says the focus is (null: nothing of ours has it).
struct TreeNow {
  Node& root;
  Node* focus;
  OriginOf origin;
};

// Whether any window under the application `root` is the one the keyboard goes to.
bool AnyWindowActive(const Node& root);

class Telling {
 public:
  // `hold_focus`: for readers that may hear the focus move before what was told ahead of it (above).
  explicit Telling(bool hold_focus = false) : hold_focus_(hold_focus) {}

  // The toolkit said that something may differ from what was told, or that the focus moved.
  void Changed() { changed_ = true; }
  void FocusMoved() { focus_pending_ = true; }
  // A reader asked `node` something; a key was pressed. Either ends a hold.
  void Asked(const Node& node) { asked_ = asked_ || (awaiting_ && node.Id() == awaiting_); }
  void KeyPressed() { key_pressed_ = key_pressed_ || awaiting_; }
  // Something waits to be told at the next update (a focus only while a window is active, and not
  // while it is held).
  bool HasNews(const Node& root) const {
    return changed_ || asked_ || key_pressed_ || (focus_pending_ && !awaiting_ && AnyWindowActive(root));
  }
  // Nobody can be told yet (no reader has found us): what changed so far is not told; the focus, once
  // somebody can be told, is.
  void Skip() { changed_ = false; }

  // A reader was handed a reference to `node`: known from now on, as it is now.
  void Know(Node& node, Point origin);
  // A node readers know by its id, else null.
  Node* Known(std::uint64_t id) const;
  // The node is going: nothing more is said of it.
  void Forget(const Node& node);
  // The description a reader is to hear now: new words on the node the focus reached as they came are
  // held back while the focus stays, since the notice says them.
  std::string DescriptionOf(const Node& node) const;

  // The events from what was told to `now`; afterwards `now` is what was told.
  std::vector<Event> Update(const TreeNow& now);

 private:
  struct Entry {
    Node* node;
    Snapshot told;
  };
  // One update's work, so that the steps share what they learn.
  struct Round;
  void TellAll(Round& round);
  void Tell(Round& round, Entry& known, bool releasing);
  void TellDescription(Round& round, Entry& known, Snapshot& now, bool releasing);
  std::uint64_t TellFocus(Round& round, Node* focused, bool again);
  // Whether the focus move is held back in this update; starts, keeps or ends a hold (hold_focus_).
  bool Holds(Round& round, Node* focus, bool tell_focus);
  void ReleaseHeld(Round& round);
  Entry& Remember(Node& node, Point origin);
  void Meet(const Node& node);

  std::unordered_map<std::uint64_t, Entry> known_;
  // Children of known nodes, by id: a child that leaves is told while it can still be asked.
  std::unordered_map<std::uint64_t, Node*> met_;
  bool changed_ = false;
  bool focus_pending_ = true;    // a new connection is told the focus as it is
  std::uint64_t told_focus_ = 0;
  bool window_active_ = false;   // as last told
  // A node the focus reached as its words changed: readers say a focused node's description with
  // it, and the notice says the new words, so they are held back from it until the focus moves on.
  std::uint64_t held_ = 0;
  // The focus held back (hold_focus_): the node it leaves, that a reader is to ask about first; where
  // it goes; the notices that come after it.
  bool hold_focus_ = false;
  std::uint64_t awaiting_ = 0;
  std::uint64_t awaited_focus_ = 0;
  bool asked_ = false;
  bool key_pressed_ = false;
  std::vector<std::uint64_t> notices_after_focus_;
};

}  // namespace tk::a11y
