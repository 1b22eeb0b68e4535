#pragma once
// The quiz's main window built without a display, for tests, benchmarks and tools: the headless
// platform with the desktop's own fonts (so that pixels are the program's), then the real TForm1
// read from the program's built-in description.
#include <memory>
#include <ostream>

#include "toolkit/base/placement.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_group.h"
#include "ui/Unit1.h"

namespace tk {
// Rectangles in test failure messages.
inline void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }
}  // namespace tk

namespace testing_support {

// Control classes, picture formats and fontconfig's fonts; calling it again changes nothing.
void StartPlatform();

// A fresh main window read from the built-in description, laid out for the given screen (a density,
// and a work area to fit).
std::unique_ptr<TForm1> BuildQuizForm(const tk::ScreenInfo& screen = {});

// Question n's parts, n from 1 to kQuestions: its option group (RadioGroup<n>), the tile over the
// picture that a right answer takes away (Panel<n>), and its notebook page (the n-th, "Вопрос <n>").
// Never null: std::out_of_range when the window has no such part.
tk::TRadioGroup* Group(const TForm1& form, int n);
tk::TPanel* Tile(const TForm1& form, int n);
tk::TTabSheet* Page(const TForm1& form, int n);

}  // namespace testing_support
