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

// Registers the protocol's interfaces on a connection (atspi_interfaces.cpp).
int RegisterInterfaces(sd_bus* bus, AtspiBridge& bridge);

namespace {

// No call of ours may wait for an answer longer than it takes a live bus to give one; a bus that never
// answers just leaves the call pending.
constexpr uint64_t kNoTimeout = UINT64_MAX;

bool ReadBool(sd_bus_message* m) {
  int value = 0;
  return sd_bus_message_read(m, "b", &value) > 0 && value;
}

}  // namespace

AtspiBridge::~AtspiBridge() {
  Drop(bus_);
  Drop(session_);
}

void AtspiBridge::Drop(sd_bus*& bus) {
  // Not flushed: a bus that stopped reading would hold us for ever. What we send goes out at once
  // whenever the socket takes it (the answer to a last action, say).
  if (bus) sd_bus_close_unref(bus);
  bus = nullptr;
}

bool AtspiBridge::Start(const char* address) {
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (session && *session) {
    // The session bus says whether accessibility is on, and where its bus is; without an owner of
    // org.a11y.Bus nobody runs one, and asking it would start one for nothing.
    if (sd_bus_open_user(&session_) >= 0 &&
        sd_bus_call_method_async(session_, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "NameHasOwner", &OnHasOwner, this, "s", "org.a11y.Bus") >= 0)
      return true;
    Drop(session_);
  }
  return address && *address && Connect(address);
}

int AtspiBridge::OnHasOwner(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  if (sd_bus_message_is_method_error(m, nullptr) || !ReadBool(m)) {
    self->Drop(self->session_);
    return 0;
  }
  // Accessibility may be turned on later: we come alive then.
  sd_bus_match_signal_async(self->session_, nullptr, "org.a11y.Bus", "/org/a11y/bus",
                            "org.freedesktop.DBus.Properties", "PropertiesChanged", &OnStatusChanged, nullptr, self);
  self->AskStatus();
  return 0;
}

void AtspiBridge::AskStatus() {
  if (!session_ || bus_) return;
  sd_bus_call_method_async(session_, nullptr, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                           "GetAll", &OnStatus, this, "s", "org.a11y.Status");
}

int AtspiBridge::OnStatusChanged(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<AtspiBridge*>(self)->AskStatus();
  return 0;
}

// GetAll's answer: a{sv} with IsEnabled and ScreenReaderEnabled among others.
int AtspiBridge::OnStatus(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  if (sd_bus_message_is_method_error(m, nullptr) || self->bus_) return 0;
  bool enabled = false;
  if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0) return 0;
  while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
    const char* name = nullptr;
    if (sd_bus_message_read(m, "s", &name) <= 0) return 0;
    if ((std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0) &&
        sd_bus_message_enter_container(m, 'v', "b") > 0) {
      enabled = enabled || ReadBool(m);
      sd_bus_message_exit_container(m);
    } else if (sd_bus_message_skip(m, "v") < 0) {
      return 0;
    }
    sd_bus_message_exit_container(m);
  }
  if (enabled)
    sd_bus_call_method_async(self->session_, nullptr, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                             &OnAddress, self, "");
  return 0;
}

int AtspiBridge::OnAddress(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  const char* address = nullptr;
  if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "s", &address) <= 0 || !*address ||
      self->bus_)
    return 0;
  // The session bus has said all it can; the accessibility bus is where we live now. The session
  // connection is closed once sd-bus is done with this message, which belongs to it.
  if (self->Connect(address)) self->session_done_ = true;
  return 0;
}

bool AtspiBridge::Connect(const char* address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return false;
  if (sd_bus_set_address(bus, address) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_set_method_call_timeout(bus, kNoTimeout) < 0 || RegisterInterfaces(bus, *this) < 0 ||
      sd_bus_start(bus) < 0) {
    sd_bus_unref(bus);
    return false;
  }
  bus_ = bus;
  embed_sent_ = false;
  return true;
}

int AtspiBridge::OnEmbedded(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  const char *name = nullptr, *path = nullptr;
  if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "(so)", &name, &path) > 0) {
    self->desktop_name_ = name;
    self->desktop_path_ = path;
  }
  return 0;
}

int AtspiBridge::PollFds(pollfd* fds, int capacity) {
  int n = 0;
  for (sd_bus** bus : {&bus_, &session_}) {
    if (!*bus || n >= capacity) continue;
    int fd = sd_bus_get_fd(*bus), events = sd_bus_get_events(*bus);
    if (fd < 0 || events < 0) {
      Drop(*bus);
      continue;
    }
    fds[n++] = {fd, static_cast<short>(events), 0};
  }
  return n;
}

void AtspiBridge::Dispatch() {
  for (sd_bus** bus : {&session_, &bus_}) {
    // A bounded number of messages per wake-up, so that a flood cannot starve the display.
    for (int i = 0; *bus && i < 64; ++i) {
      int r = sd_bus_process(*bus, nullptr);
      if (r < 0) Drop(*bus);  // gone or broken: quietly without it
      if (r <= 0) break;
    }
  }
  if (session_done_) {
    session_done_ = false;
    Drop(session_);
  }
  if (bus_ && !embed_sent_ && sd_bus_is_ready(bus_) > 0) {
    embed_sent_ = true;
    const char* unique = UniqueName();
    sd_bus_call_method_async(bus_, nullptr, kRegistry, kRootPath, kSocket, "Embed", &OnEmbedded, this, "(so)",
                             unique, kRootPath);
  }
}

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
}

void AtspiBridge::Emit(Node& node, const char* interface, const char* member, const char* detail, int detail1,
                       int detail2, const char* variant_type, ...) {
  if (!bus_ || !embed_sent_) return;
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
      case Change::kDescription:
        Emit(node, kEventObject, "PropertyChange", "accessible-description", 0, 0, "s", now.description.c_str());
        if (!now.description.empty() && (now.states & tk::a11y::kShowing)) described_.push_back(node.Id());
        break;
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

void AtspiBridge::EmitFocus(Node* focused) {
  uint64_t id = focused ? focused->Id() : 0;
  if (id == told_focus_) return;
  if (auto it = known_.find(told_focus_); it != known_.end())
    Emit(*it->second.node, kEventObject, "StateChanged", "focused", 0, 0, "i", 0);
  told_focus_ = id;
  if (!focused) return;
  Remember(*focused);
  Emit(*focused, kEventObject, "StateChanged", "focused", 1, 0, "i", 0);
  Emit(*focused, kEventFocus, "Focus", "", 0, 0, "i", 0);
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
  if (dirty_) {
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
  uint64_t was_focus = told_focus_;
  if (focus_pending_) {
    focus_pending_ = false;
    // Only a focused node is told as focused (a window in the background keeps its focus quietly).
    EmitFocus(focus_ && (focus_->GetStates() & tk::a11y::kFocused) ? focus_ : nullptr);
  }
  // Readers speak a description as the focus reaches its node. New words on a node the focus has not
  // just reached would go unheard (an answer by a reader's action leaves the focus where it was), so
  // readers that take announcements are given them, politely; the words of a node just focused are
  // not announced too, or they would be heard twice.
  uint64_t just_focused = told_focus_ != was_focus ? told_focus_ : 0;
  for (uint64_t id : described_)
    if (auto it = known_.find(id); it != known_.end() && id != just_focused)
      Emit(*it->second.node, kEventObject, "Announcement", "", kPolite, 0, "s", it->second.told.description.c_str());
  described_.clear();
}

}  // namespace atspi
