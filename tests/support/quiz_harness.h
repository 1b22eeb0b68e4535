#pragma once
// The quiz's main window built without a display, for tests, benchmarks and tools: the headless
// platform with the desktop's own fonts (so that pixels are the program's), then the real TForm1
// read from the program's built-in description.
#include <memory>
#include <ostream>

#include "ui/Unit1.h"

namespace tk {
// Rectangles in test failure messages.
inline void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }
}  // namespace tk

namespace testing_support {

// Control classes, picture formats and fontconfig's fonts; calling it again changes nothing.
void StartPlatform();

// A fresh main window read from the built-in description at the given density.
std::unique_ptr<TForm1> BuildQuizForm(int screen_ppi = 96);

}  // namespace testing_support
