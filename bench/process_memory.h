#pragma once
// What a running process costs the machine in memory, as the kernel sums it over its mappings
// (/proc/PID/smaps_rollup). Resident size counts every page mapped, also the shared and clean pages
// of libraries and files that other processes use too or that the kernel can drop at will; private
// dirty pages are what this process alone holds and nobody can take back but by swapping.
#include <sys/types.h>

#include <optional>

namespace bench {

struct ProcessMemory {
  double rss_mib = 0;            // resident now
  double pss_mib = 0;            // resident, each shared page divided among the processes sharing it
  double private_mib = 0;        // Private_Clean + Private_Dirty: what ending the process would free
  double private_dirty_mib = 0;  // Private_Dirty alone: written by this process, backed by nothing
};

// Nullopt when the process is gone or its record cannot be read.
std::optional<ProcessMemory> ReadProcessMemory(pid_t pid);

}  // namespace bench
