/*
 * Turns colour names into colour values and those values into pixels, both from one table of
 * names. A name resolves to a value that may carry the system flag; such a value gets its actual
 * colour from the table passed in at drawing time.
 */
#include "toolkit/base/colors.h"

#include <charconv>

namespace tk {
namespace {

struct NamedColor {
  std::string_view name;
  TColor color;
  Rgb standard;  // the value a system colour takes on a desktop that says nothing; unused for plain colours
};

constexpr std::array kColors{
    NamedColor{"clBtnFace", clBtnFace, {0xF0, 0xF0, 0xF0}},
    NamedColor{"clWindowText", clWindowText, {0x00, 0x00, 0x00}},
    NamedColor{"clBtnShadow", clBtnShadow, {0xA0, 0xA0, 0xA0}},
    NamedColor{"clBtnHighlight", clBtnHighlight, {0xFF, 0xFF, 0xFF}},
    NamedColor{"cl3DDkShadow", cl3DDkShadow, {0x69, 0x69, 0x69}},
    NamedColor{"cl3DLight", cl3DLight, {0xE3, 0xE3, 0xE3}},
    NamedColor{"clWindow", clWindow, {0xFF, 0xFF, 0xFF}},
    NamedColor{"clHighlight", clHighlight, {0x00, 0x78, 0xD7}},
    NamedColor{"clGrayText", clGrayText, {0x6D, 0x6D, 0x6D}},
    NamedColor{"clGradientActiveCaption", clGradientActiveCaption, {0xB9, 0xD1, 0xEA}},
    NamedColor{"clBlack", clBlack, {}},
    NamedColor{"clWhite", clWhite, {}},
};

}  // namespace

const SystemColorTable& SystemColorTable::Standard() {
  static const SystemColorTable table = [] {
    SystemColorTable t;
    // Plain colours are skipped: clWhite has no standard value, and its low bits would put black
    // in slot 31.
    for (const auto& c : kColors)
      if (c.color & kSystemColorFlag) t.Set(c.color, c.standard);
    return t;
  }();
  return table;
}

Rgb ColorToRgb(TColor color, const SystemColorTable& system) {
  if (color & kSystemColorFlag) return system.Of(color);
  // The casts keep the low eight bits: 0x123456 gives 0x12, then 0x34 out of 0x1234, then 0x56.
  return {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
          static_cast<std::uint8_t>(color)};
}

std::optional<TColor> ColorFromName(std::string_view name) {
  for (const auto& c : kColors)
    if (c.name == name) return c.color;
  // Six digits stay below the system flag, so a "#" colour is always a plain one.
  if (name.size() == 7 && name[0] == '#') {
    TColor value = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + 7, value, 16);
    // Parsing stops at the first character that is no hex digit without an error, so "#12G456" is
    // refused by the end check alone.
    if (ec == std::errc{} && end == name.data() + 7) return value;
  }
  return std::nullopt;
}

}  // namespace tk
