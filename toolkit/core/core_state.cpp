/*
 * Finds the core's part of the current context, by a cast that gives null when there is none.
 */
#include "toolkit/core/core_state.h"

#include <stdexcept>

namespace tk {

CoreState* CurrentCoreIfAny() { return dynamic_cast<CoreState*>(CurrentContextIfAny()); }

CoreState& CurrentCore() {
  CoreState* core = CurrentCoreIfAny();
  if (!core) throw std::logic_error("no toolkit context: create one (tk::CreateContext) first");
  return *core;
}

// Incremented first, so a context's ids start at 1.
std::uint64_t NewNodeId() { return ++CurrentCore().last_node_id; }

}  // namespace tk
