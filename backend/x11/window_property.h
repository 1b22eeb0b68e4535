#pragma once
// Reading a window's property in one request, Xlib's copy freed: the one place that knows
// XGetWindowProperty's out-parameters and which of them say the value is usable.
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace backend {

// The bytes of an 8-bit property of `type` (or of any type, for AnyPropertyType), read whole; none
// when it is absent, of another type or format, or longer than `max_bytes`.
std::optional<std::string> ReadBytesProperty(Display* display, Window window, Atom property, Atom type,
                                             long max_bytes);

// The first `count` items of a 32-bit property of `type` (as Xlib hands them over, a long each); none
// when it is absent, of another type or format, or has fewer items. Further items are not read.
std::optional<std::vector<long>> ReadLongsProperty(Display* display, Window window, Atom property, Atom type,
                                                   long count);

}  // namespace backend
