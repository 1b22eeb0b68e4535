#include "backend/win32/win32_fonts.h"

#include <windows.h>
#include <cairo-win32.h>

#include <array>
#include <initializer_list>
#include <utility>

#include "backend/win32/utf16.h"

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

cairo_font_face_t* GdiFonts::Face(std::string_view family, bool bold) {
  auto key = std::make_tuple(std::string(family), bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  LOGFONTW font{};
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;  // every script the face has: the text is Unicode
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfQuality = ANTIALIASED_QUALITY;
  OutlineFamilyFor(family).substr(0, LF_FACESIZE - 1).copy(font.lfFaceName, LF_FACESIZE - 1);
  tk::FontFacePtr face(cairo_win32_font_face_create_for_logfontw(&font));
  return faces_.emplace(std::move(key), std::move(face)).first->second.get();
}

}  // namespace backend
