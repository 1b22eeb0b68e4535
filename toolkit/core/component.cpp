/*
 * Holds the owned components in insertion order and releases them from the back.
 */
#include "toolkit/core/component.h"

#include "toolkit/core/properties.h"

namespace tk {

TComponent::~TComponent() { DestroyComponents(); }

const PropertyTable& TComponent::Properties() const {
  static const PropertyTable table;
  return table;
}

TComponent* TComponent::InsertComponent(std::unique_ptr<TComponent> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
  return components_.back().get();
}

// Searches only the components owned directly, not theirs in turn; among equal names the one
// inserted first wins, and null means none matched.
TComponent* TComponent::FindComponent(std::string_view name) const {
  for (const auto& c : components_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) components_.pop_back();
}

}  // namespace tk
