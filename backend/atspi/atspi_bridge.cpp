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
  return link_->telling.Known(std::strtoull(digits, nullptr, 10));
}

void AtspiBridge::Asked(const Node& node) {
  if (link_ && !IsNotice(node)) link_->telling.Asked(node);
}

int AtspiBridge::AppendReference(sd_bus_message* m, Node* node) {
  if (!node || !link_) return sd_bus_message_append(m, "(so)", "", kNullPath);
  if (!IsNotice(*node)) link_->telling.Know(*node, host_.ClientOriginOnScreen(*node));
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

void AtspiBridge::Changed() {
  if (link_) link_->telling.Changed();
}

bool AtspiBridge::TakeKey(const tk::KeyInput& key) {
  if (!link_) return false;
  // A key pressed is news: a focus held is told before it acts (its release is no news).
  if (key.pressed) link_->telling.KeyPressed();
  return link_->keys && link_->keys->Take(key);
}

void AtspiBridge::FocusChanged(Node* focused) {
  focus_ = focused;
  if (link_) link_->telling.FocusMoved();
}

void AtspiBridge::NodeDestroyed(Node& node) {
  if (focus_ == &node) focus_ = nullptr;
  if (!link_) return;
  link_->telling.Forget(node);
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

void AtspiBridge::Send(const tk::a11y::Event& e) {
  using tk::a11y::Event;
  Node& node = *e.node;
  switch (e.kind) {
    case Event::kNameChanged:
      Emit(node, kEventObject, "PropertyChange", "accessible-name", 0, 0, e.text);
      break;
    case Event::kDescriptionChanged:
      Emit(node, kEventObject, "PropertyChange", "accessible-description", 0, 0, e.text);
      break;
    case Event::kStateChanged:
      for (const StateInfo& s : kStates)
        if (s.state == e.state) Emit(node, kEventObject, "StateChanged", s.name, e.on ? 1 : 0, 0, 0);
      break;
    case Event::kWindowActivated:
    case Event::kWindowDeactivated:
      Emit(node, kEventWindow, e.kind == Event::kWindowActivated ? "Activate" : "Deactivate", "", 0, 0, std::string());
      break;
    case Event::kChildRemoved:
    case Event::kChildAdded: {
      std::string child_path = PathOf(e.child);
      Emit(node, kEventObject, "ChildrenChanged", e.kind == Event::kChildAdded ? "add" : "remove", e.index, 0,
           Reference{UniqueName(), child_path.c_str()});
      break;
    }
    case Event::kBoundsChanged:
      Emit(node, kEventObject, "BoundsChanged", "", 0, 0, e.bounds);
      break;
    case Event::kSelectionChanged:
      Emit(node, kEventObject, "SelectionChanged", "", 0, 0, 0);
      break;
    case Event::kFocusLeft:
      Emit(node, kEventObject, "StateChanged", "focused", 0, 0, 0);
      break;
    case Event::kFocusMoved:
      Emit(node, kEventObject, "StateChanged", "focused", 1, 0, 0);
      Emit(node, kEventFocus, "Focus", "", 0, 0, 0);
      break;
    case Event::kNoticeShown:
      ShowNotice(node, e.text);
      break;
  }
}

tk::a11y::TreeNow AtspiBridge::Now() {
  return {host_.Root(), focus_, [this](const Node& node) { return host_.ClientOriginOnScreen(node); }};
}

void AtspiBridge::Flush() {
  if (!link_) return;
  // Nothing to compare with until a client is told of anything; the focus is told once there is a bus
  // (a reader that has just found us asks nothing about it: the keys pressed while we connected would
  // otherwise leave it silent).
  if (!link_->embed_sent) return link_->telling.Skip();
  for (const tk::a11y::Event& event : link_->telling.Update(Now()))
    if (link_) Send(event);
}

void AtspiBridge::ShowNotice(Node& window, const std::string& words) {
  Notice& notice = link_->notice;
  // Each appears anew, so that a reader presents it: the one before goes first.
  if (notice.Shown()) Emit(notice, kEventObject, "StateChanged", "showing", 0, 0, 0);
  notice.Show(window, words);
  Emit(notice, kEventObject, "StateChanged", "showing", 1, 0, 0);
}

std::string AtspiBridge::DescriptionOf(const Node& node) {
  if (link_ && !IsNotice(node)) return link_->telling.DescriptionOf(node);
  return node.Description();
}

}  // namespace atspi
