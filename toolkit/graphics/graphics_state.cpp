#include "toolkit/graphics/graphics_state.h"

#include <stdexcept>

namespace tk {
namespace {
GraphicsState* g_current = nullptr;
}

void GraphicsState::DropScaledFonts() {
  for (auto& [key, entry] : scaled_fonts) cairo_scaled_font_destroy(entry.font);
  scaled_fonts.clear();
}

GraphicsState& CurrentGraphics() {
  if (!g_current) throw std::logic_error("no toolkit context: create one (tk::CreateContext) first");
  return *g_current;
}

void SetCurrentGraphics(GraphicsState* state) { g_current = state; }

}  // namespace tk
