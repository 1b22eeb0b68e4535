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

  // Under the name the class gives itself (T::kClassName, what its ClassName() returns).
  template <class T>
  static void Register() {
    Register(std::string(T::kClassName), [] { return std::make_unique<T>(); });
  }
  static void Register(std::string name, Factory factory);
  // Null when no class of that name is registered.
  static std::unique_ptr<TComponent> Create(std::string_view name);
};

}  // namespace tk
