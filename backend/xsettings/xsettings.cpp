/*
 * Turns the raw bytes of an XSETTINGS property into a list of named, typed values and looks values
 * up in that list. ParseXSettings reads the header, then has ReadSetting take one entry after
 * another from the same FieldReader, whose position carries over between calls. The byte order
 * must be set before the first field wider than a byte is read. A failed read at any depth ends
 * the whole parse with nullopt, so a half-read list never reaches the caller.
 */
#include "backend/xsettings/xsettings.h"

namespace backend {
namespace {

// Reads the format's fields in the byte order it announces; every read fails past the end.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  void SetMostSignificantFirst(bool msb_first) { msb_first_ = msb_first; }
  std::size_t Left() const { return bytes_.size() - at_; }

  // Compares with what is left instead of adding to at_, so a huge length cannot wrap around, and
  // at_ never passes the end, which keeps Left() from underflowing.
  bool Skip(std::uint64_t n) {
    if (n > Left()) return false;
    at_ += static_cast<std::size_t>(n);
    return true;
  }
  // `n` bytes and the padding after them up to a multiple of 4.
  bool Text(std::uint64_t n, std::string* out) {
    if (n > Left()) return false;
    out->assign(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    // The outer % 4 turns a padding of 4 into 0: 5 bytes are followed by 3 of padding, 8 by none.
    return Skip((4 - n % 4) % 4);
  }
  bool Card8(std::uint8_t* out) { return Unsigned(1, out); }
  bool Card16(std::uint16_t* out) { return Unsigned(2, out); }
  bool Card32(std::uint32_t* out) { return Unsigned(4, out); }

 private:
  template <class T>
  bool Unsigned(std::size_t size, T* out) {
    if (size > Left()) return false;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < size; ++i) {
      // Takes the most significant byte first in either order: bytes 01 02 give 0x0102 with
      // msb_first_, else 0x0201.
      std::uint32_t byte = bytes_[at_ + (msb_first_ ? i : size - 1 - i)];
      v = (v << 8) | byte;
    }
    at_ += size;
    *out = static_cast<T>(v);
    return true;
  }

  // A view only: the caller's bytes must outlive the reader, while Text copies what it hands out.
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool msb_first_ = false;
};

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColor = 2 };

// The smallest setting: type, unused, an empty name, its serial, an integer.
constexpr std::size_t kSmallestSetting = 12;

bool ReadSetting(FieldReader& in, XSetting* out) {
  std::uint8_t type = 0;
  std::uint16_t name_length = 0;
  std::uint32_t last_change = 0;
  if (!in.Card8(&type) || !in.Skip(1) || !in.Card16(&name_length) || !in.Text(name_length, &out->name) ||
      !in.Card32(&last_change))
    return false;
  switch (type) {
    case kInteger: {
      std::uint32_t v = 0;
      if (!in.Card32(&v)) return false;
      // The same 32 bits read as signed: 0xFFFFFFFF becomes -1.
      out->value = static_cast<std::int32_t>(v);
      return true;
    }
    case kString: {
      std::uint32_t length = 0;
      std::string text;
      if (!in.Card32(&length) || !in.Text(length, &text)) return false;
      out->value = std::move(text);
      return true;
    }
    case kColor: {
      XSettingColor c;
      // Blue comes before green on the wire, unlike in XSettingColor's declaration.
      if (!in.Card16(&c.red) || !in.Card16(&c.blue) || !in.Card16(&c.green) || !in.Card16(&c.alpha)) return false;
      out->value = c;
      return true;
    }
    // The size of an unknown type's value is unknown too, so the next setting could not be
    // located.
    default: return false;
  }
}

// The first match by name decides: if it holds another type, later duplicates are not tried.
template <class T>
std::optional<T> Find(const std::vector<XSetting>& settings, std::string_view name) {
  for (const XSetting& s : settings) {
    if (s.name != name) continue;
    if (const T* value = std::get_if<T>(&s.value)) return *value;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> XSettings::String(std::string_view name) const { return Find<std::string>(settings, name); }

std::optional<std::int32_t> XSettings::Integer(std::string_view name) const {
  return Find<std::int32_t>(settings, name);
}

std::optional<XSettings> ParseXSettings(std::span<const std::uint8_t> bytes) {
  FieldReader in(bytes);
  std::uint8_t order = 0;
  if (!in.Card8(&order) || order > 1) return std::nullopt;  // 0: least significant byte first, 1: most
  in.SetMostSignificantFirst(order == 1);
  XSettings result;
  std::uint32_t count = 0;
  if (!in.Skip(3) || !in.Card32(&result.serial) || !in.Card32(&count)) return std::nullopt;
  // A count the bytes cannot hold is refused before anything is set aside for it.
  if (count > in.Left() / kSmallestSetting) return std::nullopt;
  // With 30 bytes left, for example, a count above 2 has already been refused, so this stays in
  // proportion to the input.
  result.settings.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    XSetting setting;
    if (!ReadSetting(in, &setting)) return std::nullopt;
    result.settings.push_back(std::move(setting));
  }
  return result;
}

}  // namespace backend
