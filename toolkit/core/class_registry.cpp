/*
 * Keeps the factories by class name in the current core's table, which both functions look up
 * afresh on each call. Registering a name again replaces its factory.
 */
#include "toolkit/core/class_registry.h"

#include "toolkit/core/core_state.h"

namespace tk {
namespace {

auto& Classes() { return CurrentCore().classes; }

}  // namespace

void ClassRegistry::Register(std::string name, Factory factory) { Classes()[std::move(name)] = std::move(factory); }

std::unique_ptr<TComponent> ClassRegistry::Create(std::string_view name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : it->second();
}

}  // namespace tk
