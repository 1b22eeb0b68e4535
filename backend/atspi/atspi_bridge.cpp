#include "backend/atspi/atspi_bridge.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backend/atspi/atspi_protocol.h"

namespace atspi {

const char* AtspiBridge::UniqueName() {
  const char* unique = nullptr;
  // Only asked once the bus is running, so this never waits.
  if (!link_ || sd_bus_is_ready(link_->bus) <= 0 || sd_bus_get_unique_name(link_->bus, &unique) < 0 || !unique)
    return "";
  return unique;
}

// ---- references

std::string AtspiBridge::PathOf(Node& node) {
  if (link_ && &node == &link_->notice) return kNoticePath;
  if (link_ && &node == &link_->notice.Text()) return kNoticeTextPath;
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
  if (!link_) return nullptr;
  Notice& notice = link_->notice;
  if (std::strcmp(path, kNoticePath) == 0) return notice.Shown() ? &notice : nullptr;
  if (std::strcmp(path, kNoticeTextPath) == 0) return notice.Shown() ? &notice.Text() : nullptr;
  size_t prefix = std::strlen(kObjectPrefix);
  if (std::strncmp(path, kObjectPrefix, prefix) != 0 || path[prefix] != '/') return nullptr;
  const char* digits = path + prefix + 1;
  // Only the form we hand out: digits, no leading zero, no more than fit.
  size_t length = std::strlen(digits);
  if (length == 0 || length > 19 || digits[0] == '0' || std::strspn(digits, "0123456789") != length) return nullptr;
  // Only nodes a client has been told of can be reached; anything else is no object of ours.
  auto it = link_->known.find(std::strtoull(digits, nullptr, 10));
  return it == link_->known.end() ? nullptr : it->second.node;
}

int AtspiBridge::AppendReference(sd_bus_message* m, Node* node) {
  if (!node || !link_) return sd_bus_message_append(m, "(so)", "", kNullPath);
  if (!IsNotice(*node)) Remember(*node);
  return sd_bus_message_append(m, "(so)", UniqueName(), PathOf(*node).c_str());
}

int AtspiBridge::AppendDesktop(sd_bus_message* m) {
  if (!link_ || link_->desktop_name.empty()) return sd_bus_message_append(m, "(so)", "", kNullPath);
  return sd_bus_message_append(m, "(so)", link_->desktop_name.c_str(), link_->desktop_path.c_str());
}

tk::Rect AtspiBridge::ScreenBounds(const Node& node) {
  tk::Rect r = node.Bounds();
  tk::Point origin = host_.ClientOriginOnScreen(node);
  return r.Offset(origin.x, origin.y);
}

// ---- events

AtspiBridge::Known& AtspiBridge::Remember(Node& node) {
  auto [it, added] = link_->known.try_emplace(node.Id());
  // Told as it is when first seen.
  if (added) it->second = {&node, Take(node, host_.ClientOriginOnScreen(node))};
  return it->second;
}

void AtspiBridge::Changed() {
  if (link_) link_->dirty = true;
}

void AtspiBridge::FocusChanged(Node* focused) {
  focus_ = focused;
  if (link_) link_->focus_pending = true;
}

void AtspiBridge::NodeDestroyed(Node& node) {
  if (focus_ == &node) focus_ = nullptr;
  if (!link_) return;
  link_->known.erase(node.Id());
  if (link_->held == node.Id()) link_->held = 0;
  if (link_->notice.Window() == &node) link_->notice.Hide();
}

namespace {

// An event's value as a variant of its own type: each C++ type has one D-Bus type, written here once.
struct Reference {
  const char* name;
  const char* path;
};
int AppendVariant(sd_bus_message* m, const Reference& r) {
  return sd_bus_message_append(m, "v", "(so)", r.name, r.path);
}
int AppendVariant(sd_bus_message* m, int value) { return sd_bus_message_append(m, "v", "i", value); }
int AppendVariant(sd_bus_message* m, const std::string& value) {
  return sd_bus_message_append(m, "v", "s", value.c_str());
}
int AppendVariant(sd_bus_message* m, const tk::Rect& r) {
  return sd_bus_message_append(m, "v", "(iiii)", r.x, r.y, r.w, r.h);
}

}  // namespace

template <class Value>
void AtspiBridge::Emit(Node& node, const char* interface, const char* member, const char* detail, int detail1,
                       int detail2, const Value& value) {
  if (!link_ || !link_->embed_sent || !link_->listened) return;
  sd_bus_message* m = nullptr;
  std::string path = PathOf(node);
  if (sd_bus_message_new_signal(link_->bus, &m, path.c_str(), interface, member) < 0) return;
  int r = sd_bus_message_append(m, "sii", detail, detail1, detail2);
  if (r >= 0) r = AppendVariant(m, value);
  if (r >= 0) r = sd_bus_message_append(m, "a{sv}", 0);
  if (r >= 0) sd_bus_send(link_->bus, m, nullptr);
  sd_bus_message_unref(m);
}

void AtspiBridge::Tell(Known& k) {
  Link& link = *link_;
  Node& node = *k.node;
  Snapshot now = Take(node, host_.ClientOriginOnScreen(node));
  for (const Change& c : Diff(k.told, now, node.GetRole())) {
    switch (c.kind) {
      case Change::kName:
        Emit(node, kEventObject, "PropertyChange", "accessible-name", 0, 0, now.name);
        break;
      case Change::kDescription: {
        bool shown = !now.description.empty() && (now.states & tk::a11y::kShowing);
        // A reader says a node's description as the focus reaches it, and the notice says the new
        // words: they are held back from the node the focus reaches now (not told, not served) until
        // the focus moves on, so that they are said once.
        if (node.Id() == link.held || (shown && node.Id() == link.reaching)) {
          if (node.Id() != link.held) link.described.push_back(node.Id());
          link.held = node.Id();
          now.description = k.told.description;
          break;
        }
        Emit(node, kEventObject, "PropertyChange", "accessible-description", 0, 0, now.description);
        if (shown && !link.releasing) link.described.push_back(node.Id());
        break;
      }
      case Change::kState:
        for (const StateInfo& s : kStates)
          if (s.state == c.state) Emit(node, kEventObject, "StateChanged", s.name, c.on ? 1 : 0, 0, 0);
        break;
      case Change::kActivate:
      case Change::kDeactivate:
        Emit(node, kEventWindow, c.kind == Change::kActivate ? "Activate" : "Deactivate", "", 0, 0, std::string());
        break;
      case Change::kChildRemoved:
      case Change::kChildAdded: {
        bool added = c.kind == Change::kChildAdded;
        // A child come is known from now on, as it is now.
        if (Node* child = added ? node.Child(c.index) : nullptr) Remember(*child);
        std::string child_path = PathOf(c.child);
        Emit(node, kEventObject, "ChildrenChanged", added ? "add" : "remove", c.index, 0,
             Reference{UniqueName(), child_path.c_str()});
        break;
      }
      case Change::kBounds:
        Emit(node, kEventObject, "BoundsChanged", "", 0, 0, now.bounds.Offset(now.origin.x, now.origin.y));
        break;
      case Change::kSelection:
        Emit(node, kEventObject, "SelectionChanged", "", 0, 0, 0);
        break;
    }
  }
  k.told = std::move(now);
}

uint64_t AtspiBridge::EmitFocus(Node* focused, bool again) {
  Link& link = *link_;
  uint64_t id = focused ? focused->Id() : 0;
  if (id == link.told_focus && !(again && focused)) return 0;
  if (auto it = link.known.find(link.told_focus); id != link.told_focus && it != link.known.end())
    Emit(*it->second.node, kEventObject, "StateChanged", "focused", 0, 0, 0);
  link.told_focus = id;
  if (!focused) return 0;
  Remember(*focused);
  Emit(*focused, kEventObject, "StateChanged", "focused", 1, 0, 0);
  Emit(*focused, kEventFocus, "Focus", "", 0, 0, 0);
  return id;
}

void AtspiBridge::Flush() {
  if (!link_) return;
  Link& link = *link_;
  if (!link.embed_sent) {
    // Nothing to compare with until a client is told of anything; the focus is told once there is
    // a bus (a reader that has just found us asks nothing about it: the keys pressed while we
    // connected would otherwise leave it silent).
    link.dirty = false;
    link.described.clear();
    return;
  }
  // Readers drop the focus events of a window in the background: the focus is told while the window
  // is active, and told again as it comes back, or as a new connection finds it active (a reader that
  // has just found us asks nothing about the focus). Only a focused node is told as focused.
  bool active = WindowActive();
  bool tell_focus = active && (link.focus_pending || !link.window_active);
  Node* focus = focus_ && (focus_->GetStates() & tk::a11y::kFocused) ? focus_ : nullptr;
  link.reaching = tell_focus && focus && (focus->Id() != link.told_focus || !link.window_active) ? focus->Id() : 0;
  if (link.dirty) TellAll();
  uint64_t just_focused = 0;
  if (tell_focus) {
    link.focus_pending = false;
    just_focused = EmitFocus(focus, !link.window_active);
  }
  link.window_active = active;
  link.reaching = 0;
  // The focus left a node whose words were held back: they are its own from now on, told after the
  // focus event so that no reader presents them as the focused node's.
  if (link.held && just_focused && just_focused != link.held) ReleaseHeld();
  // New words on a node are shown as a notice, which readers speak and show on braille as it appears,
  // wherever the focus is (an answer by a reader's action leaves it where it was).
  for (uint64_t id : link.described)
    if (auto it = link.known.find(id); it != link.known.end())
      ShowNotice(*it->second.node, it->second.node->Description());
  link.described.clear();
}

void AtspiBridge::TellAll() {
  link_->dirty = false;
  // A change to one control may change others (hiding a group hides its options), so every node a
  // client knows is compared; telling may add nodes, so it walks a copy of the list.
  std::unordered_map<uint64_t, Known>& known = link_->known;
  std::vector<uint64_t> ids;
  ids.reserve(known.size());
  for (const auto& [id, k] : known) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids)
    if (auto it = known.find(id); it != known.end()) Tell(it->second);
}

