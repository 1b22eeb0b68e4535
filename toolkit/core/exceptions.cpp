/*
 * Hands exceptions to the current context's reporter, or prints them when there is no context or
 * no reporter.
 */
#include "toolkit/core/exceptions.h"

#include <cstdio>
#include <typeinfo>

#include "toolkit/base/program_name.h"
#include "toolkit/core/core_state.h"

namespace tk {

void ReportException(const std::exception& e) {
  CoreState* core = CurrentCoreIfAny();
  if (core && core->exception_reporter) {
    core->exception_reporter(e);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", ProgramName(), e.what());
}

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) {
  // After the swap the parameter holds the previous reporter; without a context CurrentCore()
  // throws.
  std::swap(CurrentCore().exception_reporter, reporter);
  return reporter;
}

}  // namespace tk
