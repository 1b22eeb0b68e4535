#pragma once
// How each of the protocol's methods and properties is served, said once: the bridge comes as the
// registration's userdata, the node from the call's path; a method's arguments are read by their
// types and handed to the handler, whose appended values are the reply, or whose error is the answer.
// A handler is `int F(Call&, sd_bus_message* reply, Args...)`; Method<F> and Property<F> adapt it.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <tuple>

#include "backend/atspi/atspi_bridge.h"

namespace atspi {

struct Call {
  AtspiBridge& bridge;
  Node& node;
  sd_bus_error* error;
};

// A boolean argument: D-Bus reads it into an int.
struct Flag {
  int value = 0;
};

namespace serve {

template <class T> inline constexpr char kType = 0;
template <> inline constexpr char kType<int> = 'i';
template <> inline constexpr char kType<std::uint32_t> = 'u';
template <> inline constexpr char kType<Flag> = 'b';
template <> inline constexpr char kType<const char*> = 's';  // valid while the call lasts
template <class... Args> inline constexpr char kSignature[] = {kType<Args>..., '\0'};

template <class T> T* Target(T& a) { return &a; }
inline int* Target(Flag& f) { return &f.value; }

inline Node* Resolve(void* bridge, const char* path) {
  return path ? static_cast<AtspiBridge*>(bridge)->NodeAt(path) : nullptr;
}

inline int NoSuchObject(sd_bus_error* error) {
  // Gone between sd-bus finding it and the call reaching us (a handler before it hid it).
  return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_OBJECT, "No such object");
}

template <class... Args>
int Serve(sd_bus_message* m, void* bridge, sd_bus_error* error, int (*handler)(Call&, sd_bus_message*, Args...)) {
  static_assert(((kType<Args> != 0) && ...), "an argument of a type D-Bus has no letter for");
  Node* node = Resolve(bridge, sd_bus_message_get_path(m));
  if (!node) return NoSuchObject(error);
  std::tuple<Args...> args{};
  if constexpr (sizeof...(Args) > 0) {
    int r = std::apply([&](auto&... a) { return sd_bus_message_read(m, kSignature<Args...>, Target(a)...); }, args);
    if (r < 0) return r;
  }
  Call call{*static_cast<AtspiBridge*>(bridge), *node, error};
  sd_bus_message* reply = nullptr;
  int r = sd_bus_message_new_method_return(m, &reply);
  if (r >= 0) r = std::apply([&](auto... a) { return handler(call, reply, a...); }, args);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

}  // namespace serve

template <auto F>
int Method(sd_bus_message* m, void* bridge, sd_bus_error* error) {
  return serve::Serve(m, bridge, error, F);
}

template <int (*F)(Call&, sd_bus_message*)>
int Property(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* bridge,
             sd_bus_error* error) {
  Node* node = serve::Resolve(bridge, path);
  if (!node) return serve::NoSuchObject(error);
  Call call{*static_cast<AtspiBridge*>(bridge), *node, error};
  return F(call, reply);
}

}  // namespace atspi
