#include "backend/x11/compound_text.h"

#include <cstdint>

namespace backend {
namespace {

constexpr char kLatin1Right[] = "\x1b-A";  // designates ISO 8859-1's right half to GR
constexpr char kCyrillicRight[] = "\x1b-L";  // ISO 8859-5's

// The next code point of `s` from `*at`, or -1 when the UTF-8 there is malformed.
long NextCodePoint(std::string_view s, size_t* at) {
  auto byte = [&](size_t i) { return static_cast<std::uint8_t>(s[i]); };
  std::uint8_t lead = byte(*at);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || s.size() - *at <= static_cast<size_t>(extra)) return -1;
  long cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (byte(*at + i) & 0x3F);
  }
  static constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra]) return -1;  // overlong
  *at += extra + 1;
  return cp;
}

// ISO 8859-5's byte for a Cyrillic code point, or 0.
unsigned char Iso8859_5(long cp) {
  if ((cp >= 0x401 && cp <= 0x40C) || (cp >= 0x40E && cp <= 0x44F) || (cp >= 0x451 && cp <= 0x45C) ||
      cp == 0x45E || cp == 0x45F)
    return static_cast<unsigned char>(cp - 0x401 + 0xA1);
  if (cp == 0x2116) return 0xF0;  // numero sign
  return 0;
}

}  // namespace

std::optional<LegacyText> EncodeLegacyText(std::string_view utf8) {
  LegacyText text;
  enum class Right { kLatin1, kCyrillic } right = Right::kLatin1;  // COMPOUND_TEXT starts in Latin-1
  for (size_t at = 0; at < utf8.size();) {
    long cp = NextCodePoint(utf8, &at);
    if (cp < 0) return std::nullopt;
    if (cp < 0x80) {
      text.bytes += static_cast<char>(cp);
      continue;
    }
    bool latin1 = cp >= 0xA0 && cp <= 0xFF;
    unsigned char cyrillic = Iso8859_5(cp);
    if (!latin1 && !cyrillic) return std::nullopt;
    Right wanted = latin1 ? Right::kLatin1 : Right::kCyrillic;
    if (wanted != right) {
      text.bytes += wanted == Right::kLatin1 ? kLatin1Right : kCyrillicRight;
      right = wanted;
    }
    if (!latin1) text.compound = true;
    text.bytes += static_cast<char>(latin1 ? cp : cyrillic);
  }
  return text;  // all Latin-1: no switch was written, so the bytes are STRING as they stand
}

}  // namespace backend
