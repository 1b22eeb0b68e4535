#include "toolkit/base/program_name.h"

#include <errno.h>
#include <stdlib.h>

#include <cstring>

namespace tk {

const char* ProgramName() {
#if defined(_WIN32)
  // The C runtime's copy of the path the program was started by.
  const char* path = _pgmptr ? _pgmptr : "";
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') path = c + 1;
  return path;
#else
  return program_invocation_short_name;
#endif
}

}  // namespace tk
