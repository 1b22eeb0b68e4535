#include "bench/page_faults.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

long MinorFaults(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // The command name, in parentheses, may hold spaces: the fields are counted after its closing one.
  auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  // After the name: state (3), ppid, pgrp, session, tty_nr, tpgid, flags, minflt (10).
  for (int i = 3; i <= 10; ++i)
    if (!(fields >> field)) return -1;
  return std::stol(field);
}

}  // namespace bench
