/*
 * Looks up a form class's fields and handlers by name and applies them to the form passed in, so
 * one table can serve several instances.
 */
#include "toolkit/core/form_bindings.h"

namespace tk {

FormBindings::FieldResult FormBindings::BindField(TForm& form, std::string_view name,
                                                  TComponent* component) const {
  // The first entry of that name decides; a null component clears its field and counts as Bound.
  for (const auto& f : fields_)
    if (f.name == name) return f.assign(form, component) ? FieldResult::Bound : FieldResult::WrongClass;
  return FieldResult::NoSuchField;
}

TNotifyEvent FormBindings::FindHandler(TForm& form, std::string_view name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? TNotifyEvent{} : it->second(form);
}

std::vector<std::string> FormBindings::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& f : fields_) names.push_back(f.name);
  return names;
}

}  // namespace tk
