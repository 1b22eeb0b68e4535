#pragma once
// Text in a FreeType face, measured and drawn without cairo's text path, to the same pixels.
//
// cairo loads each glyph from FreeType twice: once for its size (asked for every run of glyphs before
// it is drawn, and for every text measured) and once for its image. Here a text is measured from the
// font's advance widths alone, which light hinting only rounds, and each glyph is loaded and rendered
// once, as cairo renders it (its outline's box rounded out to whole pixels, FreeType's grey
// rasteriser), then kept with the sized font. A run's glyphs are added into one coverage mask that is
// painted in the text's colour, as the X server and cairo's image backend composite a run of glyphs.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string_view>

namespace backend {

// Whether text in the face `match` describes can be drawn here exactly as cairo would: an outline
// face, without synthetic emboldening or slant, vertical layout, forced autohinting, hinting or
// antialiasing turned off, or a sub-pixel order, all of which cairo would apply on its own.
bool PatternAllowsGlyphText(FcPattern* match);

// The same for a face read from the font `match` describes: it must also be scalable, with no
// bitmaps and no quirks.
bool FaceAllowsGlyphText(FT_Face face, FcPattern* match);

// Whether a font sized by the toolkit can use it: grey antialiasing, slight hinting, metrics hinted.
bool OptionsAllowGlyphText(cairo_scaled_font_t* font);

// The width of a text in whole pixels, as cairo's text extents would round it. False, measuring
// nothing, for malformed UTF-8.
bool GlyphTextWidth(cairo_scaled_font_t* font, std::string_view utf8, int* width);

// Draws a text with its pen starting at (x, baseline), in the context's source. False, drawing
// nothing, for malformed UTF-8.
bool ShowGlyphText(cairo_t* cr, cairo_scaled_font_t* font, int x, int baseline, std::string_view utf8);

}  // namespace backend
