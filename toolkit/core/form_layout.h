#pragma once
// The scale a window is laid out at on a given screen, the same at start and whenever the screen
// changes under it (its density, its size, the work area):
// - the density's: the default font scaled by screen/design density, everything else by the ratio of
//   that font's new text height to the recorded one (nothing changes at the design density);
// - where the window's frame would then not fit the work area, the largest smaller scale at which it
//   does, stepping the default font down a pixel at a time, but never below kSmallestFontHeight (nor
//   below the density's own font); a window still too large there is left to reach past the area.
#include "toolkit/base/placement.h"
#include "toolkit/core/form.h"

namespace tk {

// The smallest default font a window is shrunk to, to fit a screen: text stays readable.
inline constexpr int kSmallestFontHeight = 8;

FormScale ScaleFor(const TForm& form, const ScreenInfo& screen);

// Lays `form` out as a start on `screen` would, keeping what it shows; false, with nothing done, when
// it is laid out at that scale already.
bool LayOutFor(TForm& form, const ScreenInfo& screen);

}  // namespace tk
