#pragma once
// A cold start for the start-up probe: the page cache emptied of what a program reads, as after the
// machine boots. Pages that running processes (the X server, the desktop) keep mapped stay either way,
// as they would on a booted machine.
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// The files a running process maps (its program, libraries, fonts, caches).
std::vector<std::string> MappedFiles(pid_t pid);

// Drops the whole page cache (as root, where /proc/sys/vm/drop_caches may be written); otherwise
// asks the kernel to forget `files`' cached pages. Returns which of the two it did.
enum class Eviction { kWholeCache, kFiles };
Eviction EmptyPageCache(const std::vector<std::string>& files);

}  // namespace bench
