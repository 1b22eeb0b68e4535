/*
 * Fills a form from its window description. JSON text and compact bytes both become the same node
 * tree, which a recursive walk turns into components: each is created and named, bound to the
 * form's field, given its parent and its properties, and only then are its children read. Names
 * seen, fields bound and the places of values are collected on the way. Once the walk is over they
 * serve to report fields left without a component and properties refused when loading ends.
 */
#include "toolkit/reader/form_reader.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <utility>

#include "toolkit/core/class_registry.h"
#include "toolkit/core/properties.h"
#include "toolkit/reader/compact_form.h"
#include "toolkit/reader/json_tree.h"
#include "toolkit/reader/value_converter.h"

namespace tk {
namespace {

using json::Node;

// The form's properties the description gives beside the form, since they say how it was designed
// rather than what it holds.
constexpr std::string_view kDensityKeys[] = {"PixelsPerInch", "TextHeight"};

// Serves one description: the names, bound fields and places it gathers belong to a single Read. A
// failure part way leaves in the form what was built so far, since nothing here takes it out
// again.
class Reader {
 public:
  Reader(TForm& form, std::string_view file, const ResourceList& resources)
      : form_(form), file_(file), resources_(resources) {}

  void Read(const Node& root) {
    if (root.type != Node::Type::Object) Fail(root.place, "", "", "the description must be an object");
    // Only remembered in the loop, so the density keys are set on the form before any component is
    // read, wherever "Form" stands in the document.
    const Node* form_node = nullptr;
    for (size_t i = 0; i < root.members.size(); ++i) {
      const auto& [key, value] = root.members[i];
      if (key == "Form")
        form_node = &value;
      else if (std::ranges::find(kDensityKeys, key) != std::end(kDensityKeys))
        SetProperty(form_, "", key, value, root.key_places[i]);
      else
        Fail(root.key_places[i], "", key, "unknown key (expected PixelsPerInch, TextHeight, Form)");
    }
    if (!form_node) Fail(root.place, "", "Form", "missing");
    form_.BeginLoading();
    ReadComponent(*form_node, &form_, nullptr);
    // Can be checked only after the whole walk, as a field's component may stand at any depth.
    // There is no value to point at, so the error takes the form's place.
    for (const std::string& field : form_.Bindings().FieldNames())
      if (!bound_.count(field))
        Fail(form_node->place, form_.Name(), field,
             "the form class declares this field but the description has no such component");
    for (const auto& component : form_.Components()) {
      try {
        component->EndLoading();
      } catch (const PropertyError& e) {
        // A property the description never gave has no place recorded; the form's place stands in
        // for it.
        auto at = value_places_.find({component.get(), e.Property()});
        Fail(at != value_places_.end() ? at->second : form_node->place, component->Name(), e.Property(), e.what());
      }
    }
    // The form ends its loading after its components have ended theirs.
    form_.EndLoading();
  }

 private:
  // Leaves out the parts that are empty: "main.json:3:9: Button1.Caption: message" with both,
  // "main.json:3:9: message" with neither. Being noreturn, it lets callers use what they checked
  // without a branch for the failed case.
  [[noreturn]] void Fail(json::Place p, std::string_view component, std::string_view property,
                         std::string_view message) const {
    // "file:line:column: component.property: message", built by appending (GCC 12 warns of a
    // false overlap in `const char* + std::string` at -O3).
    std::string where(file_);
    where.append(":").append(std::to_string(p.line)).append(":").append(std::to_string(p.column)).append(": ");
    where.append(component);
    if (!component.empty() && !property.empty()) where += '.';
    where.append(property);
    if (!component.empty() || !property.empty()) where += ": ";
    throw ReadError(where.append(message));
  }

  std::string StructuralString(const Node& object, std::string_view key, std::string_view component) {
    const Node* n = object.Member(key);
    // A missing key has no place of its own, so the error points to where the object ends.
    if (!n) Fail(object.place, component, key, "missing");
    if (n->type != Node::Type::String || n->string.empty())
      Fail(n->place, component, key, "expected a non-empty string");
    return n->string;
  }

