#pragma once
// Pixel values of a TrueColor or DirectColor visual, computed from its channel masks: a 16-bit
// screen keeps 5 or 6 bits of each channel, a 30-bit one 10, and the channels may sit in any order.
#include <string>

#include "toolkit/base/colors.h"

namespace backend {

struct ChannelMasks {
  unsigned long red = 0, green = 0, blue = 0;
};

// The pixel nearest to `colour`: each 8-bit channel rounded to its mask's width and put in its place.
unsigned long PixelOf(tk::Rgb colour, const ChannelMasks& masks);

// Empty when the program can draw on a visual of this class (Xlib's c_class) and masks; else one
// clause saying why not, e.g. "the display's 8-bit PseudoColor visual is not supported".
std::string UnsupportedVisual(int visual_class, int depth, const ChannelMasks& masks);

}  // namespace backend
