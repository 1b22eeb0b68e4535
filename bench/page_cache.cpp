/*
 * Lists the files a live process maps, from /proc, and empties the page cache whole or, failing
 * that, file by file.
 */
#include "bench/page_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

namespace bench {

std::vector<std::string> MappedFiles(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  // A file mapped in several segments is kept once.
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    auto slash = line.find('/');
    if (slash != std::string::npos && line.find(" (deleted)") == std::string::npos) files.insert(line.substr(slash));
  }
  return {files.begin(), files.end()};
}

Eviction EmptyPageCache(const std::vector<std::string>& files) {
  sync();  // dirty pages cannot be dropped
  // The stream buffers the write, so a refusal by the kernel shows only at the flush.
  if (std::ofstream drop("/proc/sys/vm/drop_caches"); drop && (drop << "1\n") && drop.flush())
    return Eviction::kWholeCache;
  for (const std::string& file : files) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // Length 0 means up to the end of the file.
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
  return Eviction::kFiles;
}

}  // namespace bench
