// A label's words as flat review and say-all read them: offsets in characters (the quiz's words are
// Cyrillic, two bytes each), segments by character, word, sentence and line.
#include <gtest/gtest.h>

#include "backend/atspi/atspi_text.h"

namespace {

using atspi::TextView;
using Range = TextView::Range;

TEST(AccessibilityText, OffsetsCountCharactersNotBytes) {
  TextView author("Автор работы: Тиралова");
  EXPECT_EQ(author.Length(), 22);
  EXPECT_EQ(author.CharAt(0), 0x410u);   // А
  EXPECT_EQ(author.CharAt(12), 0x3Au);   // :
  EXPECT_EQ(author.CharAt(22), 0u);      // past the end
  EXPECT_EQ(author.CharAt(-1), 0u);
  EXPECT_EQ(author.Slice(6, 13), "работы:");
  EXPECT_EQ(author.Slice(14, -1), "Тиралова");
  EXPECT_EQ(author.Slice(-5, 100), "Автор работы: Тиралова");  // cut to the text
  EXPECT_EQ(author.Slice(10, 3), "");
  // Broken UTF-8 still gives offsets inside the text, never past it.
  TextView broken("\xD0");
  EXPECT_EQ(broken.Length(), 1);
  EXPECT_EQ(broken.Slice(0, 1), "\xD0");
  EXPECT_EQ(TextView("").Length(), 0);
}

TEST(AccessibilityText, SegmentsAroundAnOffset) {
  TextView author("Автор работы: Тиралова");
  TextView lines("Что?\nДа. Нет.");
  struct Case {
    const char* what;
    Range got, want;
  } cases[] = {
      {"a character", author.At(3, atspi::kChar), {3, 4}},
      {"the last character, also from the very end", author.At(22, atspi::kChar), {21, 22}},
      {"beyond the end: nothing", author.At(23, atspi::kChar), {}},
      {"a word with the spaces after it", author.At(7, atspi::kWordStart), {6, 14}},
      {"a word with the spaces before it", author.At(7, atspi::kWordEnd), {5, 13}},
      {"the word before", author.Before(7, atspi::kWordStart), {0, 6}},
      {"the word after", author.After(7, atspi::kWordStart), {14, 22}},
      {"none after the last", author.After(15, atspi::kWordStart), {}},
      {"none before the first", author.Before(2, atspi::kWordStart), {}},
      {"the word alone", author.StringAt(7, atspi::kGranularWord), {6, 13}},
      {"a line with its newline", lines.At(2, atspi::kLineStart), {0, 5}},
      {"the next line", lines.At(6, atspi::kLineStart), {5, 13}},
      {"a sentence", lines.At(10, atspi::kSentenceStart), {9, 13}},
      {"the line as a string", lines.StringAt(7, atspi::kGranularLine), {5, 13}},
      {"an empty text has nothing", TextView("").At(0, atspi::kWordStart), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.start, c.want.start) << c.what;
    EXPECT_EQ(c.got.end, c.want.end) << c.what;
  }
}

}  // namespace
