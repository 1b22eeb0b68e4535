#include "toolkit/app/context.h"

namespace tk {
namespace {
Context* g_current = nullptr;
}

TApplication* Application = nullptr;

Context* CreateContext() {
  auto* context = new Context;
  if (!g_current) SetCurrentContext(context);
  return context;
}

void DestroyContext(Context* context) {
  if (!context) return;
  // Current while it ends, so that what its forms do on their way out finds their own context.
  Context* previous = g_current == context ? nullptr : g_current;
  SetCurrentContext(context);
  delete context;
  SetCurrentContext(previous);
}

Context* CurrentContext() { return g_current; }

void SetCurrentContext(Context* context) {
  g_current = context;
  GraphicsState::MakeCurrent(context ? &context->graphics : nullptr);
  CoreState::MakeCurrent(context ? &context->core : nullptr);
  Application = context ? &context->application : nullptr;
}

}  // namespace tk
