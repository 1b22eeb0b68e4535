// The bridge's connections. The accessibility bus is found through the session bus when there is one
// (an owner of org.a11y.Bus that says accessibility is on gives its address), else through the address
// the display publishes. Then it is followed for the whole run by what the session and the display say
// anyway, never by asking again and again: the bus's owner coming or going (NameOwnerChanged), its
// IsEnabled turning on (PropertiesChanged), the published address appearing or changing. When the
// connection is lost, all that was told over it is forgotten and the next bus is waited for the same
// way. An address the environment gives (AT_SPI_BUS_ADDRESS, as a sandbox does) is tried before all
// that, at each look. Nothing here ever starts the accessibility bus: every call to its name goes without auto-start.
#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "backend/atspi/atspi_bridge.h"
#include "backend/atspi/atspi_handshake.h"
#include "backend/atspi/atspi_interfaces.h"
#include "backend/atspi/atspi_protocol.h"

namespace atspi {
namespace {

constexpr char kBusName[] = "org.a11y.Bus";
constexpr char kBusPath[] = "/org/a11y/bus";
constexpr char kDBus[] = "org.freedesktop.DBus";
constexpr char kProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kRegistryPath[] = "/org/a11y/atspi/registry";
constexpr char kRegistryInterface[] = "org.a11y.atspi.Registry";

// No call of ours may wait for an answer longer than it takes a live bus to give one; a bus that never
// answers just leaves the call pending, and no timer is needed to give up on it. (A key sent to the
// readers is the one call with a bound, atspi_keys.h: the key acts when it passes.)
constexpr uint64_t kNoTimeout = UINT64_MAX;

// The session's signals that may mean a new accessibility bus; nothing else of the session is sent us.
constexpr char kOwnerChangedRule[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg0='org.a11y.Bus'";
constexpr char kStatusChangedRule[] =
    "type='signal',path='/org/a11y/bus',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
    "arg0='org.a11y.Status'";

bool ReadBool(sd_bus_message* m) {
  int value = 0;
  return sd_bus_message_read(m, "b", &value) > 0 && value;
}

// A connection to `address` as a client of its bus, to be started (sd_bus_start does not wait). With
// `handshake`, a Unix socket's handshake goes step by step through it.
sd_bus* NewConnection(const char* address, Handshake* handshake = nullptr) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return nullptr;
  bool stepwise = handshake && handshake->Start(address, bus);
  if ((!stepwise && sd_bus_set_address(bus, address) < 0) || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_set_method_call_timeout(bus, kNoTimeout) < 0)
    return sd_bus_unref(bus);
  return bus;
}

void Drop(sd_bus*& bus) {
  // Not flushed: a bus that stopped reading would hold us for ever. What we send goes out at once
  // whenever the socket takes it (the answer to a last action, say).
  if (bus) sd_bus_close_unref(bus);
  bus = nullptr;
}

}  // namespace

AtspiBridge::Link::~Link() { Drop(bus); }

AtspiBridge::~AtspiBridge() {
  link_.reset();
  Drop(session_);
}

void AtspiBridge::Start() { OpenSession(); }

bool AtspiBridge::OpenSession() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (session_ || !address || !*address) return session_ != nullptr;
  session_ = NewConnection(address);
  if (!session_) return false;
  if (sd_bus_start(session_) < 0 ||
      sd_bus_add_match_async(session_, nullptr, kOwnerChangedRule, &OnOwnerChanged, nullptr, this) < 0 ||
      sd_bus_add_match_async(session_, nullptr, kStatusChangedRule, &OnStatusChanged, nullptr, this) < 0) {
    Drop(session_);
    return false;
  }
  return true;
}

void AtspiBridge::BusPublished(const char* address) {
  published_ = address ? address : "";
  BusMayHaveChanged();
}

void AtspiBridge::BusMayHaveChanged() {
  if (link_) look_again_ = true;
  else Look();
}

void AtspiBridge::Look() {
  if (link_) return;
  // A sandbox hands its application the accessibility bus (a filtering proxy of it) here, with no
  // session bus to ask and no published address it could reach: the one it names comes first.
  const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
  if (given && *given && Connect(given)) return;
  // A session bus that was not there at start may be now: the display's address is the sign.
  if (session_ || OpenSession()) {
    sd_bus_call_method_async(session_, nullptr, kDBus, "/org/freedesktop/DBus", kDBus, "NameHasOwner", &OnHasOwner,
                             this, "s", kBusName);
    return;
  }
  if (!published_.empty()) Connect(published_.c_str());
}

