/*
 * Keeps a plain pointer to the current context, shared by all threads and never deleted here.
 */
#include "toolkit/graphics/graphics_state.h"

#include <stdexcept>

namespace tk {
namespace {
GraphicsState* g_current = nullptr;
}

GraphicsState& CurrentGraphics() {
  if (!g_current) throw std::logic_error("no toolkit context: create one (tk::CreateContext) first");
  return *g_current;
}

GraphicsState* CurrentContextIfAny() { return g_current; }

// Passing null leaves no context current, so CurrentGraphics() throws.
void GraphicsState::MakeCurrent(GraphicsState* context) { g_current = context; }

}  // namespace tk
