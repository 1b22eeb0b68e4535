#pragma once
// Component classes by name, so that a window description can ask for "TButton" and get one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/component.h"

namespace tk {

class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<TComponent>()>;

  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  static void Register(std::string name, Factory factory);
  // Null when no class of that name is registered.
  static std::unique_ptr<TComponent> Create(std::string_view name);
};

}  // namespace tk
