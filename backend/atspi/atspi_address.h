#pragma once
// A D-Bus address's Unix socket: the first entry of the address list whose transport is "unix" with a
// path= or abstract= key, its value unescaped (%XX). Pure, so that it is tested without a bus.
#include <string>

namespace atspi {

struct UnixSocket {
  std::string name;    // the path, or the abstract name without its leading NUL
  bool abstract = false;
};

// False when no entry names a Unix socket this way, or a value is badly escaped or too long for one.
bool UnixSocketOf(const char* address, UnixSocket* socket);

}  // namespace atspi
