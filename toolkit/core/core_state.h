#pragma once
// The core layer's part of the toolkit context (toolkit/app/context.h), over the graphics layer's: the
// component classes by name, the exception reporter, whoever listens for accessibility changes, and
// the count of accessible nodes. The class registry, ReportException and the notices reach the
// current context's part through CurrentCore().
#include <cstdint>
#include <map>
#include <string>

#include "toolkit/accessibility/accessible.h"
#include "toolkit/core/class_registry.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/graphics/graphics_state.h"

namespace tk {

struct CoreState : GraphicsState {
  std::map<std::string, ClassRegistry::Factory, std::less<>> classes;
  ExceptionReporter exception_reporter;  // empty: one line on standard error
  a11y::Observer* accessibility_observer = nullptr;
  std::uint64_t last_node_id = 0;

 protected:
  CoreState() = default;
};

// Throws std::logic_error when no context is current.
CoreState& CurrentCore();
// Null when no context is current: for what may run after the last context has gone.
CoreState* CurrentCoreIfAny();

// An id for a new accessible node: one the current context never gave before.
std::uint64_t NewNodeId();

}  // namespace tk
