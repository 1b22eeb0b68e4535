#pragma once
// What happens to an exception that escapes an event handler: it is reported and the program goes on.
#include <exception>
#include <functional>
#include <stdexcept>

namespace tk {

using ExceptionReporter = std::function<void(const std::exception&)>;

// By default one line on standard error naming the exception.
void ReportException(const std::exception& e);
// Replaces the reporter (tests collect reports); returns the previous one.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

// Runs `action`, reporting whatever it throws.
template <class F>
void Guarded(F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ReportException(e);
  } catch (...) {
    ReportException(std::runtime_error("unknown exception"));
  }
}

}  // namespace tk
