#pragma once
// Page faults, counted by the kernel for a running process: pages first touched, which a virtual
// machine can make dear (on one shared host we measured on, 12 µs for each page of fresh memory), so
// the count tells apart what the timings of one host cannot.
#include <sys/types.h>

namespace bench {

// The faults so far that the page cache or fresh memory served (no disk read); -1 when the process
// is gone or its record cannot be read.
long MinorFaults(pid_t pid);

}  // namespace bench
