// The XSETTINGS wire format as a settings manager writes it, in either byte order, and the ways a
// property can be broken: every one of them reads as no settings at all, never as a crash or a guess.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/xsettings/xsettings.h"

namespace {

using backend::ParseXSettings;
using backend::XSettingColor;
using Bytes = std::vector<std::uint8_t>;

// Writes a settings list the way a manager does, in the byte order asked for.
class Blob {
 public:
  explicit Blob(bool msb_first, std::uint32_t serial = 7) : msb_(msb_first) {
    bytes_ = {static_cast<std::uint8_t>(msb_first ? 1 : 0), 0, 0, 0};
    Card32(serial);
    Card32(0);  // the count, set as settings are added
  }
  Blob& Integer(const std::string& name, std::int32_t v) {
    Head(0, name);
    Card32(static_cast<std::uint32_t>(v));
    return Counted();
  }
  Blob& String(const std::string& name, const std::string& v) {
    Head(1, name);
    Card32(static_cast<std::uint32_t>(v.size()));
    Padded(v);
    return Counted();
  }
  // The four channels as they follow one another in the property.
  Blob& Color(const std::string& name, std::array<std::uint16_t, 4> channels) {
    Head(2, name);
    for (std::uint16_t channel : channels) Card16(channel);
    return Counted();
  }
  Bytes bytes() const { return bytes_; }

 private:
  void Head(std::uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    Card16(static_cast<std::uint16_t>(name.size()));
    Padded(name);
    Card32(3);  // the serial of the setting's last change
  }
  Blob& Counted() {
    ++count_;
    for (int i = 0; i < 4; ++i) bytes_[8 + i] = static_cast<std::uint8_t>(count_ >> (msb_ ? 24 - 8 * i : 8 * i));
    return *this;
  }
  void Padded(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  void Card16(std::uint16_t v) { Number(v, 2); }
  void Card32(std::uint32_t v) { Number(v, 4); }
  void Number(std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (msb_ ? 8 * (size - 1 - i) : 8 * i)));
  }
  bool msb_;
  std::uint32_t count_ = 0;
  Bytes bytes_;
};

// What a desktop publishes, with names and texts of every length modulo 4.
Blob Desktop(bool msb_first) {
  Blob b(msb_first, 0x01020304);
  b.String("Net/ThemeName", "HighContrast")
      .Integer("Xft/DPI", 98304)
      .Integer("Net/CursorBlink", -1)
      .String("Gtk/FontName", "")
      .String("A", "abc")
      .Color("Gtk/Color", {0x1111, 0x2222, 0x3333, 0xFFFF})
      .String("Net/IconThemeName", "Adwaita");
  return b;
}

TEST(XSettingsFormat, ReadsEveryTypeInBothByteOrders) {
  for (bool msb_first : {false, true}) {
    SCOPED_TRACE(msb_first ? "most significant byte first" : "least significant byte first");
    auto settings = ParseXSettings(Desktop(msb_first).bytes());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->serial, 0x01020304u);
    ASSERT_EQ(settings->settings.size(), 7u);
    EXPECT_EQ(settings->String("Net/ThemeName"), "HighContrast");
    EXPECT_EQ(settings->Integer("Xft/DPI"), 98304);
    EXPECT_EQ(settings->Integer("Net/CursorBlink"), -1);
    EXPECT_EQ(settings->String("Gtk/FontName"), "");
    EXPECT_EQ(settings->String("A"), "abc");
    EXPECT_EQ(settings->String("Net/IconThemeName"), "Adwaita");
    XSettingColor red_blue_green_alpha{.red = 0x1111, .green = 0x3333, .blue = 0x2222, .alpha = 0xFFFF};
    EXPECT_EQ(std::get<XSettingColor>(settings->settings[5].value), red_blue_green_alpha)
        << "the channels follow one another red, blue, green, alpha";
    // A name asked for with another type than it has, or not there at all.
    EXPECT_EQ(settings->Integer("Net/ThemeName"), std::nullopt);
    EXPECT_EQ(settings->String("Xft/DPI"), std::nullopt);
    EXPECT_EQ(settings->String("Net/Nothing"), std::nullopt);
  }
}

TEST(XSettingsFormat, AnEmptyListAndBytesAfterTheLastSettingAreFine) {
  auto empty = ParseXSettings(Blob(false).bytes());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->settings.empty());

  Bytes longer = Desktop(false).bytes();
  longer.insert(longer.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  auto settings = ParseXSettings(longer);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->String("Net/ThemeName"), "HighContrast");
}

TEST(XSettingsFormat, TheFirstOfTwoSettingsOfOneNameCounts) {
  auto settings = ParseXSettings(Blob(false).String("Net/ThemeName", "HighContrast").String("Net/ThemeName", "X").bytes());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->String("Net/ThemeName"), "HighContrast");
}

TEST(XSettingsFormat, EveryCutOfAWholeListIsRefused) {
  for (bool msb_first : {false, true}) {
    Bytes whole = Desktop(msb_first).bytes();
    for (size_t size = 0; size < whole.size(); ++size)
      EXPECT_FALSE(ParseXSettings(Bytes(whole.begin(), whole.begin() + size))) << size << " of " << whole.size();
  }
}

// Bytes changed in a good list of two settings, each at an offset into it: the header's count at 8;
// the first setting's type at 12, its name's length at 14, its text's length at 36 (the text itself
// at 40 to 52); the second setting's type at 52 and its value at 68, the last 4 of 72 bytes.
struct Damage {
  const char* what;
  size_t offset;
  Bytes bytes;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class BrokenXSettings : public testing::TestWithParam<Damage> {};

TEST_P(BrokenXSettings, ReadAsNoSettings) {
  Bytes blob = Blob(false).String("Net/ThemeName", "HighContrast").Integer("Xft/DPI", 98304).bytes();
  ASSERT_EQ(blob.size(), 72u);
  ASSERT_TRUE(ParseXSettings(blob));
  const Damage& d = GetParam();
  std::copy(d.bytes.begin(), d.bytes.end(), blob.begin() + d.offset);
  EXPECT_FALSE(ParseXSettings(blob));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenXSettings,
    testing::Values(Damage{"an unknown byte order", 0, {2}},
                    Damage{"a byte order that is text", 0, {'l'}},
                    Damage{"one setting more than there are", 8, {3, 0, 0, 0}},
                    Damage{"a count of four thousand million", 8, {0xFF, 0xFF, 0xFF, 0xFF}},
                    Damage{"an unknown type", 12, {3}},
                    Damage{"a type beyond every known one", 12, {0xFF}},
                    Damage{"a name longer than the list", 14, {0xFF, 0xFF}},
                    Damage{"a name running over the setting after it", 14, {48, 0}},
                    Damage{"a text longer than the list", 36, {0xFF, 0xFF, 0xFF, 0xFF}},
                    Damage{"a text ending one byte past the list", 36, {33, 0, 0, 0}},
                    Damage{"the last setting made a string with no room for its text", 52, {1}},
                    Damage{"the last setting made a colour with no room for it", 52, {2}}),
    [](const testing::TestParamInfo<Damage>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
