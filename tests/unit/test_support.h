#pragma once
// Shared set-up for tests that build the real main window without a display.
#include <memory>
#include <ostream>

#include "backend/fonts/fontconfig_fonts.h"
#include "resources/built_in.h"
#include "toolkit/controls/registry.h"
#include "toolkit/graphics/jpeg_image.h"
#include "toolkit/reader/form_reader.h"
#include "ui/Unit1.h"

namespace tk {
// Rectangles in test failure messages.
inline void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }
}  // namespace tk

namespace testing_support {

// The platform's start-up as far as a headless test needs it: control classes, picture formats, fonts.
inline void StartPlatform() {
  tk::RegisterStandardControls();
  tk::RegisterJpegFormat();
  backend::InstallFontconfigFonts();
}

// A fresh main window read from the built-in description at the given density.
inline std::unique_ptr<TForm1> BuildQuizForm(int screen_ppi = 96) {
  StartPlatform();
  auto form = std::make_unique<TForm1>();
  tk::ReadForm(*form, quiz::BuiltInResources(), screen_ppi);
  return form;
}

}  // namespace testing_support