// A call to org.a11y.Bus that does not start it: its owner may have gone since we last heard.
void AtspiBridge::AskBus(const char* interface, const char* member, const char* argument,
                         sd_bus_message_handler_t answer) {
  sd_bus_message* m = nullptr;
  if (sd_bus_message_new_method_call(session_, &m, kBusName, kBusPath, interface, member) >= 0 &&
      sd_bus_message_set_auto_start(m, 0) >= 0 && (!argument || sd_bus_message_append(m, "s", argument) >= 0))
    sd_bus_call_async(session_, nullptr, m, answer, this, 0);
  sd_bus_message_unref(m);
}

int AtspiBridge::OnHasOwner(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  // Nobody runs the bus: its owner's arrival will tell us.
  if (self->link_ || sd_bus_message_is_method_error(m, nullptr) || !ReadBool(m)) return 0;
  self->AskBus(kProperties, "GetAll", "org.a11y.Status", &OnStatus);
  return 0;
}

// GetAll's answer: a{sv} with IsEnabled and ScreenReaderEnabled among others.
int AtspiBridge::OnStatus(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  if (sd_bus_message_is_method_error(m, nullptr) || self->link_) return 0;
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
  // Off: its turning on will tell us.
  if (enabled) self->AskBus(kBusName, "GetAddress", nullptr, &OnAddress);
  return 0;
}

int AtspiBridge::OnAddress(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  const char* address = nullptr;
  if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "s", &address) <= 0 || !*address ||
      self->link_)
    return 0;
  self->Connect(address);
  return 0;
}

int AtspiBridge::OnOwnerChanged(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
  if (sd_bus_message_read(m, "sss", &name, &old_owner, &new_owner) <= 0 || std::strcmp(name, kBusName) != 0) return 0;
  if (*new_owner) self->BusMayHaveChanged();
  else if (self->link_) self->look_again_ = true;  // ours may be going with it
  return 0;
}

int AtspiBridge::OnStatusChanged(sd_bus_message*, void* self_ptr, sd_bus_error*) {
  // Only ever turned on while we wait; turning it off leaves a connected bridge as it is.
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  if (!self->link_) self->Look();
  return 0;
}

bool AtspiBridge::Connect(const char* address) {
  auto link = std::make_unique<Link>();
  // The accessibility bus may be behind a sandbox's proxy, which only takes a handshake step by step.
  link->bus = NewConnection(address, &link->handshake);
  if (!link->bus || Serve(std::move(link)) < 0 || sd_bus_start(link_->bus) < 0 ||
      sd_bus_match_signal_async(link_->bus, nullptr, nullptr, kRegistryPath, kRegistryInterface,
                                "EventListenerRegistered", &OnListenerRegistered, nullptr, this) < 0 ||
      sd_bus_match_signal_async(link_->bus, nullptr, nullptr, kRegistryPath, kRegistryInterface,
                                "EventListenerDeregistered", &OnListenerDeregistered, nullptr, this) < 0) {
    link_.reset();
    return false;
  }
  link_->keys = std::make_unique<AtspiKeys>(link_->bus, host_);
  look_again_ = false;
  return true;
}

int AtspiBridge::Serve(sd_bus* bus) {
  auto link = std::make_unique<Link>();
  link->bus = sd_bus_ref(bus);
  return Serve(std::move(link));
}

int AtspiBridge::Serve(std::unique_ptr<Link> link) {
  link_ = std::move(link);
  return RegisterInterfaces(link_->bus, *this);
}

void AtspiBridge::ConnectionLost() {
  // Keys waiting for the readers act now, in order; then everything of the connection goes with it.
  if (link_ && link_->keys) link_->keys->Drop();
  link_.reset();
  if (look_again_) {
    look_again_ = false;
    Look();
  }
}

void AtspiBridge::SessionLost() {
  Drop(session_);
  // Not opened again here: a bus that takes us and drops us again would be knocked on in a loop.
  if (!link_ && !published_.empty()) Connect(published_.c_str());
}

int AtspiBridge::OnEmbedded(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  const char *name = nullptr, *path = nullptr;
  if (self->link_ && !sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "(so)", &name, &path) > 0) {
    self->link_->desktop_name = name;
    self->link_->desktop_path = path;
  }
  return 0;
}

