/*
 * Converts a node into the typed value for a property kind. ConvertValue picks the rule by kind
 * and uses ToInt and ConvertFont for the parts that need range checks or nested keys; events and
 * resources are also looked up by name, so an unknown name is refused here. Failures come back as
 * text, and `out` is assigned only on success. Since an empty string means success, every failure
 * must return a non-empty message.
 */
#include "toolkit/reader/value_converter.h"

#include <climits>

namespace tk {
namespace {

using json::Node;

std::string Expected(PropKind kind, const Node& value) {
  return "expected " + std::string(PropKindName(kind)) + ", found " + std::string(json::TypeName(value.type));
}

// Limits values to half the int range, so with 32-bit int 1073741823 passes and 1073741824 does
// not, and the sum of any two accepted values still fits an int. `out` is untouched on failure.
bool ToInt(const Node& n, int& out) {
  if (n.type != Node::Type::Integer || !n.integer_in_range || n.integer < INT_MIN / 2 || n.integer > INT_MAX / 2)
    return false;
  out = static_cast<int>(n.integer);
  return true;
}

// Keys that are not given leave `font` as it came in. On failure it may be partly changed, so the
// caller must drop it.
std::string ConvertFont(const Node& value, TFont& font) {
  if (value.type != Node::Type::Object) return Expected(PropKind::Font, value);
  for (const auto& [key, n] : value.members) {
    if (key == "Name") {
      if (n.type != Node::Type::String || n.string.empty()) return "Font.Name: expected a face name";
      font.Name = n.string;
    } else if (key == "Height") {
      // ToInt has already stored the number when the range is tested, so a height of 0 or 1001 is
      // in `font` when the message is returned.
      if (!ToInt(n, font.Height) || font.Height <= 0 || font.Height > 1000)
        return "Font.Height: expected a character height in pixels, 1 to 1000";
    } else if (key == "Style") {
      if (n.type != Node::Type::Array) return "Font.Style: expected a list such as [\"fsBold\"]";
      // The list states the whole style, so an empty one means not bold, whatever the font held
      // before.
      font.Bold = false;
      for (const Node& s : n.items) {
        if (s.type == Node::Type::String && s.string == "fsBold")
          font.Bold = true;
        else
          return "Font.Style: unknown style (only \"fsBold\" is supported)";
      }
    } else if (key == "Color") {
      auto c = n.type == Node::Type::String ? ColorFromName(n.string) : std::nullopt;
      if (!c) return "Font.Color: expected a colour name or #RRGGBB";
      font.Color = *c;
    } else if (key == "Charset") {
      if (n.type == Node::Type::String && n.string == "DEFAULT_CHARSET")
        font.Charset = TFontCharset::Default;
      else if (n.type == Node::Type::String && n.string == "RUSSIAN_CHARSET")
        font.Charset = TFontCharset::Russian;
      else
        return "Font.Charset: expected DEFAULT_CHARSET or RUSSIAN_CHARSET";
    } else {
      // Unknown keys are refused, not skipped, so a misspelt one is reported and does not silently
      // leave a default.
      return "Font: unknown key \"" + key + "\" (expected Name, Height, Style, Color, Charset)";
    }
  }
  return {};
}

}  // namespace

std::string ConvertValue(PropKind kind, const Node& value, TForm& form, const ResourceList& resources,
                         PropertyValue& out) {
  switch (kind) {
    case PropKind::Integer: {
      int v = 0;
      if (!ToInt(value, v)) return Expected(kind, value);
      out = v;
      return {};
    }
    case PropKind::Boolean:
      if (value.type != Node::Type::Boolean) return Expected(kind, value);
      out = value.boolean;
      return {};
    case PropKind::String:
      if (value.type != Node::Type::String) return Expected(kind, value);
      out = value.string;
      return {};
    case PropKind::Strings: {
      if (value.type != Node::Type::Array) return Expected(kind, value);
      std::vector<std::string> items;
      for (const Node& item : value.items) {
        // The message names the type of the offending item, not of the list: a number among the
        // strings gives "found an integer".
        if (item.type != Node::Type::String) return Expected(kind, item);
        items.push_back(item.string);
      }
      out = std::move(items);
      return {};
    }
    case PropKind::Color: {
      auto c = value.type == Node::Type::String ? ColorFromName(value.string) : std::nullopt;
      if (!c) return "expected a colour name or #RRGGBB";
      out = ColorValue{*c};
      return {};
    }
    case PropKind::Font: {
      // Starts from a new TFont, not the component's present font, so {"Height": 13} gives that
      // height and TFont's own defaults for the rest.
      TFont font;
      std::string problem = ConvertFont(value, font);
      if (!problem.empty()) return problem;
      out = font;
      return {};
    }
    case PropKind::Event: {
      if (value.type != Node::Type::String) return Expected(kind, value);
      // Looked up on the form while reading, so a misspelt handler name fails at start-up and not
      // at the first event.
      TNotifyEvent handler = form.Bindings().FindHandler(form, value.string);
      if (!handler) return "the form has no handler named \"" + value.string + "\"";
      out = std::move(handler);
      return {};
    }
    case PropKind::Resource: {
      if (value.type != Node::Type::String) return Expected(kind, value);
      Bytes bytes = resources.Find(value.string);
      // A built-in file of zero bytes is refused like a missing one.
      if (bytes.empty()) return "no built-in file named \"" + value.string + "\"";
      out = ResourceRef{value.string, bytes};
      return {};
    }
  }
  // Reached by a kind that has no case above; the reader reports it like any other bad value.
  return "unsupported property type";
}

}  // namespace tk
