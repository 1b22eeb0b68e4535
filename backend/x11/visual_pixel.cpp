/*
 * Scales 8-bit colour channels into the bit positions a visual's masks give, and words the refusal
 * of visuals where that cannot work. PixelOf relies on the masks having passed UnsupportedVisual.
 */
#include "backend/x11/visual_pixel.h"

#include <X11/X.h>

#include <bit>

namespace backend {
namespace {

unsigned long Channel(unsigned value, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  unsigned long max = mask >> shift;
  // Adding 127 rounds to nearest: for mask 0xF800, shift is 11 and max 31, so 128 gives (3968 +
  // 127) / 255 = 16, placed as 0x8000.
  return ((value * max + 127) / 255) << shift;
}

// One run of ones: a mask a pixel's channel can be read from.
bool Contiguous(unsigned long mask) {
  if (mask == 0) return false;
  unsigned long run = mask >> std::countr_zero(mask);
  // Adding one to an unbroken run clears all its bits: 0b111 & 0b1000 is 0, but 0b101 & 0b110
  // leaves 0b100.
  return (run & (run + 1)) == 0;
}

const char* ClassName(int visual_class) {
  switch (visual_class) {
    case StaticGray: return "StaticGray";
    case GrayScale: return "GrayScale";
    case StaticColor: return "StaticColor";
    case PseudoColor: return "PseudoColor";
    case TrueColor: return "TrueColor";
    case DirectColor: return "DirectColor";
    default: return "unknown";
  }
}

}  // namespace

unsigned long PixelOf(tk::Rgb colour, const ChannelMasks& masks) {
  return Channel(colour.r, masks.red) | Channel(colour.g, masks.green) | Channel(colour.b, masks.blue);
}

std::string UnsupportedVisual(int visual_class, int depth, const ChannelMasks& masks) {
  bool direct = visual_class == TrueColor || visual_class == DirectColor;
  // Overlapping masks would let the OR in PixelOf mix channels.
  bool separate = (masks.red & masks.green) == 0 && (masks.red & masks.blue) == 0 && (masks.green & masks.blue) == 0;
  if (direct && separate && Contiguous(masks.red) && Contiguous(masks.green) && Contiguous(masks.blue)) return {};
  return "the display's " + std::to_string(depth) + "-bit " + ClassName(visual_class) +
         " visual is not supported (it needs a TrueColor or DirectColor one)";
}

}  // namespace backend
