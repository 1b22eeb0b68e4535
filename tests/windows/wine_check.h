#pragma once
// The few checks a test program run under Wine needs (no test framework is built for Windows): each
// failure prints its place and what was expected, and the program's exit code counts them.
#include <cstdio>

namespace wine_test {

inline int& Failures() {
  static int failures = 0;
  return failures;
}

inline bool Check(bool ok, const char* what, const char* file, int line, const char* context) {
  if (!ok) {
    ++Failures();
    std::printf("%s:%d: failed: %s%s%s\n", file, line, what, context[0] ? " -- " : "", context);
    std::fflush(stdout);
  }
  return ok;
}

}  // namespace wine_test

#define CHECK(cond) ::wine_test::Check(static_cast<bool>(cond), #cond, __FILE__, __LINE__, "")
#define CHECK_IN(cond, context) ::wine_test::Check(static_cast<bool>(cond), #cond, __FILE__, __LINE__, context)
