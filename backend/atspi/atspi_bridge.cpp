#include "backend/atspi/atspi_bridge.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/atspi/atspi_protocol.h"

namespace atspi {

const char* AtspiBridge::UniqueName() {
  const char* unique = nullptr;
  // Only asked once the bus is running, so this never waits.
  if (!bus_ || sd_bus_is_ready(bus_) <= 0 || sd_bus_get_unique_name(bus_, &unique) < 0 || !unique) return "";
  return unique;
}

// ---- references

std::string AtspiBridge::PathOf(uint64_t id) {
  if (id == host_.Root().Id()) return kRootPath;
  char path[sizeof kObjectPrefix + 24];
  std::snprintf(path, sizeof path, "%s/%" PRIu64, kObjectPrefix, id);
  return path;
}

Node* AtspiBridge::NodeAt(const char* path) {
  if (std::strcmp(path, kRootPath) == 0) return &host_.Root();
  size_t prefix = std::strlen(kObjectPrefix);
  if (std::strncmp(path, kObjectPrefix, prefix) != 0 || path[prefix] != '/') return nullptr;
  const char* digits = path + prefix + 1;
  // Only the form we hand out: digits, no leading zero, no more than fit.
  size_t length = std::strlen(digits);
  if (length == 0 || length > 19 || digits[0] == '0' || std::strspn(digits, "0123456789") != length) return nullptr;
  // Only nodes a client has been told of can be reached; anything else is no object of ours.
  auto it = known_.find(std::strtoull(digits, nullptr, 10));
  return it == known_.end() ? nullptr : it->second.node;
}

int AtspiBridge::AppendReference(sd_bus_message* m, Node* node) {
  if (!node) return sd_bus_message_append(m, "(so)", "", kNullPath);
  Remember(*node);
  return sd_bus_message_append(m, "(so)", UniqueName(), PathOf(*node).c_str());
}

int AtspiBridge::AppendDesktop(sd_bus_message* m) {
  if (desktop_name_.empty()) return sd_bus_message_append(m, "(so)", "", kNullPath);
  return sd_bus_message_append(m, "(so)", desktop_name_.c_str(), desktop_path_.c_str());
}

tk::Rect AtspiBridge::ScreenBounds(const Node& node) {
  tk::Rect r = node.Bounds();
  tk::Point origin = host_.ClientOriginOnScreen(node);
  return r.Offset(origin.x, origin.y);
}

// ---- events

AtspiBridge::Known& AtspiBridge::Remember(Node& node) {
  auto [it, added] = known_.try_emplace(node.Id());
  if (added) {
    Known& k = it->second;
    k.node = &node;
    k.states = node.GetStates();
    k.name = node.Name();
    k.bounds = node.Bounds();
    for (int i = 0, n = node.ChildCount(); i < n; ++i)
      if (Node* child = node.Child(i)) k.children.push_back(child->Id());
    // Told as it was when first seen; the focus is told apart, with its own event.
    if (node.Id() == told_focus_) k.states |= tk::a11y::kFocused;
    else k.states &= ~tk::a11y::kFocused;
  }
  return it->second;
}

void AtspiBridge::FocusChanged(Node* focused) {
  focus_ = focused;
  focus_pending_ = true;
}

void AtspiBridge::SelectionChanged(Node& container) {
  selection_changed_.insert(container.Id());
  dirty_ = true;
}

void AtspiBridge::BoundsChanged(Node& node) {
  bounds_changed_.insert(node.Id());
  dirty_ = true;
}

void AtspiBridge::NodeDestroyed(Node& node) {
  known_.erase(node.Id());
  if (focus_ == &node) focus_ = nullptr;
}

void AtspiBridge::Emit(Node& node, const char* interface, const char* member, const char* detail, int detail1,
                       int detail2, const char* variant_type, ...) {
  if (!bus_ || !embed_sent_ || !listened_) return;
  sd_bus_message* m = nullptr;
  std::string path = PathOf(node);
  if (sd_bus_message_new_signal(bus_, &m, path.c_str(), interface, member) < 0) return;
  va_list ap;
  va_start(ap, variant_type);
  bool ok = sd_bus_message_append(m, "sii", detail, detail1, detail2) >= 0 &&
            sd_bus_message_open_container(m, 'v', variant_type) >= 0 &&
            sd_bus_message_appendv(m, variant_type, ap) >= 0 && sd_bus_message_close_container(m) >= 0 &&
            sd_bus_message_append(m, "a{sv}", 0) >= 0;
  va_end(ap);
  if (ok) sd_bus_send(bus_, m, nullptr);
  sd_bus_message_unref(m);
}

void AtspiBridge::Diff(Known& k) {
  Node& node = *k.node;
  std::string name = node.Name();
  if (name != k.name) {
    k.name = name;
    Emit(node, kEventObject, "PropertyChange", "accessible-name", 0, 0, "s", name.c_str());
  }
  tk::a11y::States states = (node.GetStates() & ~tk::a11y::kFocused) | (k.states & tk::a11y::kFocused);
  if (states != k.states) {
    tk::a11y::States was = k.states;
    k.states = states;
    for (const StateInfo& s : kStates)
      if ((was ^ states) & s.state) Emit(node, kEventObject, "StateChanged", s.name, (states & s.state) ? 1 : 0, 0, "i", 0);
    if ((was ^ states) & tk::a11y::kActive)
      Emit(node, kEventWindow, (states & tk::a11y::kActive) ? "Activate" : "Deactivate", "", 0, 0, "s", "");
  }
  std::vector<Node*> children;
  std::vector<uint64_t> ids;
  for (int i = 0, n = node.ChildCount(); i < n; ++i)
    if (Node* child = node.Child(i)) {
      children.push_back(child);
      ids.push_back(child->Id());
    }
  if (ids != k.children) {
    std::vector<uint64_t> old = std::move(k.children);
    k.children = ids;
    // Those gone first, from the last, then those come, from the first: each index holds when told.
    for (int i = static_cast<int>(old.size()) - 1; i >= 0; --i)
      if (std::find(ids.begin(), ids.end(), old[i]) == ids.end()) {
        std::string child_path = PathOf(old[i]);
        Emit(node, kEventObject, "ChildrenChanged", "remove", i, 0, "(so)", UniqueName(), child_path.c_str());
      }
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
      if (std::find(old.begin(), old.end(), ids[i]) == old.end()) {
        Remember(*children[i]);
        std::string child_path = PathOf(ids[i]);
        Emit(node, kEventObject, "ChildrenChanged", "add", i, 0, "(so)", UniqueName(), child_path.c_str());
      }
  }
  tk::Rect bounds = node.Bounds();
  if (bounds != k.bounds || bounds_changed_.count(node.Id())) {
    k.bounds = bounds;
    tk::Rect s = ScreenBounds(node);
    Emit(node, kEventObject, "BoundsChanged", "", 0, 0, "(iiii)", s.x, s.y, s.w, s.h);
  }
}

void AtspiBridge::EmitFocus(Node* focused, bool again) {
  uint64_t id = focused ? focused->Id() : 0;
  if (id == told_focus_ && !(again && focused)) return;
  if (auto it = known_.find(told_focus_); id != told_focus_ && it != known_.end()) {
    it->second.states &= ~tk::a11y::kFocused;
    Emit(*it->second.node, kEventObject, "StateChanged", "focused", 0, 0, "i", 0);
  }
  told_focus_ = id;
  if (!focused) return;
  Known& k = Remember(*focused);
  k.states |= tk::a11y::kFocused;
  Emit(*focused, kEventObject, "StateChanged", "focused", 1, 0, "i", 0);
  Emit(*focused, kEventFocus, "Focus", "", 0, 0, "i", 0);
}

void AtspiBridge::Flush() {
  if (!bus_) {
    dirty_ = focus_pending_ = false;
    selection_changed_.clear();
    bounds_changed_.clear();
    return;
  }
  if (dirty_) {
    dirty_ = false;
    // A change to one control may change others (hiding a group hides its options), so every node a
    // client knows is compared; Diff may add nodes, so it walks a copy of the list.
    std::vector<uint64_t> ids;
    ids.reserve(known_.size());
    for (const auto& [id, k] : known_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids)
      if (auto it = known_.find(id); it != known_.end()) Diff(it->second);
    for (uint64_t id : selection_changed_)
      if (auto it = known_.find(id); it != known_.end())
        Emit(*it->second.node, kEventObject, "SelectionChanged", "", 0, 0, "i", 0);
    selection_changed_.clear();
    bounds_changed_.clear();
  }
  // Readers drop the focus events of a window in the background: the focus is told while the window
  // is active, and told again as it comes back.
  bool active = WindowActive();
  if (focus_pending_ && active) {
    focus_pending_ = false;
    // Only a focused node is told as focused.
    EmitFocus(focus_ && (focus_->GetStates() & tk::a11y::kFocused) ? focus_ : nullptr, !window_active_);
  }
  window_active_ = active;
}

bool AtspiBridge::WindowActive() {
  Node& root = host_.Root();
  for (int i = 0, n = root.ChildCount(); i < n; ++i)
    if (Node* window = root.Child(i); window && (window->GetStates() & tk::a11y::kActive)) return true;
  return false;
}

}  // namespace atspi