void AtspiBridge::ReleaseHeld() {
  auto it = link_->known.find(link_->held);
  link_->held = 0;
  if (it == link_->known.end()) return;
  link_->releasing = true;  // told, not shown again
  Tell(it->second);
  link_->releasing = false;
}

void AtspiBridge::ShowNotice(Node& node, const std::string& words) {
  Notice& notice = link_->notice;
  Node* window = &node;
  while (window->Parent() && window->GetRole() != tk::a11y::Role::Frame) window = window->Parent();
  // Each appears anew, so that a reader presents it: the one before goes first.
  if (notice.Shown()) Emit(notice, kEventObject, "StateChanged", "showing", 0, 0, 0);
  notice.Show(*window, words);
  Emit(notice, kEventObject, "StateChanged", "showing", 1, 0, 0);
}

std::string AtspiBridge::DescriptionOf(const Node& node) {
  if (link_ && !IsNotice(node) && node.Id() == link_->held)
    if (auto it = link_->known.find(node.Id()); it != link_->known.end()) return it->second.told.description;
  return node.Description();
}

bool AtspiBridge::WindowActive() {
  Node& root = host_.Root();
  for (int i = 0, n = root.ChildCount(); i < n; ++i)
    if (Node* window = root.Child(i); window && (window->GetStates() & tk::a11y::kActive)) return true;
  return false;
}

}  // namespace atspi
