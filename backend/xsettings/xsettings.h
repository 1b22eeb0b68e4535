#pragma once
// The XSETTINGS wire format: the list of named settings a desktop's settings manager publishes in
// the _XSETTINGS_SETTINGS property of its window. A byte-order byte and three unused bytes, a
// serial, a count, then each setting: its type (0 integer, 1 string, 2 colour), an unused byte, the
// name's length and the name, padded to 4, the serial of its last change, and its value (a 32-bit
// integer; a 32-bit length and the text, padded to 4; or four 16-bit channels, red, blue, green,
// alpha). Anyone may write the property, so every length is checked against what is there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace backend {

struct XSettingColor {
  std::uint16_t red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const XSettingColor&, const XSettingColor&) = default;
};

using XSettingValue = std::variant<std::int32_t, std::string, XSettingColor>;

struct XSetting {
  std::string name;
  XSettingValue value;
};

struct XSettings {
  std::uint32_t serial = 0;
  std::vector<XSetting> settings;

  // The first setting of that name, if it has that type.
  std::optional<std::string> String(std::string_view name) const;
  std::optional<std::int32_t> Integer(std::string_view name) const;
};

// Nothing unless the bytes hold the whole list as announced: a truncated or nonsense property (an
// unknown byte order or type, a length beyond the end) counts as no settings at all. Bytes after
// the last setting are left alone, as the format's own readers do.
std::optional<XSettings> ParseXSettings(std::span<const std::uint8_t> bytes);

}  // namespace backend
