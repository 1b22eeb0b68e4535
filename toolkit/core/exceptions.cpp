#include "toolkit/core/exceptions.h"

#include <cerrno>
#include <cstdio>
#include <typeinfo>

namespace tk {
namespace {

ExceptionReporter& Reporter() {
  static ExceptionReporter reporter;
  return reporter;
}

}  // namespace

void ReportException(const std::exception& e) {
  if (Reporter()) {
    Reporter()(e);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, e.what());
}

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) {
  std::swap(Reporter(), reporter);
  return reporter;
}

}  // namespace tk
