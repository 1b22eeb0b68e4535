/*
 * Maps character offsets onto a UTF-8 string through a table of starting bytes built once by the
 * constructor. For segments, Cuts scans the text for the places where one begins, and At picks the
 * two cuts around an offset. Before, After and StringAt work from the range At gives. No cuts are
 * kept, so each segment query scans the text again.
 */
#include "backend/atspi/atspi_text.h"

#include <algorithm>

namespace atspi {

TextView::TextView(const std::string& utf8) : text_(utf8) {
  // A character starts at every byte that is not a continuation byte (10xxxxxx); broken UTF-8 still
  // gives offsets that lie inside the text.
  for (std::size_t i = 0; i < text_.size(); ++i)
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) offsets_.push_back(i);
  // The closing entry lets offsets_[i + 1] bound the last character too, and keeps Length at 0 for
  // empty text.
  offsets_.push_back(text_.size());
}

std::string TextView::Slice(int start, int end) const {
  int n = Length();
  if (end < 0 || end > n) end = n;
  start = std::clamp(start, 0, n);
  if (start >= end) return {};
  return text_.substr(offsets_[start], offsets_[end] - offsets_[start]);
}

std::uint32_t TextView::CharAt(int offset) const {
  if (offset < 0 || offset >= Length()) return 0;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
  std::size_t i = offsets_[offset], end = offsets_[offset + 1];
  unsigned char lead = byte(i);
  int extra = static_cast<int>(end - i) - 1;
  // The mask keeps the lead byte's payload: for C3 A9, extra is 1, C3 & 1F gives 3, and (3 << 6) |
  // 29 gives E9.
  std::uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (std::size_t j = i + 1; j < end; ++j) c = (c << 6) | (byte(j) & 0x3F);
  return c;
}

bool TextView::Space(int offset) const {
  std::uint32_t c = CharAt(offset);
  return c == ' ' || c == '\t' || c == '\n' || c == 0xA0;
}

std::vector<int> TextView::Cuts(Boundary boundary) const {
  int n = Length();
  std::vector<int> cuts{0};
  auto newline = [&](int i) { return CharAt(i) == '\n'; };
  auto sentence_end = [&](int i) { std::uint32_t c = CharAt(i); return c == '.' || c == '?' || c == '!'; };
  for (int i = 1; i < n; ++i) {
    bool cut = false;
    switch (boundary) {
      case kChar: cut = true; break;
      case kWordStart: cut = !Space(i) && Space(i - 1); break;  // a word and the spaces after it
      case kWordEnd: cut = Space(i) && !Space(i - 1); break;    // the spaces before a word and the word
      // In "Hi. Yo" the cut falls at 4: a space at 3, the full stop at 2.
      case kSentenceStart: cut = !Space(i) && Space(i - 1) && i >= 2 && sentence_end(i - 2); break;
      case kSentenceEnd: cut = Space(i) && sentence_end(i - 1); break;
      case kLineStart: cut = newline(i - 1); break;
      case kLineEnd: cut = newline(i); break;
    }
    if (cut) cuts.push_back(i);
  }
  // The loop stops before n, so the end is never cut twice; empty text keeps the single cut 0.
  if (n > 0) cuts.push_back(n);
  return cuts;
}

TextView::Range TextView::At(int offset, Boundary boundary) const {
  int n = Length();
  if (offset < 0 || offset > n || n == 0) return {};
  std::vector<int> cuts = Cuts(boundary);
  // At the very end: the last segment, as a reader stepping past the end expects.
  auto next = std::upper_bound(cuts.begin(), cuts.end(), std::min(offset, n - 1));
  // With cuts 0, 3, 5 for "ab cd", offset 1 gives 0 to 3, and offset 5, taken as 4, gives 3 to 5.
  return {*(next - 1), *next};
}

TextView::Range TextView::Before(int offset, Boundary boundary) const {
  Range at = At(offset, boundary);
  return at.start > 0 ? At(at.start - 1, boundary) : Range{};
}

TextView::Range TextView::After(int offset, Boundary boundary) const {
  Range at = At(offset, boundary);
  // An empty range from At also ends at 0; without the first test, an offset beyond the text would
  // give the first segment.
  return at.end > at.start && at.end < Length() ? At(at.end, boundary) : Range{};
}

TextView::Range TextView::StringAt(int offset, Granularity granularity) const {
  switch (granularity) {
    case kGranularChar: return At(offset, kChar);
    case kGranularWord: {
      Range r = At(offset, kWordStart);
      while (r.end > r.start && Space(r.end - 1)) --r.end;
      return r;
    }
    case kGranularSentence: return At(offset, kSentenceStart);
    case kGranularLine:
    case kGranularParagraph: return At(offset, kLineStart);
  }
  return {};
}

}  // namespace atspi
