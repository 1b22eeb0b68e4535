// The legacy WM_NAME's bytes, encoded without Xlib's locale database: the same bytes Xlib's own
// conversion (Xutf8TextListToTextProperty, XStdICCTextStyle) gives for these titles, and nothing where
// a title needs a character set of its own, so that Xlib converts it.
#include <gtest/gtest.h>

#include <string>

#include "backend/x11/compound_text.h"

namespace {

using backend::EncodeLegacyText;

TEST(LegacyTitle, MatchesXlibsConversionForLatin1AndCyrillic) {
  struct Case {
    const char* utf8;
    std::string bytes;
    bool compound;
  };
  const Case cases[] = {
      {"", "", false},
      {"abc é", "abc \xe9", false},
      {"Тест по теме \"Основы логики\"",
       "\x1b-L\xc2\xd5\xe1\xe2 \xdf\xde \xe2\xd5\xdc\xd5 \"\xbe\xe1\xdd\xde\xd2\xeb \xdb\xde\xd3\xd8\xda\xd8\"", true},
      {"Тест é Ж", "\x1b-L\xc2\xd5\xe1\xe2 \x1b-A\xe9 \x1b-L\xb6", true},
      {"ЖЁё№", "\x1b-L\xb6\xa1\xf1\xf0", true},
      {"é Ж", "\xe9 \x1b-L\xb6", true},  // starts in Latin-1: no switch needed before é
  };
  for (const Case& c : cases) {
    auto text = EncodeLegacyText(c.utf8);
    ASSERT_TRUE(text) << c.utf8;
    EXPECT_EQ(text->bytes, c.bytes) << c.utf8;
    EXPECT_EQ(text->compound, c.compound) << c.utf8;
  }
}

TEST(LegacyTitle, LeavesOtherCharacterSetsAndBrokenUtf8ToXlib) {
  for (const char* utf8 : {"Тест — дефис", "漢字", "Ѐ", "\x80", "\xd0", "\xc0\xaf", "a\xe2\x82", "\xc2\x85"})
    EXPECT_FALSE(EncodeLegacyText(utf8)) << testing::PrintToString(std::string(utf8));
}

}  // namespace
