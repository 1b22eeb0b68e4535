/*
 * Gathers descriptors for one poll call, then tells range by range which had events.
 */
#include "backend/x11/descriptor_set.h"

#include <cerrno>

namespace backend {

DescriptorSet::Range DescriptorSet::Add(int fd, short events) {
  fds_.push_back({fd, events, 0});
  return {static_cast<int>(fds_.size()) - 1, 1};
}

bool DescriptorSet::Wait(int timeout_ms) {
  for (pollfd& p : fds_) p.revents = 0;
  for (;;) {
    if (poll(fds_.data(), fds_.size(), timeout_ms) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool DescriptorSet::Ready(Range range) const {
  // Errors and hang-ups count too: poll reports POLLERR and POLLHUP even when not asked for.
  for (int i = range.first; i < range.first + range.count; ++i)
    if (fds_[i].revents != 0) return true;
  return false;
}

}  // namespace backend
