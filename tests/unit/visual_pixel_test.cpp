// Pixels computed for the window's background on any TrueColor or DirectColor visual, and the
// visuals refused.
#include "backend/x11/visual_pixel.h"

#include <gtest/gtest.h>
// After the test framework: its own names would clash with the protocol header's macros (None).
#include <X11/X.h>

namespace {

using backend::ChannelMasks;

constexpr ChannelMasks k565{0xF800, 0x07E0, 0x001F};
constexpr ChannelMasks k888{0xFF0000, 0x00FF00, 0x0000FF};
constexpr ChannelMasks kBgr888{0x0000FF, 0x00FF00, 0xFF0000};
constexpr ChannelMasks k101010{0x3FF00000, 0x000FFC00, 0x000003FF};

TEST(VisualPixelTest, EachChannelIsRoundedToItsMaskAndPutInItsPlace) {
  struct Case {
    const char* what;
    tk::Rgb colour;
    ChannelMasks masks;
    unsigned long pixel;
  };
  const Case cases[] = {
      {"24-bit, the usual order", {0x12, 0x34, 0x56}, k888, 0x123456},
      {"24-bit, blue first", {0x12, 0x34, 0x56}, kBgr888, 0x563412},
      {"16-bit white", {255, 255, 255}, k565, 0xFFFF},
      {"16-bit black", {0, 0, 0}, k565, 0},
      // 212 * 31 / 255 = 25.8 -> 26 red, 208 * 63 / 255 = 51.4 -> 51 green, 200 * 31 / 255 = 24.3 -> 24 blue
      {"16-bit button face", {0xD4, 0xD0, 0xC8}, k565, (26ul << 11) | (51ul << 5) | 24},
      {"30-bit white", {255, 255, 255}, k101010, 0x3FFFFFFF},
      // each 8-bit step is 1023 / 255 ten-bit steps: 0x80 = 128 -> 513.5 -> 514
      {"30-bit mid gray", {0x80, 0x80, 0x80}, k101010, (514ul << 20) | (514ul << 10) | 514},
  };
  for (const Case& c : cases) EXPECT_EQ(backend::PixelOf(c.colour, c.masks), c.pixel) << c.what;
}

TEST(VisualPixelTest, OnlyTrueAndDirectColorWithSeparateChannelsAreDrawnOn) {
  struct Case {
    int visual_class, depth;
    ChannelMasks masks;
    const char* refusal;  // empty: supported
  };
  const Case cases[] = {
      {TrueColor, 24, k888, ""},
      {TrueColor, 16, k565, ""},
      {TrueColor, 30, k101010, ""},
      {DirectColor, 24, kBgr888, ""},
      {PseudoColor, 8, {}, "the display's 8-bit PseudoColor visual is not supported"},
      {StaticGray, 8, {}, "the display's 8-bit StaticGray visual is not supported"},
      {TrueColor, 24, {0xFF0000, 0xFF0000, 0xFF}, "not supported"},  // channels overlap
      {TrueColor, 24, {0xF0F000, 0xF00, 0xFF}, "not supported"},     // a channel in two pieces
  };
  for (const Case& c : cases) {
    std::string refusal = backend::UnsupportedVisual(c.visual_class, c.depth, c.masks);
    if (*c.refusal == 0)
      EXPECT_EQ(refusal, "") << c.visual_class << " at " << c.depth;
    else
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

}  // namespace
