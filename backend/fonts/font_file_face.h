#pragma once
// A FreeType face that reads its font file as it needs it instead of mapping it. In a mapped file
// every page touched brings its neighbours into the process too (the kernel maps 64 KiB around a
// fault), most of a font file for the few dozen glyphs a window shows; read, only the tables and
// glyphs used are in memory.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace backend {

// The face at index in the font file at path, loaded into library, or null. FT_Done_Face closes the
// file; the library must outlive the face.
FT_Face OpenFontFileFace(FT_Library library, const char* path, int index);

}  // namespace backend
