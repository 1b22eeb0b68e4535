// The Unix socket a bus address names, as the accessibility bus's connection reads it before its
// step-by-step handshake: what a sandbox, a launcher or a hand-made bus gives, and what is no socket.
#include <gtest/gtest.h>

#include <string>

#include "backend/atspi/atspi_address.h"

namespace {

struct AddressCase {
  const char* address;
  bool found;
  const char* name;
  bool abstract;
};

TEST(AccessibilityAddress, TheSocketOfTheFirstUnixEntry) {
  const std::string longest(107, 'p'), too_long(108, 'p');
  const AddressCase cases[] = {
      {"unix:path=/run/flatpak/at-spi-bus", true, "/run/flatpak/at-spi-bus", false},
      {"unix:abstract=/tmp/dbus-Ab12,guid=0123456789abcdef0123456789abcdef", true, "/tmp/dbus-Ab12", true},
      {"unix:guid=0123,path=/tmp/a%20b%2Cc", true, "/tmp/a b,c", false},  // keys in any order, escapes
      {"tcp:host=127.0.0.1,port=1;unix:path=/tmp/second", true, "/tmp/second", false},
      {"unix:path=/tmp/bad%2", false, "", false},
      {"unix:path=/tmp/bad%zz", false, "", false},
      {"unix:path=/tmp/nul%00", false, "", false},
      {"unix:path=", false, "", false},
      {"unix:tmpdir=/tmp", false, "", false},
      {"unix:path", false, "", false},
      {"tcp:host=localhost,port=4000", false, "", false},
      {"", false, "", false},
      {nullptr, false, "", false},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.address ? c.address : "(null)");
    atspi::UnixSocket socket;
    ASSERT_EQ(atspi::UnixSocketOf(c.address, &socket), c.found);
    if (!c.found) continue;
    EXPECT_EQ(socket.name, c.name);
    EXPECT_EQ(socket.abstract, c.abstract);
  }
  // sun_path's 108 bytes hold a path and its terminating NUL.
  atspi::UnixSocket socket;
  EXPECT_TRUE(atspi::UnixSocketOf(("unix:path=" + longest).c_str(), &socket));
  EXPECT_FALSE(atspi::UnixSocketOf(("unix:path=" + too_long).c_str(), &socket));
}

}  // namespace
