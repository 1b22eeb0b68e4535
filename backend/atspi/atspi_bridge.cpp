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

std::string AtspiBridge::PathOf(Node& node) {
  if (&node == &notice_) return kNoticePath;
  if (&node == &notice_.Text()) return kNoticeTextPath;
  return PathOf(node.Id());
}

std::string AtspiBridge::PathOf(uint64_t id) {
  if (id == host_.Root().Id()) return kRootPath;
  char path[sizeof kObjectPrefix + 24];
  std::snprintf(path, sizeof path, "%s/%" PRIu64, kObjectPrefix, id);
  return path;
}

Node* AtspiBridge::NodeAt(const char* path) {
  if (std::strcmp(path, kRootPath) == 0) return &host_.Root();
  if (std::strcmp(path, kNoticePath) == 0) return notice_.Shown() ? &notice_ : nullptr;
  if (std::strcmp(path, kNoticeTextPath) == 0) return notice_.Shown() ? &notice_.Text() : nullptr;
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
  if (!IsNotice(*node)) Remember(*node);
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
  // Told as it is when first seen.
  if (added) it->second = {&node, Take(node, host_.ClientOriginOnScreen(node))};
  return it->second;
}

void AtspiBridge::FocusChanged(Node* focused) {
  focus_ = focused;
  focus_pending_ = true;
}

