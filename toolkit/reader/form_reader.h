#pragma once
// Builds a form from its window description: a JSON document naming every component with its class,
// name, properties, event bindings and children. See resources/Unit1.json for the shape:
//
//   { "PixelsPerInch": 96, "TextHeight": 13,
//     "Form": { "class": "TForm1", "name": "Form1", "Caption": "...", ...,
//               "children": [ { "class": "TButton", "name": "Button1", "OnClick": "Button1Click", ... } ] } }
//
// Components are created by class name through the class registry, properties are set by name
// through each class's property table, and events are bound to the form's handlers by name.
#include <stdexcept>
#include <string>

#include "toolkit/base/resources.h"
#include "toolkit/base/placement.h"
#include "toolkit/core/form.h"

namespace tk {

// Names the file, line and column, and the component and property concerned.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the description `form.DescriptionName()` from `resources` into `form`, then lays the form
// out for `screen` (form_layout.h: its density, and the work area it must fit).
void ReadForm(TForm& form, const ResourceList& resources, const ScreenInfo& screen);
// The same from a text, for tests; `file` names it in errors.
void ReadFormText(TForm& form, std::string_view text, std::string_view file, const ResourceList& resources,
                  const ScreenInfo& screen);
// The same from either form of a description: its JSON text or the compact form the build makes of it
// (compact_form.h), told apart by the compact form's signature.
void ReadFormBytes(TForm& form, Bytes bytes, std::string_view file, const ResourceList& resources,
                   const ScreenInfo& screen);

}  // namespace tk
