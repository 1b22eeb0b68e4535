#pragma once
// A label's words as the Text interface offers them, so that flat review and say-all can read them by
// character, word, sentence and line. Offsets count characters (code points), never bytes. Pure.
#include <cstdint>
#include <string>
#include <vector>

namespace atspi {

// The protocol's boundary kinds (GetTextAtOffset and its neighbours) and granularities (GetStringAtOffset).
enum Boundary : std::uint32_t { kChar, kWordStart, kWordEnd, kSentenceStart, kSentenceEnd, kLineStart, kLineEnd };
enum Granularity : std::uint32_t { kGranularChar, kGranularWord, kGranularSentence, kGranularLine, kGranularParagraph };

class TextView {
 public:
  explicit TextView(const std::string& utf8);
  int Length() const { return static_cast<int>(offsets_.size()) - 1; }
  // The characters from `start` to `end`, both cut to the text; an `end` of -1 is the end.
  std::string Slice(int start, int end) const;
  // The character at `offset` as a code point; 0 beyond the text.
  std::uint32_t CharAt(int offset) const;

  struct Range {
    int start = 0, end = 0;
    bool operator==(const Range&) const = default;
  };
  // The segment holding `offset`, the one before it, the one after it; empty beyond the text.
  Range At(int offset, Boundary boundary) const;
  Range Before(int offset, Boundary boundary) const;
  Range After(int offset, Boundary boundary) const;
  // The word, sentence or line holding `offset`, without the spaces around a word.
  Range StringAt(int offset, Granularity granularity) const;

 private:
  // Where the segments of a kind begin, the text's start and end included.
  std::vector<int> Cuts(Boundary boundary) const;
  bool Space(int offset) const;
  std::string text_;
  std::vector<std::size_t> offsets_;  // each character's first byte, then the text's size
};

}  // namespace atspi
