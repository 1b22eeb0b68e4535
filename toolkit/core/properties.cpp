/*
 * Gives each property kind a phrase for the value it takes, worded to fit inside a sentence.
 */
#include "toolkit/core/properties.h"

namespace tk {

std::string_view PropKindName(PropKind kind) {
  switch (kind) {
    case PropKind::Integer: return "an integer";
    case PropKind::Boolean: return "true or false";
    case PropKind::String: return "a string";
    case PropKind::Strings: return "a list of strings";
    case PropKind::Color: return "a colour name or #RRGGBB";
    case PropKind::Font: return "a font object";
    case PropKind::Event: return "the name of a handler";
    case PropKind::Resource: return "the name of a built-in file";
  }
  // Reached only by a value outside the enumeration; the switch covers all eight kinds.
  return "?";
}

}  // namespace tk
