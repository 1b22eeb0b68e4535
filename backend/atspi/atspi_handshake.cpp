#include "backend/atspi/atspi_handshake.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "backend/atspi/atspi_address.h"

namespace atspi {
namespace {

// What the bus would answer sd-bus's "AUTH EXTERNAL", "DATA" (sd-bus offers no descriptors here); the
// server's id is not ours to know, and sd-bus only keeps it.
constexpr char kLocalAnswer[] = "DATA\r\nOK 00000000000000000000000000000000\r\n";
constexpr char kBegin[] = "BEGIN\r\n";

bool SendAll(int fd, const std::string& data) {
  ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  return n == static_cast<ssize_t>(data.size());
}

int ConnectTo(const UnixSocket& socket_name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  size_t offset = socket_name.abstract ? 1 : 0;  // an abstract name begins with a NUL
  std::memcpy(address.sun_path + offset, socket_name.name.data(), socket_name.name.size());
  socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + socket_name.name.size() +
                                            (socket_name.abstract ? 0 : 1));
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void Handshake::Reset() {
  for (int* fd : {&bus_fd_, &ours_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  theirs_ = -1;  // sd-bus's, closed with its connection
  answer_.clear();
}

bool Handshake::Start(const char* address, sd_bus* bus) {
  Reset();
  UnixSocket name;
  if (!UnixSocketOf(address, &name)) return false;
  bus_fd_ = ConnectTo(name);
  // EXTERNAL: who we are is what the socket says; the identity sent is our user id's digits in hex.
  std::string hello(1, '\0');  // the credentials byte
  hello += "AUTH EXTERNAL ";
  for (char digit : std::to_string(getuid())) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(digit));
    hello += hex;
  }
  hello += "\r\n";
  int pair[2];
  if (bus_fd_ < 0 || !SendAll(bus_fd_, hello) ||
      socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) < 0) {
    Reset();
    return false;
  }
  theirs_ = pair[0];
  ours_ = pair[1];
  if (!SendAll(ours_, kLocalAnswer) || sd_bus_set_fd(bus, theirs_, theirs_) < 0 || sd_bus_negotiate_fds(bus, 0) < 0) {
    close(theirs_);
    Reset();
    return false;
  }
  return true;
}

int Handshake::Advance(sd_bus* bus) {
  if (bus_fd_ < 0) return 0;
  char buffer[256];
  ssize_t n = recv(bus_fd_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return -1;
  if (n > 0) answer_.append(buffer, static_cast<size_t>(n));
  size_t end = answer_.find("\r\n");
  if (end == std::string::npos) return answer_.size() > 512 ? -1 : 0;
  if (answer_.compare(0, 3, "OK ") != 0 || end + 2 != answer_.size()) return -1;  // refused, or more than asked
  // sd-bus has read our answer by now (it was there before it started); what it wrote after its
  // BEGIN goes to the bus after ours.
  for (int i = 0; i < 4; ++i) {
    int unread = 0;
    if (ioctl(theirs_, FIONREAD, &unread) < 0) return -1;
    if (unread == 0) break;
    if (sd_bus_process(bus, nullptr) < 0) return -1;
  }
  std::string written;
  for (ssize_t got; (got = recv(ours_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
    written.append(buffer, static_cast<size_t>(got));
  size_t begin = written.find(kBegin);
  int unread = 0;
  if (begin == std::string::npos || ioctl(theirs_, FIONREAD, &unread) < 0 || unread != 0 ||
      !SendAll(bus_fd_, kBegin + written.substr(begin + sizeof kBegin - 1)) ||
      dup3(bus_fd_, theirs_, O_CLOEXEC) < 0)
    return -1;
  close(bus_fd_);
  close(ours_);
  bus_fd_ = ours_ = theirs_ = -1;
  answer_.clear();
  return 1;
}

}  // namespace atspi
