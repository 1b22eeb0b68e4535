#pragma once
// The platform's start-up without a display, as the program's own is with one: a toolkit context when
// none is current, then the built-ins (tk::RegisterBuiltins: the control classes the window
// descriptions name, the picture formats, and a font service the context owns). Tests, benchmarks,
// tools and fuzz targets call it before they build a form.

namespace backend {

// The desktop's own fonts (fontconfig) where pixels are looked at; made-up ones (HeadlessFonts) where
// only layout matters.
enum class FontChoice { kDesktop, kMadeUp };

// The first call in a context gives it its font service; a later one changes nothing, so that each
// test may call it and the service is made (and fontconfig loaded) once.
void StartHeadlessPlatform(FontChoice fonts);

}  // namespace backend
