/*
 * Asks for a property through xcb and hands the reply's type, format and data to the caller's
 * unpack function, which accepts or rejects them. The reply is freed when ReadProperty returns, so
 * both readers copy the value out first. A failed request, an absent property and an unusable
 * value all end as an empty optional.
 */
#include "backend/x11/window_property.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace backend {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

// One GetProperty, asked through the connection's xcb side: an error (a window gone meanwhile) comes
// back with the reply instead of going to the error handler, and reads as no value. `unpack` sees the
// value only when there is one.
template <class Unpack>
auto ReadProperty(Display* display, Window window, Atom property, Atom type, long longs, Unpack unpack)
    -> decltype(unpack(Atom{}, 0, nullptr, 0ul, 0ul)) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window), static_cast<xcb_atom_t>(property),
                       static_cast<xcb_atom_t>(type), 0, static_cast<std::uint32_t>(longs));
  xcb_generic_error_t* error = nullptr;
  std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(connection, cookie, &error));
  // The error is the caller's to free, as the reply is; it is null when the request succeeded.
  std::free(error);
  if (!reply || reply->type == XCB_NONE) return {};
  return unpack(reply->type, reply->format, static_cast<unsigned char*>(xcb_get_property_value(reply.get())),
              static_cast<unsigned long>(reply->value_len), static_cast<unsigned long>(reply->bytes_after));
}

}  // namespace

std::optional<std::string> ReadBytesProperty(Display* display, Window window, Atom property, Atom type,
                                             long max_bytes) {
  // The request counts in 4-byte units: 4096 bytes are asked for as 1024.
  return ReadProperty(display, window, property, type, max_bytes / 4,
                      [&](Atom got, int format, unsigned char* data, unsigned long count,
                          unsigned long remaining) -> std::optional<std::string> {
                        // Bytes left on the server mean the value is longer than the limit; it is
                        // refused rather than cut short.
                        if (format != 8 || remaining != 0 || (type != AnyPropertyType && got != type)) return {};
                        return std::string(reinterpret_cast<const char*>(data), count);
                      });
}

std::optional<std::vector<long>> ReadLongsProperty(Display* display, Window window, Atom property, Atom type,
                                                   long count) {
  return ReadProperty(display, window, property, type, count,
                      [&](Atom got, int format, unsigned char* data, unsigned long items,
                          unsigned long) -> std::optional<std::vector<long>> {
                        if (format != 32 || got != type || items != static_cast<unsigned long>(count)) return {};
                        const auto* v = reinterpret_cast<const std::uint32_t*>(data);
                        // The reply packs each item into 32 bits, while a long may have 64, so the
                        // items are widened one by one, without sign: 0xFFFFFFFF becomes
                        // 4294967295 in a 64-bit long.
                        return std::vector<long>(v, v + count);
                      });
}

}  // namespace backend
