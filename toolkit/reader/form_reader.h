#pragma once
// Builds a form from its window description: a JSON document naming every component with its class,
// name, properties, event bindings and children. See resources/Unit1.json for the shape:
//
//   { "PixelsPerInch": 96, "TextHeight": 13,
//     "Form": { "class": "TForm1", "name": "Form1", "Caption": "...", ...,
//               "children": [ { "class": "TButton", "name": "Button1", "OnClick": "Button1Click", ... } ] } }
//
// Components are created by class name through the class registry, properties are set by name
// through each class's property table, and events are bound to the form's handlers by name. The keys
// beside "Form" are the form's density properties, set through its table like any other.
#include <stdexcept>
#include <string>

#include "toolkit/base/resources.h"
#include "toolkit/core/form.h"

namespace tk {

// Names the file, line and column, and the component and property concerned.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the description `form.DescriptionName()` from `resources` into `form`, as designed: laying it
// out for a screen is the next step (form_layout.h), not the reader's.
void ReadForm(TForm& form, const ResourceList& resources);
// The same from a text, for tests; `file` names it in errors.
void ReadFormText(TForm& form, std::string_view text, std::string_view file, const ResourceList& resources);
// The same from either form of a description: its JSON text or the compact form the build makes of it
// (compact_form.h), told apart by the compact form's signature.
void ReadFormBytes(TForm& form, Bytes bytes, std::string_view file, const ResourceList& resources);

}  // namespace tk