// Events go out only while somebody listens. A listener's arrival is believed at once; a departure
// is checked with the registry, as others may still listen.
void AtspiBridge::AskListeners() {
  link_->asked_at = link_->registrations;
  sd_bus_call_method_async(link_->bus, nullptr, kRegistry, kRegistryPath, kRegistryInterface, "GetRegisteredEvents",
                           &OnListeners, this, "");
}

int AtspiBridge::OnListenerRegistered(sd_bus_message*, void* self_ptr, sd_bus_error*) {
  if (Link* link = static_cast<AtspiBridge*>(self_ptr)->link_.get()) {
    ++link->registrations;
    link->listened = true;
  }
  return 0;
}

int AtspiBridge::OnListenerDeregistered(sd_bus_message*, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiBridge*>(self_ptr);
  if (self->link_) self->AskListeners();
  return 0;
}

// GetRegisteredEvents's answer: a(ss), each listener's bus name and event.
int AtspiBridge::OnListeners(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  Link* link = static_cast<AtspiBridge*>(self_ptr)->link_.get();
  if (!link || sd_bus_message_is_method_error(m, nullptr) || link->asked_at != link->registrations ||
      sd_bus_message_enter_container(m, 'a', "(ss)") <= 0)
    return 0;  // no registry to ask, or somebody came since: everybody may listen
  link->listened = sd_bus_message_at_end(m, false) <= 0;
  return 0;
}

int AtspiBridge::PollFds(pollfd* fds, int capacity) {
  int n = 0;
  // The bus's answer to the handshake, while it is awaited.
  if (link_ && link_->handshake.Fd() >= 0 && n < capacity) fds[n++] = {link_->handshake.Fd(), POLLIN, 0};
  for (sd_bus* bus : {link_ ? link_->bus : nullptr, session_}) {
    if (!bus || n >= capacity) continue;
    int fd = sd_bus_get_fd(bus), events = sd_bus_get_events(bus);
    // A closed connection is still waited on for its hang-up, so that Dispatch lets it go.
    if (fd >= 0) fds[n++] = {fd, static_cast<short>(events < 0 ? POLLIN : events), 0};
  }
  return n;
}

bool AtspiBridge::Pending() { return Timeout() == 0; }

std::uint64_t NowUsec() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
}

int AtspiBridge::Timeout() {
  // sd-bus gives a moment on the monotonic clock: 0 for at once, none (UINT64_MAX) for no wait of ours.
  uint64_t first = UINT64_MAX;
  for (sd_bus* bus : {link_ ? link_->bus : nullptr, session_}) {
    uint64_t when = 0;
    if (bus && sd_bus_get_timeout(bus, &when) > 0 && when < first) first = when;
  }
  if (link_ && link_->hold_ends && link_->hold_ends < first) first = link_->hold_ends;
  if (first == UINT64_MAX) return -1;
  uint64_t now_usec = NowUsec();
  if (first <= now_usec) return 0;
  // Rounded up, so that the wait never ends a little early and turns the loop for nothing.
  uint64_t ms = (first - now_usec + 999) / 1000;
  return ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
}

void AtspiBridge::Dispatch() {
  if (link_ && link_->hold_ends && link_->hold_ends <= NowUsec()) link_->telling.EndHold();
  if (link_ && link_->handshake.Fd() >= 0 && link_->handshake.Advance(link_->bus) < 0) ConnectionLost();
  for (bool accessibility : {false, true}) {
    sd_bus* bus = accessibility ? (link_ ? link_->bus : nullptr) : session_;
    int r = 0;
    // A bounded number of messages per turn, so that a flood cannot starve the display; and none
    // after one that changed what clients are told (an action that switched pages), so that its
    // events go out at the loop's next flush, before the answer to anything asked after it. (A focus
    // change in a window in the background is not told until it is active: no reason to stop.)
    for (int i = 0; bus && i < 64; ++i) {
      r = sd_bus_process(bus, nullptr);
      if (r <= 0 || (link_ && link_->telling.HasNews(host_.Root()))) break;
    }
    if (bus && (r < 0 || sd_bus_is_open(bus) <= 0)) accessibility ? ConnectionLost() : SessionLost();
  }
  if (link_ && !link_->embed_sent && sd_bus_is_ready(link_->bus) > 0) {
    link_->embed_sent = true;
    const char* unique = UniqueName();
    sd_bus_call_method_async(link_->bus, nullptr, kRegistry, kRootPath, kSocket, "Embed", &OnEmbedded, this, "(so)",
                             unique, kRootPath);
    AskListeners();
    if (link_->keys) link_->keys->AskListeners();
  }
}

}  // namespace atspi
