#include "toolkit/app/context.h"

namespace tk {

TApplication* CurrentApplication::Get() const {
  Context* context = CurrentContext();
  return context ? &context->application : nullptr;
}

Context* CreateContext() {
  auto* context = new Context;
  if (!CurrentContext()) SetCurrentContext(context);
  return context;
}

void DestroyContext(Context* context) {
  if (!context) return;
  // Current while it ends, so that what its forms do on their way out finds their own context.
  Context* current = CurrentContext();
  Context* previous = current == context ? nullptr : current;
  SetCurrentContext(context);
  delete context;
  SetCurrentContext(previous);
}

Context* CurrentContext() { return dynamic_cast<Context*>(CurrentContextIfAny()); }

void SetCurrentContext(Context* context) { Context::MakeCurrent(context); }

}  // namespace tk