void AtspiBridge::NodeDestroyed(Node& node) {
  known_.erase(node.Id());
  if (focus_ == &node) focus_ = nullptr;
  if (held_ == node.Id()) held_ = 0;
  if (notice_.Window() == &node) notice_.Hide();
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

void AtspiBridge::Tell(Known& k) {
  Node& node = *k.node;
  Snapshot now = Take(node, host_.ClientOriginOnScreen(node));
  for (const Change& c : Diff(k.told, now, node.GetRole())) {
    switch (c.kind) {
      case Change::kName:
        Emit(node, kEventObject, "PropertyChange", "accessible-name", 0, 0, "s", now.name.c_str());
        break;
      case Change::kDescription: {
        bool shown = !now.description.empty() && (now.states & tk::a11y::kShowing);
        // A reader says a node's description as the focus reaches it, and the notice says the new
        // words: they are held back from the node the focus reaches now (not told, not served) until
        // the focus moves on, so that they are said once.
        if (node.Id() == held_ || (shown && node.Id() == reaching_)) {
          if (node.Id() != held_) described_.push_back(node.Id());
          held_ = node.Id();
          now.description = k.told.description;
          break;
        }
        Emit(node, kEventObject, "PropertyChange", "accessible-description", 0, 0, "s", now.description.c_str());
        if (shown && !releasing_) described_.push_back(node.Id());
        break;
      }
      case Change::kState:
        for (const StateInfo& s : kStates)
          if (s.state == c.state) Emit(node, kEventObject, "StateChanged", s.name, c.on ? 1 : 0, 0, "i", 0);
        break;
      case Change::kActivate:
      case Change::kDeactivate:
        Emit(node, kEventWindow, c.kind == Change::kActivate ? "Activate" : "Deactivate", "", 0, 0, "s", "");
        break;
      case Change::kChildRemoved:
      case Change::kChildAdded: {
        bool added = c.kind == Change::kChildAdded;
        // A child come is known from now on, as it is now.
        if (Node* child = added ? node.Child(c.index) : nullptr) Remember(*child);
        std::string child_path = PathOf(c.child);
        Emit(node, kEventObject, "ChildrenChanged", added ? "add" : "remove", c.index, 0, "(so)", UniqueName(),
             child_path.c_str());
        break;
      }
      case Change::kBounds: {
        tk::Rect r = now.bounds.Offset(now.origin.x, now.origin.y);
        Emit(node, kEventObject, "BoundsChanged", "", 0, 0, "(iiii)", r.x, r.y, r.w, r.h);
        break;
      }
      case Change::kSelection:
        Emit(node, kEventObject, "SelectionChanged", "", 0, 0, "i", 0);
        break;
    }
  }
  k.told = std::move(now);
}

uint64_t AtspiBridge::EmitFocus(Node* focused, bool again) {
  uint64_t id = focused ? focused->Id() : 0;
  if (id == told_focus_ && !(again && focused)) return 0;
  if (auto it = known_.find(told_focus_); id != told_focus_ && it != known_.end())
    Emit(*it->second.node, kEventObject, "StateChanged", "focused", 0, 0, "i", 0);
  told_focus_ = id;
  if (!focused) return 0;
  Remember(*focused);
  Emit(*focused, kEventObject, "StateChanged", "focused", 1, 0, "i", 0);
  Emit(*focused, kEventFocus, "Focus", "", 0, 0, "i", 0);
  return id;
}

void AtspiBridge::Flush() {
  if (!bus_ || !embed_sent_) {
    // Nothing to compare with until a client is told of anything; the focus is told once there is
    // a bus (a reader that has just found us asks nothing about it: the keys pressed while we
    // connected would otherwise leave it silent).
    dirty_ = false;
    described_.clear();
    return;
  }
  // Readers drop the focus events of a window in the background: the focus is told while the window
  // is active, and told again as it comes back, or as a new connection finds it active (a reader that
  // has just found us asks nothing about the focus). Only a focused node is told as focused.
  bool active = WindowActive();
  bool tell_focus = active && (focus_pending_ || !window_active_);
  Node* focus = focus_ && (focus_->GetStates() & tk::a11y::kFocused) ? focus_ : nullptr;
  reaching_ = tell_focus && focus && (focus->Id() != told_focus_ || !window_active_) ? focus->Id() : 0;
  if (dirty_) TellAll();
  uint64_t just_focused = 0;
  if (tell_focus) {
    focus_pending_ = false;
    just_focused = EmitFocus(focus, !window_active_);
  }
  window_active_ = active;
  reaching_ = 0;
  // The focus left a node whose words were held back: they are its own from now on, told after the
  // focus event so that no reader presents them as the focused node's.
  if (held_ && just_focused && just_focused != held_) ReleaseHeld();
  // New words on a node are shown as a notice, which readers speak and show on braille as it appears,
  // wherever the focus is (an answer by a reader's action leaves it where it was).
  for (uint64_t id : described_)
    if (auto it = known_.find(id); it != known_.end()) ShowNotice(*it->second.node, it->second.node->Description());
  described_.clear();
}

void AtspiBridge::TellAll() {
  dirty_ = false;
  // A change to one control may change others (hiding a group hides its options), so every node a
  // client knows is compared; telling may add nodes, so it walks a copy of the list.
  std::vector<uint64_t> ids;
  ids.reserve(known_.size());
  for (const auto& [id, k] : known_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids)
    if (auto it = known_.find(id); it != known_.end()) Tell(it->second);
}

void AtspiBridge::ReleaseHeld() {
  auto it = known_.find(held_);
  held_ = 0;
  if (it == known_.end()) return;
  releasing_ = true;  // told, not shown again
  Tell(it->second);
  releasing_ = false;
}

void AtspiBridge::ShowNotice(Node& node, const std::string& words) {
  Node* window = &node;
  while (window->Parent() && window->GetRole() != tk::a11y::Role::Frame) window = window->Parent();
  // Each appears anew, so that a reader presents it: the one before goes first.
  if (notice_.Shown()) Emit(notice_, kEventObject, "StateChanged", "showing", 0, 0, "i", 0);
  notice_.Show(*window, words);
  Emit(notice_, kEventObject, "StateChanged", "showing", 1, 0, "i", 0);
}

std::string AtspiBridge::DescriptionOf(const Node& node) {
  auto it = IsNotice(node) ? known_.end() : known_.find(node.Id());
  if (it != known_.end() && node.Id() == held_) return it->second.told.description;
  return node.Description();
}

bool AtspiBridge::WindowActive() {
  Node& root = host_.Root();
  for (int i = 0, n = root.ChildCount(); i < n; ++i)
    if (Node* window = root.Child(i); window && (window->GetStates() & tk::a11y::kActive)) return true;
  return false;
}

}  // namespace atspi
