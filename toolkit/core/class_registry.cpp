#include "toolkit/core/class_registry.h"

#include <map>

namespace tk {
namespace {

std::map<std::string, ClassRegistry::Factory, std::less<>>& Classes() {
  static std::map<std::string, ClassRegistry::Factory, std::less<>> classes;
  return classes;
}

}  // namespace

void ClassRegistry::Register(std::string name, Factory factory) { Classes()[std::move(name)] = std::move(factory); }

std::unique_ptr<TComponent> ClassRegistry::Create(std::string_view name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : it->second();
}

}  // namespace tk