  // `component` is the form itself for the root, else null and created here by class name.
  void ReadComponent(const Node& node, TComponent* component, TWinControl* parent) {
    if (node.type != Node::Type::Object) Fail(node.place, "", "", "a component must be an object");
    // Both are looked up by key before the members are walked, so they may stand anywhere in the
    // object: creation needs the class, and later errors need the name.
    std::string cls = StructuralString(node, "class", "");
    std::string name = StructuralString(node, "name", "");
    // One set serves the whole description, so a name must be unique across all levels, the form's
    // own included.
    if (!seen_names_.insert(name).second) Fail(node.Member("name")->place, name, "", "duplicate component name");

    if (component) {
      // The form object exists before its description is read, so its class can only be compared,
      // not chosen.
      if (cls != component->ClassName())
        Fail(node.Member("class")->place, name, "class",
             "the form is of class " + std::string(component->ClassName()) + ", not " + cls);
      component->SetName(name);
    } else {
      std::unique_ptr<TComponent> created = ClassRegistry::Create(cls);
      if (!created) Fail(node.Member("class")->place, name, "class", "unknown class \"" + cls + "\"");
      created->SetName(name);
      created->BeginLoading();
      // Ownership passes to the form here; from now on the pointer only refers to the component.
      component = form_.InsertComponent(std::move(created));
    }
    BindField(node, name, component);

    if (parent) {
      auto* control = dynamic_cast<TControl*>(component);
      if (!control) Fail(node.place, name, "", "only controls can have a parent");
      try {
        control->SetParent(parent);
      } catch (const std::exception& e) {
        // No property is to blame when a parent is refused, so the error points to the class.
        Fail(node.Member("class")->place, name, "", e.what());
      }
    }

    const Node* children = nullptr;
    for (size_t i = 0; i < node.members.size(); ++i) {
      const auto& [key, value] = node.members[i];
      if (key == "class" || key == "name") continue;
      if (key == "children") {
        // Put off until the loop is done, so that a container has all its properties before its
        // children are created, even when "children" is written first.
        children = &value;
        continue;
      }
      SetProperty(*component, name, key, value, node.key_places[i]);
    }

    if (!children) return;
    if (children->type != Node::Type::Array) Fail(children->place, name, "children", "expected a list");
    auto* container = dynamic_cast<TWinControl*>(component);
    // A null container passes only with an empty list, so the loop below never hands a child a
    // null parent. That matters because a null parent skips SetParent without an error.
    if (!container && !children->items.empty())
      Fail(children->place, name, "children", "a " + cls + " cannot hold other controls");
    // The parsers' depth limit bounds this recursion. Of 64 nested containers the root and the
    // form take two, and each level of children takes a list and an object, which leaves at most
    // 31 levels below the form.
    for (const Node& child : children->items) ReadComponent(child, nullptr, container);
  }

  void BindField(const Node& node, const std::string& name, TComponent* component) {
    if (component == &form_) return;
    switch (form_.Bindings().BindField(form_, name, component)) {
      case FormBindings::FieldResult::Bound: bound_.insert(name); break;
      case FormBindings::FieldResult::WrongClass:
        // Needs no break, since Fail does not return.
        Fail(node.Member("class")->place, name, "class", "the form's field of this name has another class");
      // A component without a field is accepted; the reverse, a field without a component, is
      // refused at the end of Read.
      case FormBindings::FieldResult::NoSuchField: break;
    }
  }

  void SetProperty(TComponent& component, const std::string& name, const std::string& key, const Node& value,
                   json::Place key_place) {
    // The class's table gives the kind to convert to and the setter to call. An unknown name is
    // reported at the key, a bad value at the value.
    const PropertyTable::Property* property = component.Properties().Find(key);
    if (!property)
      Fail(key_place, name, key, std::string("unknown property of ") + std::string(component.ClassName()));
    PropertyValue converted;
    std::string problem = ConvertValue(property->kind, value, form_, resources_, converted);
    if (!problem.empty()) Fail(value.place, name, key, problem);
    // Keyed by component and property name as written, which is what the EndLoading handler in
    // Read looks up from a PropertyError.
    value_places_[{&component, key}] = value.place;
    try {
      property->set(component, converted);
    } catch (const std::exception& e) {
      Fail(value.place, name, key, e.what());
    }
  }

  TForm& form_;
  std::string_view file_;
  const ResourceList& resources_;
  std::set<std::string> seen_names_;
  std::set<std::string> bound_;
  // Where each property was given, for errors found once the whole description is read.
  std::map<std::pair<const TComponent*, std::string>, json::Place> value_places_;
};

// Both forms of a description give the same tree; the reader does not know which it was.
void ReadTree(TForm& form, const json::Node& root, std::string_view file, const ResourceList& resources) {
  // The Reader holds only a view of the file name and references to the rest, which need to last
  // no longer than this call.
  Reader(form, file, resources).Read(root);
}

// The tree `parse` makes of a description; what it cannot make sense of is refused as malformed.
template <typename Parse>
json::Node TreeOf(std::string_view file, Parse parse) {
  try {
    // Only the parsing runs inside this try. Errors from building the form are raised later and so
    // do not get the "malformed" prefix.
    return parse();
  } catch (const std::exception& e) {
    throw ReadError(std::string(file) + ": malformed: " + e.what());
  }
}

}  // namespace

void ReadFormText(TForm& form, std::string_view text, std::string_view file, const ResourceList& resources) {
  ReadTree(form, TreeOf(file, [&] { return json::Parse(text); }), file, resources);
}

void ReadFormBytes(TForm& form, Bytes bytes, std::string_view file, const ResourceList& resources) {
  // The signature's first byte, 0x89, cannot begin a UTF-8 text, so JSON is not mistaken for the
  // compact form.
  if (!json::IsCompactForm(bytes)) {
    ReadFormText(form, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file,
                 resources);
    return;
  }
  ReadTree(form, TreeOf(file, [&] { return json::DecodeCompactForm(bytes); }), file, resources);
}

void ReadForm(TForm& form, const ResourceList& resources) {
  std::string_view file = form.DescriptionName();
  Bytes bytes = resources.Find(file);
  // An empty resource counts as a missing one.
  if (bytes.empty()) throw ReadError(std::string(file) + ": no such built-in window description");
  ReadFormBytes(form, bytes, file, resources);
}

}  // namespace tk
