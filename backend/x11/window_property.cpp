#include "backend/x11/window_property.h"

namespace backend {
namespace {

// One XGetWindowProperty; `unpack` sees the value only when the request succeeded and left data.
template <class Unpack>
auto ReadProperty(Display* display, Window window, Atom property, Atom type, long longs, Unpack unpack)
    -> decltype(unpack(Atom{}, 0, nullptr, 0ul, 0ul)) {
  Atom got_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  decltype(unpack(Atom{}, 0, nullptr, 0ul, 0ul)) value;
  if (XGetWindowProperty(display, window, property, 0, longs, False, type, &got_type, &format, &count, &remaining,
                         &data) == Success &&
      data)
    value = unpack(got_type, format, data, count, remaining);
  if (data) XFree(data);
  return value;
}

}  // namespace

std::optional<std::string> ReadBytesProperty(Display* display, Window window, Atom property, Atom type,
                                             long max_bytes) {
  return ReadProperty(display, window, property, type, max_bytes / 4,
                      [&](Atom got, int format, unsigned char* data, unsigned long count,
                          unsigned long remaining) -> std::optional<std::string> {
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
                        const long* v = reinterpret_cast<const long*>(data);
                        return std::vector<long>(v, v + count);
                      });
}

}  // namespace backend
