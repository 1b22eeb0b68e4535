#pragma once
// The event loop's one wait: each part that has something to wait on (the display's connection, the
// accessibility bridge's buses) adds its descriptors, and the loop blocks on all of them at once,
// with no timeout but the bridge's own (a reader's answer to a key given up on): nothing happens
// while nothing arrives.
#include <poll.h>

#include <vector>

namespace backend {

class DescriptorSet {
 public:
  // Where one part's descriptors lie in the set.
  struct Range {
    int first = 0, count = 0;
  };

  void Clear() { fds_.clear(); }
  Range Add(int fd, short events);
  // Lets `fill(pollfd* fds, int capacity)` add up to `capacity` descriptors; it returns how many.
  template <class Fill>
  Range AddUpTo(int capacity, Fill&& fill) {
    int first = static_cast<int>(fds_.size());
    fds_.resize(first + capacity);
    int count = fill(fds_.data() + first, capacity);
    count = count < 0 ? 0 : count > capacity ? capacity : count;
    fds_.resize(first + count);
    return {first, count};
  }
  // Blocks until one descriptor is ready or `timeout_ms` has passed (-1: no end; 0: only looks); a
  // signal's interruption is waited through. False when the wait itself fails.
  bool Wait(int timeout_ms = -1);
  // Whether any descriptor of `range` had something after the last Wait.
  bool Ready(Range range) const;

 private:
  std::vector<pollfd> fds_;  // cleared, never shrunk: no allocation once the loop runs
};

}  // namespace backend
