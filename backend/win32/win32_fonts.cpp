#include "backend/win32/win32_fonts.h"

#include <windows.h>
#include <cairo-ft.h>
#include <cairo-win32.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "backend/utf16/utf16.h"

#include FT_MODULE_H  // the library's reference count

namespace backend {
namespace {

// Outline faces with the metrics of the families our window descriptions name. Windows has had
// Microsoft Sans Serif since 2000; the Liberation faces are what Wine finds on a Linux host.
struct Substitutes {
  std::string_view family;
  std::initializer_list<const wchar_t*> faces;
};
const std::array<Substitutes, 2> kSubstitutes{{
    {"MS Sans Serif", {L"Microsoft Sans Serif", L"Liberation Sans", L"Arial"}},
    {"Times New Roman", {L"Liberation Serif"}},
}};

constexpr DWORD kCollectionTag = 0x66637474;  // 'ttcf' as GetFontData reads tags: a whole .ttc file

int CALLBACK NoteOutline(const LOGFONTW*, const TEXTMETRICW*, DWORD type, LPARAM found) {
  if (!(type & RASTER_FONTTYPE)) *reinterpret_cast<bool*>(found) = true;
  return 1;
}

bool InstalledAsOutline(const std::wstring& family) {
  if (family.empty() || family.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  family.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, NoteOutline, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                                b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

LOGFONTW LogFont(const std::wstring& family, bool bold) {
  LOGFONTW font{};
  font.lfHeight = -16;  // any size: the file is the same at every size
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;  // every script the face has: the text is Unicode
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfQuality = ANTIALIASED_QUALITY;
  family.substr(0, LF_FACESIZE - 1).copy(font.lfFaceName, LF_FACESIZE - 1);
  return font;
}

// The font file of the face GDI maps `font` to, and whether it is a collection; empty when GDI has
// none to give (a bitmap or device font).
std::vector<unsigned char> FontFileOf(const LOGFONTW& font, bool* collection) {
  std::vector<unsigned char> bytes;
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT handle = CreateFontIndirectW(&font);
  HGDIOBJ old = SelectObject(dc, handle);
  for (DWORD table : {kCollectionTag, DWORD{0}}) {
    DWORD size = GetFontData(dc, table, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) continue;
    bytes.resize(size);
    if (GetFontData(dc, table, 0, bytes.data(), size) != size) bytes.clear();
    *collection = table == kCollectionTag;
    break;
  }
  SelectObject(dc, old);
  DeleteObject(handle);
  DeleteDC(dc);
  return bytes;
}

// cairo may keep a face after the service ends (in its caches of sized fonts), so the cairo face owns
// the FreeType face, the file's bytes it reads from, and a reference to the library.
struct HeldFace {
  FT_Face face;
  FT_Library library;
  std::vector<unsigned char> bytes;
};

void Release(void* held) {
  auto* h = static_cast<HeldFace*>(held);
  FT_Done_Face(h->face);
  FT_Done_Library(h->library);
  delete h;
}

// The face of a collection whose family GDI chose and whose weight was asked for; else the first.
FT_Face OpenFace(FT_Library library, const std::vector<unsigned char>& bytes, bool collection,
                 const std::string& family, bool bold) {
  auto open = [&](long index) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index, &face) != 0) return FT_Face{};
    return face;
  };
  FT_Face first = open(0);
  if (!first || !collection) return first;
  for (long i = 1; i < first->num_faces; ++i) {
    FT_Face face = open(i);
    if (!face) continue;
    bool same = face->family_name && SameName(face->family_name, family) && ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0) == bold &&
                !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    if (same) {
      FT_Done_Face(first);
      return face;
    }
    FT_Done_Face(face);
  }
  return first;
}

}  // namespace

std::wstring OutlineFamilyFor(std::string_view family) {
  std::wstring wanted = Utf16(family);
  if (InstalledAsOutline(wanted)) return wanted;
  for (const Substitutes& s : kSubstitutes)
    if (SameName(s.family, family))
      for (const wchar_t* face : s.faces)
        if (InstalledAsOutline(face)) return face;
  return wanted;
}

GdiFonts::~GdiFonts() {
  faces_.clear();
  if (library_) FT_Done_Library(library_);
}

cairo_font_face_t* GdiFonts::Face(std::string_view family, bool bold) {
  auto key = std::make_tuple(std::string(family), bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  std::wstring chosen = OutlineFamilyFor(family);
  LOGFONTW font = LogFont(chosen, bold);
  bool collection = false;
  std::vector<unsigned char> bytes = FontFileOf(font, &collection);
  if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  auto* held = new HeldFace{nullptr, library_, std::move(bytes)};
  if (library_ && !held->bytes.empty()) held->face = OpenFace(library_, held->bytes, collection, Utf8(chosen), bold);
  cairo_font_face_t* face = nullptr;
  if (held->face) {
    face = cairo_ft_font_face_create_for_ft_face(held->face, 0);
    static const cairo_user_data_key_t kHeld{};  // only its address is used
    FT_Reference_Library(library_);
    if (cairo_font_face_set_user_data(face, &kHeld, held, Release) != CAIRO_STATUS_SUCCESS) Release(held);
  } else {
    delete held;
    face = cairo_win32_font_face_create_for_logfontw(&font);
  }
  return faces_.emplace(std::move(key), tk::FontFacePtr(face)).first->second.get();
}

}  // namespace backend
