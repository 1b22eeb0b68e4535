#include "toolkit/accessibility/telling.h"

#include <algorithm>
#include <utility>

namespace tk::a11y {

bool AnyWindowActive(const Node& root) {
  for (int i = 0, n = root.ChildCount(); i < n; ++i)
    if (Node* window = root.Child(i); window && (window->GetStates() & kActive)) return true;
  return false;
}

namespace {

Event Said(Event::Kind kind, Node& node, std::string text = {}) {
  Event e;
  e.kind = kind;
  e.node = &node;
  e.text = std::move(text);
  return e;
}

Event StateSaid(Node& node, State state, bool on) {
  Event e = Said(Event::kStateChanged, node);
  e.state = state;
  e.on = on;
  return e;
}

Event ChildSaid(Event::Kind kind, Node& node, int index, std::uint64_t child) {
  Event e = Said(kind, node);
  e.index = index;
  e.child = child;
  return e;
}

}  // namespace

// What one update has found so far, and the events it says, by the part of the order they go in.
struct Telling::Round {
  explicit Round(const TreeNow& now) : now(now) {}
  const TreeNow& now;
  std::uint64_t reaching = 0;          // the node the focus reaches in this update
  std::vector<std::uint64_t> described;  // showing nodes with new words, for the notice
  std::vector<Event> first;            // names, descriptions, states, activation
  std::vector<Event> hidden;           // nodes going out of sight
  std::vector<Event> then;             // children, places, selections
  std::vector<Event> focus;            // the focus, and words released after it
};

Telling::Entry& Telling::Remember(Node& node, Point origin) {
  auto [it, added] = known_.try_emplace(node.Id());
  if (added) {
    it->second = {&node, SnapshotOf(node, origin)};
    Meet(node);
  }
  return it->second;
}

void Telling::Meet(const Node& node) {
  for (int i = 0, n = node.ChildCount(); i < n; ++i)
    if (Node* child = node.Child(i)) met_[child->Id()] = child;
}

void Telling::Know(Node& node, Point origin) { Remember(node, origin); }

Node* Telling::Known(std::uint64_t id) const {
  auto it = known_.find(id);
  return it == known_.end() ? nullptr : it->second.node;
}

void Telling::Forget(const Node& node) {
  known_.erase(node.Id());
  met_.erase(node.Id());
  if (held_ == node.Id()) held_ = 0;
  if (awaiting_ == node.Id()) asked_ = true;  // nothing more to ask it
}

std::string Telling::DescriptionOf(const Node& node) const {
  if (node.Id() == held_)
    if (auto it = known_.find(node.Id()); it != known_.end()) return it->second.told.description;
  return node.Description();
}

std::vector<Event> Telling::Update(const TreeNow& now) {
  Round round(now);
  // Readers drop the focus events of a window in the background: the focus is told while the window
  // is active, and told again as it comes back, or as a new connection finds it active (a reader that
  // has just found us asks nothing about the focus). Only a focused node is told as focused.
  bool active = AnyWindowActive(now.root);
  bool tell_focus = active && (focus_pending_ || !window_active_);
  Node* focus = now.focus && (now.focus->GetStates() & kFocused) ? now.focus : nullptr;
  if (tell_focus && focus && (focus->Id() != told_focus_ || !window_active_)) round.reaching = focus->Id();
  if (changed_) TellAll(round);
  std::uint64_t just_focused = 0;
  bool hold = Holds(round, focus, tell_focus);
  if (tell_focus && !hold) {
    focus_pending_ = false;
    just_focused = TellFocus(round, focus, !window_active_);
  }
  window_active_ = active;
  // The focus left a node whose words were held back: they are its own from now on, told after the
  // focus event so that no reader presents them as the focused node's.
  if (held_ && just_focused && just_focused != held_) ReleaseHeld(round);

  std::vector<Event> events = std::move(round.first);
  for (auto* part : {&round.hidden, &round.then, &round.focus})
    events.insert(events.end(), std::make_move_iterator(part->begin()), std::make_move_iterator(part->end()));
  // New words on a node are shown as a notice, which readers speak and show on braille as it appears,
  // wherever the focus is (an answer by a reader's action leaves it where it was); after the focus,
  // when that is held.
  std::vector<std::uint64_t>& after = notices_after_focus_;
  after.insert(after.end(), round.described.begin(), round.described.end());
  if (hold) return events;
  std::vector<std::uint64_t> described = std::move(after);
  after.clear();
  for (std::uint64_t id : described) {
    Node* node = Known(id);
    if (!node) continue;
    Node* window = node;
    while (window->Parent() && window->GetRole() != Role::Frame) window = window->Parent();
    events.push_back(Said(Event::kNoticeShown, *window, node->Description()));
  }
  return events;
}

bool Telling::Holds(Round& round, Node* focus, bool tell_focus) {
  std::uint64_t to = focus ? focus->Id() : 0;
  if (awaiting_) {
    // The reader asked, a key came, or there is other news (more to tell, the focus gone elsewhere,
    // the window in the background): the focus is told now, after whatever else this update tells.
    bool news = !round.first.empty() || !round.hidden.empty() || !round.then.empty();
    if (key_pressed_) hold_focus_ = false;  // its readers do not ask: holding only keeps the focus from them
    if (asked_ || key_pressed_ || news || !tell_focus || to != awaited_focus_) awaiting_ = 0;
  } else if (hold_focus_ && tell_focus && window_active_ && to && told_focus_ && to != told_focus_) {
    // The node the focus leaves was checked or unchecked: the reader is to handle that before it
    // hears that the focus left.
    for (const Event& e : round.first)
      if (e.kind == Event::kStateChanged && e.state == kChecked && e.node->Id() == told_focus_) {
        awaiting_ = told_focus_;
        awaited_focus_ = to;
        break;
      }
  }
  asked_ = key_pressed_ = false;
  return awaiting_ != 0;
}

void Telling::TellAll(Round& round) {
  changed_ = false;
  // A change to one control may change others (hiding a group hides its options), so every node a
  // reader knows is compared; telling may make more known, so it walks a copy of the list.
  std::vector<std::uint64_t> ids;
  ids.reserve(known_.size());
  for (const auto& [id, entry] : known_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (std::uint64_t id : ids)
    if (auto it = known_.find(id); it != known_.end()) Tell(round, it->second, false);
}

void Telling::Tell(Round& round, Entry& entry, bool releasing) {
  Node& node = *entry.node;
  Snapshot now = SnapshotOf(node, round.now.origin(node));
  for (const Change& c : Diff(entry.told, now, node.GetRole())) {
    switch (c.kind) {
      case Change::kName:
        round.first.push_back(Said(Event::kNameChanged, node, now.name));
        break;
      case Change::kDescription:
        TellDescription(round, entry, now, releasing);
        break;
      case Change::kState:
        // A node is heard changing while it still shows, and goes out of sight after.
        (!c.on && (c.state & (kVisible | kShowing)) ? round.hidden : round.first).push_back(StateSaid(node, c.state, c.on));
        break;
      case Change::kActivate:
      case Change::kDeactivate:
        round.first.push_back(Said(c.kind == Change::kActivate ? Event::kWindowActivated : Event::kWindowDeactivated, node));
        break;
      case Change::kChildRemoved:
      case Change::kChildAdded: {
        bool added = c.kind == Change::kChildAdded;
        // A child named to a reader is one it can ask about: one that comes as it is now, one that
        // goes as it is when it goes, unless it is no node any more.
        Node* child = added ? node.Child(c.index) : nullptr;
        if (!added)
          if (auto it = met_.find(c.child); it != met_.end()) child = it->second;
        if (child) Remember(*child, round.now.origin(*child));
        round.then.push_back(ChildSaid(added ? Event::kChildAdded : Event::kChildRemoved, node, c.index, c.child));
        break;
      }
      case Change::kBounds: {
        Event e = Said(Event::kBoundsChanged, node);
        e.bounds = now.bounds.Offset(now.origin.x, now.origin.y);
        round.then.push_back(e);
        break;
      }
      case Change::kSelection:
        round.then.push_back(Said(Event::kSelectionChanged, node));
        break;
    }
  }
  if (now.children != entry.told.children) Meet(node);
  entry.told = std::move(now);
}

void Telling::TellDescription(Round& round, Entry& entry, Snapshot& now, bool releasing) {
  Node& node = *entry.node;
  bool shown = !now.description.empty() && (now.states & kShowing);
  // A reader says a node's description as the focus reaches it, and the notice says the new words:
  // they are held back from the node the focus reaches now (not told, not served) until the focus
  // moves on, so that they are said once.
  if (node.Id() == held_ || (shown && node.Id() == round.reaching)) {
    if (node.Id() != held_) round.described.push_back(node.Id());
    held_ = node.Id();
    now.description = entry.told.description;
    return;
  }
  (releasing ? round.focus : round.first).push_back(Said(Event::kDescriptionChanged, node, now.description));
  if (shown && !releasing) round.described.push_back(node.Id());
}

std::uint64_t Telling::TellFocus(Round& round, Node* focused, bool again) {
  std::uint64_t id = focused ? focused->Id() : 0;
  if (id == told_focus_ && !(again && focused)) return 0;
  if (auto it = known_.find(told_focus_); id != told_focus_ && it != known_.end())
    round.focus.push_back(Said(Event::kFocusLeft, *it->second.node));
  told_focus_ = id;
  if (!focused) return 0;
  Remember(*focused, round.now.origin(*focused));
  round.focus.push_back(Said(Event::kFocusMoved, *focused));
  return id;
}

void Telling::ReleaseHeld(Round& round) {
  auto it = known_.find(held_);
  held_ = 0;
  if (it == known_.end()) return;
  // Told, not shown again; whatever else differs by now comes after it.
  Round release(round.now);
  Tell(release, it->second, true);
  for (auto* part : {&release.focus, &release.first, &release.hidden, &release.then})
    round.focus.insert(round.focus.end(), part->begin(), part->end());
}

}  // namespace tk::a11y
