#pragma once
// Property tables: each class names, once, the properties a window description may set on it, with
// the type each takes, the getter that reads it and the setter that applies it. The reader converts
// and checks values by type; it never knows which class has which property. Tests and tools read a
// built form back through the same table.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "toolkit/base/colors.h"
#include "toolkit/base/font.h"
#include "toolkit/base/resources.h"
#include "toolkit/core/component.h"

namespace tk {

// A built-in file that a property refers to by name (a picture, say).
struct ResourceRef {
  std::string name;
  Bytes bytes;
};

struct ColorValue {
  TColor color;
};

enum class PropKind { Integer, Boolean, String, Strings, Color, Font, Event, Resource };

using PropertyValue = std::variant<int, bool, std::string, std::vector<std::string>, ColorValue, TFont,
                                   TNotifyEvent, ResourceRef>;

std::string_view PropKindName(PropKind kind);

namespace detail {
template <class V> struct KindOf;
template <> struct KindOf<int> { static constexpr PropKind kind = PropKind::Integer; using Stored = int; };
template <> struct KindOf<bool> { static constexpr PropKind kind = PropKind::Boolean; using Stored = bool; };
template <> struct KindOf<std::string> { static constexpr PropKind kind = PropKind::String; using Stored = std::string; };
template <> struct KindOf<std::vector<std::string>> {
  static constexpr PropKind kind = PropKind::Strings;
  using Stored = std::vector<std::string>;
};
template <> struct KindOf<TColor> { static constexpr PropKind kind = PropKind::Color; using Stored = ColorValue; };
template <> struct KindOf<TFont> { static constexpr PropKind kind = PropKind::Font; using Stored = TFont; };
template <> struct KindOf<TNotifyEvent> { static constexpr PropKind kind = PropKind::Event; using Stored = TNotifyEvent; };
template <> struct KindOf<ResourceRef> { static constexpr PropKind kind = PropKind::Resource; using Stored = ResourceRef; };

template <class Stored>
decltype(auto) Unwrap(const PropertyValue& v) {
  if constexpr (std::is_same_v<Stored, ColorValue>)
    return std::get<ColorValue>(v).color;
  else
    return std::get<Stored>(v);
}

template <class Stored, class V>
PropertyValue Wrap(V&& v) {
  if constexpr (std::is_same_v<Stored, ColorValue>)
    return ColorValue{v};
  else
    return Stored(std::forward<V>(v));
}
}  // namespace detail

class PropertyTable {
 public:
  struct Property {
    PropKind kind;
    std::function<PropertyValue(const TComponent&)> get;
    std::function<void(TComponent&, const PropertyValue&)> set;
  };

  // A class's table starts from its base class's table.
  explicit PropertyTable(const PropertyTable* base = nullptr) : base_(base) {}

  // Registers `name` with the pair that reads and writes it, typed by the setter's parameter:
  // Add("Left", &TControl::Left, &TControl::SetLeft). The getter returns that same type.
  template <class G, class R, class C, class V>
  PropertyTable& Add(std::string name, R (G::*getter)() const, void (C::*setter)(V)) {
    using Plain = std::remove_cvref_t<V>;
    static_assert(std::is_same_v<std::remove_cvref_t<R>, Plain>, "a property reads back the type it takes");
    static_assert(std::is_base_of_v<G, C>, "the getter belongs to the setter's class or a base of it");
    using Stored = typename detail::KindOf<Plain>::Stored;
    own_[std::move(name)] = Property{
        detail::KindOf<Plain>::kind,
        [getter](const TComponent& source) {
          return detail::Wrap<Stored>((static_cast<const C&>(source).*getter)());
        },
        [setter](TComponent& target, const PropertyValue& value) {
          (static_cast<C&>(target).*setter)(detail::Unwrap<Stored>(value));
        }};
    return *this;
  }

  const Property* Find(std::string_view name) const {
    if (auto it = own_.find(name); it != own_.end()) return &it->second;
    return base_ ? base_->Find(name) : nullptr;
  }

 private:
  const PropertyTable* base_;
  std::map<std::string, Property, std::less<>> own_;
};

}  // namespace tk
