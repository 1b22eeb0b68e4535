#pragma once
// Reading a window's property in one request: the one place that knows which parts of the reply say
// the value is usable. A window that has gone (a settings manager that quit) has no properties: no
// error is reported for it.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace backend {

// The bytes of an 8-bit property of `type` (or of any type, for AnyPropertyType), read whole; none
// when it is absent, of another type or format, or longer than `max_bytes`.
std::optional<std::string> ReadBytesProperty(Display* display, Window window, Atom property, Atom type,
                                             long max_bytes);

// The first `count` items of a 32-bit property of `type` (a long each, as Xlib's calls take them); none
// when it is absent, of another type or format, or has fewer items. Further items are not read.
std::optional<std::vector<long>> ReadLongsProperty(Display* display, Window window, Atom property, Atom type,
                                                   long count);

}  // namespace backend
