// Every property the quiz's window description sets reads back, through the same table the reader
// wrote it with, as the value the description gave: a setter that drops or bends what it is given, or
// a getter paired with the wrong setter, shows here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "resources/built_in.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/properties.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/reader/json_tree.h"
#include "toolkit/reader/value_converter.h"

namespace {

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Handlers are functions, which cannot be compared: bound or not is what can be read back. A built-in
// file is known by its name.
bool SameValue(const tk::PropertyValue& read, const tk::PropertyValue& given) {
  if (read.index() != given.index()) return false;
  return std::visit(
      [&](const auto& r) {
        using V = std::decay_t<decltype(r)>;
        const V& g = std::get<V>(given);
        if constexpr (std::is_same_v<V, tk::TNotifyEvent>)
          return static_cast<bool>(r) == static_cast<bool>(g);
        else if constexpr (std::is_same_v<V, tk::ResourceRef>)
          return r.name == g.name;
        else if constexpr (std::is_same_v<V, tk::ColorValue>)
          return r.color == g.color;
        else
          return r == g;
      },
      read);
}

// A label that sizes itself to its text holds its text's size, not the size it was designed at (the
// designer's font may not be the one installed here).
bool SizedByItsText(const tk::TComponent& component, const std::string& key, tk::PropertyValue* given) {
  auto* label = dynamic_cast<const tk::TLabel*>(&component);
  if (!label || !label->AutoSize() || (key != "Width" && key != "Height")) return false;
  *given = key == "Width" ? tk::Fonts::TextWidth(label->Font(), label->Caption())
                          : tk::Fonts::Metrics(label->Font()).Height();
  return true;
}

// Walks a component's node and its children's, comparing each property with what the form holds.
void CompareNode(TForm1& form, const tk::json::Node& node, int* compared) {
  const tk::json::Node* name = node.Member("name");
  ASSERT_NE(name, nullptr);
  tk::TComponent* component = name->string == form.Name() ? &form : form.FindComponent(name->string);
  ASSERT_NE(component, nullptr) << name->string;
  for (const auto& [key, value] : node.members) {
    if (key == "class" || key == "name") continue;
    if (key == "children") {
      for (const tk::json::Node& child : value.items) CompareNode(form, child, compared);
      continue;
    }
    const tk::PropertyTable::Property* property = component->Properties().Find(key);
    ASSERT_NE(property, nullptr) << name->string << "." << key;
    tk::PropertyValue given;
    ASSERT_EQ(tk::ConvertValue(property->kind, value, form, quiz::BuiltInResources(), given), "")
        << name->string << "." << key;
    SizedByItsText(*component, key, &given);
    EXPECT_TRUE(SameValue(property->get(*component), given)) << name->string << "." << key;
    ++*compared;
  }
}

TEST(PropertyReadBack, TheQuizWindowReadsBackAsItsDescriptionSaysAt96Dpi) {
  auto form = testing_support::BuildQuizForm(96);
  tk::json::Node root = tk::json::Parse(ReadSourceFile("resources/Unit1.json"));
  const tk::json::Node* description = root.Member("Form");
  ASSERT_NE(description, nullptr);
  int compared = 0;
  CompareNode(*form, *description, &compared);
  EXPECT_GT(compared, 0);  // the walk reached the properties at all
  // Beside the form, its design density and text height: the form's properties like the rest.
  for (const auto& [key, value] : root.members) {
    if (key == "Form") continue;
    const tk::PropertyTable::Property* property = form->Properties().Find(key);
    ASSERT_NE(property, nullptr) << key;
    tk::PropertyValue given;
    ASSERT_EQ(tk::ConvertValue(property->kind, value, *form, quiz::BuiltInResources(), given), "") << key;
    EXPECT_TRUE(SameValue(property->get(*form), given)) << key;
  }
}

}  // namespace
