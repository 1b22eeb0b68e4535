#include "backend/atspi/atspi_keys.h"

#include "backend/atspi/atspi_protocol.h"

namespace atspi {
namespace {

constexpr char kControllerPath[] = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr char kController[] = "org.a11y.atspi.DeviceEventController";
constexpr char kListener[] = "org.a11y.atspi.DeviceEventListener";
// The registry's key event: its kind, press or release.
constexpr std::uint32_t kKeyPressed = 0, kKeyReleased = 1;

// A keystroke listener as the registry describes it, (souua(iisi)u(bbb)): its name, path, kind,
// event kinds, keys, modifiers, and mode (synchronous, preemptive, global). Keys sent by an
// application reach only the listeners that are not global; true for one of those.
bool ReadsApplicationKeys(sd_bus_message* m) {
  const char *name = nullptr, *path = nullptr;
  std::uint32_t kind = 0, kinds = 0, mask = 0;
  int synchronous = 0, preemptive = 0, global = 0;
  return sd_bus_message_read(m, "souu", &name, &path, &kind, &kinds) > 0 && sd_bus_message_skip(m, "a(iisi)") >= 0 &&
         sd_bus_message_read(m, "u(bbb)", &mask, &synchronous, &preemptive, &global) > 0 && !global;
}

}  // namespace

AtspiKeys::AtspiKeys(sd_bus* bus, tk::a11y::Host& host) : bus_(bus), host_(host) {
  // Floating: they go with the connection, and this goes with it too.
  sd_bus_match_signal_async(bus_, nullptr, nullptr, kControllerPath, kListener, "KeystrokeListenerRegistered",
                            &OnRegistered, nullptr, this);
  sd_bus_match_signal_async(bus_, nullptr, nullptr, kControllerPath, kListener, "KeystrokeListenerDeregistered",
                            &OnDeregistered, nullptr, this);
}

void AtspiKeys::AskListeners() {
  asked_at_ = registrations_;
  sd_bus_call_method_async(bus_, nullptr, kRegistry, kControllerPath, kController, "GetKeystrokeListeners",
                           &OnListeners, this, "");
}

int AtspiKeys::OnRegistered(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiKeys*>(self_ptr);
  ++self->registrations_;
  if (sd_bus_message_enter_container(m, 'r', "souua(iisi)u(bbb)") > 0 && ReadsApplicationKeys(m))
    self->listened_ = true;
  return 0;
}

// Others may still listen: the registry is asked.
int AtspiKeys::OnDeregistered(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<AtspiKeys*>(self)->AskListeners();
  return 0;
}

// GetKeystrokeListeners's answer: a(souua(iisi)u(bbb)).
int AtspiKeys::OnListeners(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiKeys*>(self_ptr);
  if (sd_bus_message_is_method_error(m, nullptr) || self->asked_at_ != self->registrations_ ||
      sd_bus_message_enter_container(m, 'a', "(souua(iisi)u(bbb))") <= 0)
    return 0;  // no answer, or somebody came since: as it was
  bool listened = false;
  while (!listened && sd_bus_message_enter_container(m, 'r', "souua(iisi)u(bbb)") > 0) {
    listened = ReadsApplicationKeys(m);
    if (!listened && sd_bus_message_exit_container(m) < 0) break;
  }
  self->listened_ = listened;
  return 0;
}

bool AtspiKeys::Take(const tk::KeyInput& key) {
  if (!listened_ && order_.Empty()) return false;
  // Behind keys still waiting, a key nobody hears waits for them, so that keys act in order.
  order_.Add(key, listened_ ? Send(key) : 0);
  order_.Release([this](const tk::KeyInput& k) { host_.KeyUnclaimed(k); });
  return true;
}

// The call goes out now; its answer, or the bound, comes through the loop's wait. 0 when it could
// not be sent. The event is (uiiiisb): kind, key symbol, key code, modifiers, time, name, whether it
// is text. The introspection data says (uiuuisb), but the registry takes only 32-bit signed code and
// modifiers (or 16-bit, as older toolkits send them) and refuses that form as invalid arguments.
std::uint64_t AtspiKeys::Send(const tk::KeyInput& key) {
  sd_bus_message* m = nullptr;
  std::uint64_t cookie = 0;
  // A one-character name is the key's text ("a"); others name a key that types nothing ("Tab").
  int text = key.name.size() == 1;
  if (sd_bus_message_new_method_call(bus_, &m, kRegistry, kControllerPath, kController, "NotifyListenersSync") >= 0 &&
      sd_bus_message_append(m, "(uiiiisb)", key.pressed ? kKeyPressed : kKeyReleased, static_cast<int>(key.symbol),
                            static_cast<int>(key.code), static_cast<int>(key.state), static_cast<int>(key.time),
                            key.name.c_str(), text) >= 0 &&
      sd_bus_call_async(bus_, nullptr, m, &OnAnswer, this, kKeyAnswerBound) >= 0)
    sd_bus_message_get_cookie(m, &cookie);
  sd_bus_message_unref(m);
  return cookie;
}

// The readers' answer (b: consumed), an error, or the bound passed (an error sd-bus makes): only a
// true answer keeps the key from acting.
int AtspiKeys::OnAnswer(sd_bus_message* m, void* self_ptr, sd_bus_error*) {
  auto* self = static_cast<AtspiKeys*>(self_ptr);
  std::uint64_t call = 0;
  int consumed = 0;
  if (sd_bus_message_get_reply_cookie(m, &call) < 0) return 0;
  if (!sd_bus_message_is_method_error(m, nullptr) && sd_bus_message_read(m, "b", &consumed) <= 0) consumed = 0;
  self->order_.Answered(call, consumed != 0);
  self->order_.Release([self](const tk::KeyInput& k) { self->host_.KeyUnclaimed(k); });
  return 0;
}

void AtspiKeys::Drop() {
  listened_ = false;
  order_.ReleaseAll([this](const tk::KeyInput& k) { host_.KeyUnclaimed(k); });
}

}  // namespace atspi
