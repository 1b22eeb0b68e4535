/*
 * Keeps a plain pointer to the current context's core state, which MakeCurrent replaces without
 * owning either.
 */
#include "toolkit/core/core_state.h"

#include <stdexcept>

namespace tk {
namespace {
CoreState* g_current = nullptr;
}

CoreState& CurrentCore() {
  if (!g_current) throw std::logic_error("no toolkit context: create one (tk::CreateContext) first");
  return *g_current;
}

CoreState* CurrentCoreIfAny() { return g_current; }

// Raised before it is returned: from a count of 0 the first id is 1.
std::uint64_t NewNodeId() { return ++CurrentCore().last_node_id; }

void CoreState::MakeCurrent(CoreState* state) { g_current = state; }

}  // namespace tk
