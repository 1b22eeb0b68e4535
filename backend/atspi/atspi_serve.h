#pragma once
// How each of the protocol's methods and properties is served, said once: the bridge comes as the
// registration's userdata, the node from the call's path; a method's arguments are read by their
// types and handed to the handler, whose appended values are the reply, or whose error is the answer.
// A handler is `int F(Call&, sd_bus_message* reply, Args...)`; Method<F> and Property<F> adapt it, and
// a table's row names a method by ATSPI_METHOD(name, reply signature, F): what it takes is F's arguments.
#include <systemd/sd-bus.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "backend/atspi/atspi_bridge.h"
#include "backend/atspi/atspi_collection.h"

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

// An object path argument (another node of ours, say), valid while the call lasts.
struct ObjectPath {
  const char* value = nullptr;
};

namespace serve {

// Each argument type's D-Bus signature; a handler's signature is its arguments' in order, so the
// tables never spell it out (ATSPI_METHOD below).
template <class T> inline constexpr std::string_view kType{};
template <> inline constexpr std::string_view kType<int> = "i";
template <> inline constexpr std::string_view kType<std::uint32_t> = "u";
template <> inline constexpr std::string_view kType<Flag> = "b";
template <> inline constexpr std::string_view kType<const char*> = "s";  // valid while the call lasts
template <> inline constexpr std::string_view kType<ObjectPath> = "o";
template <> inline constexpr std::string_view kType<MatchRule> = "(aiia{ss}iaiiasib)";

template <class... Args> struct Joined {
  static constexpr auto kText = [] {
    std::array<char, (kType<Args>.size() + ... + 0) + 1> text{};
    std::size_t n = 0;
    for (std::string_view part : {std::string_view(), kType<Args>...})
      for (char c : part) text[n++] = c;
    return text;
  }();
};

template <class... Args>
constexpr const char* SignatureOf(int (*)(Call&, sd_bus_message*, Args...)) {
  static_assert((!kType<std::decay_t<Args>>.empty() && ...), "an argument of a type D-Bus has no signature for");
  return Joined<std::decay_t<Args>...>::kText.data();
}
template <auto F> inline constexpr const char* kArgumentsOf = SignatureOf(F);

// Reads one argument; a rule is read into its sets (atspi_interfaces.cpp).
template <class T> int Read(sd_bus_message* m, T& a) { return sd_bus_message_read_basic(m, kType<T>[0], &a); }
inline int Read(sd_bus_message* m, Flag& f) { return sd_bus_message_read_basic(m, 'b', &f.value); }
inline int Read(sd_bus_message* m, ObjectPath& p) { return sd_bus_message_read_basic(m, 'o', &p.value); }
int Read(sd_bus_message* m, MatchRule& rule);

// The node a reader's call is on, which is then asked.
inline Node* Resolve(void* bridge, const char* path) {
  auto* b = static_cast<AtspiBridge*>(bridge);
  Node* node = path ? b->NodeAt(path) : nullptr;
  if (node) b->Asked(*node);
  return node;
}

inline int NoSuchObject(sd_bus_error* error) {
  // Gone between sd-bus finding it and the call reaching us (a handler before it hid it).
  return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_OBJECT, "No such object");
}

template <class... Args>
int Serve(sd_bus_message* m, void* bridge, sd_bus_error* error, int (*handler)(Call&, sd_bus_message*, Args...)) {
  Node* node = Resolve(bridge, sd_bus_message_get_path(m));
  if (!node) return NoSuchObject(error);
  std::tuple<std::decay_t<Args>...> args{};
  int r = 0;
  std::apply([&](auto&... a) { ((r = r < 0 ? r : Read(m, a)), ...); }, args);
  if (r < 0) return r;
  Call call{*static_cast<AtspiBridge*>(bridge), *node, error};
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(m, &reply);
  if (r >= 0) r = std::apply([&](auto&... a) { return handler(call, reply, a...); }, args);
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

// A method's row in an interface table: the signature it takes comes from the handler's arguments, so
// that the two cannot disagree. The handler comes last, as it may hold commas (Refuse<int, int>).
#define ATSPI_METHOD(member, result, ...)                                                              \
  SD_BUS_METHOD(member, (::atspi::serve::kArgumentsOf<__VA_ARGS__>), result, (::atspi::Method<__VA_ARGS__>), \
                SD_BUS_VTABLE_UNPRIVILEGED)
