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
#include "toolkit/core/form.h"

namespace tk {

// Names the file, line and column, and the component and property concerned.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the description `form.DescriptionName()` from `resources` into `form`, then rescales the
// form from its design density to `screen_ppi`.
void ReadForm(TForm& form, const ResourceList& resources, int screen_ppi);
// The same from a text, for tests; `file` names it in errors.
void ReadFormText(TForm& form, std::string_view text, std::string_view file, const ResourceList& resources,
                  int screen_ppi);
// The same from either form of a description: its JSON text or the compact form the build makes of it
// (compact_form.h), told apart by the compact form's signature.
void ReadFormBytes(TForm& form, Bytes bytes, std::string_view file, const ResourceList& resources, int screen_ppi);

// The density rule: the default font scales by screen/design density, then everything in the window
// by the ratio of that font's new text height to the recorded one. Nothing changes at equal densities.
void ScaleForDensity(TForm& form, int screen_ppi);

}  // namespace tk
