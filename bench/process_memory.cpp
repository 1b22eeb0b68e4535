/*
 * Reads the kernel's memory totals for one process line by line, converts the wanted ones from KiB
 * to MiB and adds the two private kinds together.
 */
#include "bench/process_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

std::optional<ProcessMemory> ReadProcessMemory(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  ProcessMemory memory;
  bool read_any = false;
  // Lines such as "Private_Dirty:      1234 kB" after the header line of the summed mappings.
  for (std::string line; std::getline(rollup, line);) {
    std::istringstream fields(line);
    std::string key;
    double kib = 0;
    // The header's second word is the permissions, not a number, so extraction fails and skips it.
    if (!(fields >> key >> kib)) continue;
    const double mib = kib / 1024.0;
    if (key == "Rss:") memory.rss_mib = mib;
    else if (key == "Pss:") memory.pss_mib = mib;
    else if (key == "Private_Clean:") memory.private_mib += mib;
    else if (key == "Private_Dirty:") memory.private_mib += mib, memory.private_dirty_mib = mib;
    else continue;
    read_any = true;
  }
  // A file that did not open yields no lines and ends here, not as zeros.
  if (!read_any) return std::nullopt;
  return memory;
}

}  // namespace bench
