#pragma once
// Turns a JSON value into the typed value a property takes, or says why it cannot.
#include <string>

#include "toolkit/core/form.h"
#include "toolkit/core/properties.h"
#include "toolkit/reader/json_tree.h"

namespace tk {

// Returns an empty string on success, else what is wrong with the value.
std::string ConvertValue(PropKind kind, const json::Node& value, TForm& form, const ResourceList& resources,
                         PropertyValue& out);

}  // namespace tk
