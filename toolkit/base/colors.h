#pragma once
// Colours: either a plain 0xRRGGBB value or one of the desktop's system colours, which are looked up
// when drawn, so that the desktop (not the program) decides their values. The values sit in one
// table (the toolkit context's, toolkit/graphics/system_colors.h) that the backend fills at start
// and again whenever the desktop changes them; controls only ever name the colours.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tk {

using TColor = std::uint32_t;

constexpr TColor kSystemColorFlag = 0x80000000u;
constexpr TColor clBtnFace = kSystemColorFlag | 15;
constexpr TColor clWindowText = kSystemColorFlag | 8;
constexpr TColor clBtnShadow = kSystemColorFlag | 16;
constexpr TColor clBtnHighlight = kSystemColorFlag | 20;
constexpr TColor cl3DDkShadow = kSystemColorFlag | 21;
constexpr TColor cl3DLight = kSystemColorFlag | 22;
constexpr TColor clWindow = kSystemColorFlag | 5;
constexpr TColor clHighlight = kSystemColorFlag | 13;
constexpr TColor clGrayText = kSystemColorFlag | 17;
constexpr TColor clGradientActiveCaption = kSystemColorFlag | 27;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The desktop's value for every system colour.
class SystemColorTable {
 public:
  // The usual desktop values, what the program shows when the desktop says nothing.
  static const SystemColorTable& Standard();

  Rgb Of(TColor system_color) const { return values_[Slot(system_color)]; }
  void Set(TColor system_color, Rgb value) { values_[Slot(system_color)] = value; }
  friend bool operator==(const SystemColorTable&, const SystemColorTable&) = default;

 private:
  static std::size_t Slot(TColor c) { return c & (kSlots - 1); }
  static constexpr std::size_t kSlots = 32;  // the desktop's system colours are numbered below this
  std::array<Rgb, kSlots> values_{};
};

// The actual colour behind a value, system colours resolved through `system`.
Rgb ColorToRgb(TColor color, const SystemColorTable& system);

// "clBtnFace", "clBlack", or "#RRGGBB"; nothing for anything else.
std::optional<TColor> ColorFromName(std::string_view name);

}  // namespace tk
