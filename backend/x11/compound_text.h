#pragma once
// The legacy WM_NAME wants Latin-1 (STRING) or COMPOUND_TEXT. Xlib converts UTF-8 to those through
// its locale database, which it reads from files at the first call: a tenth of the start-up's
// instructions, and cold the disk reads besides. A title in Latin-1 and Cyrillic needs only two
// character sets of COMPOUND_TEXT, encoded here; anything else is left to Xlib.
#include <optional>
#include <string>
#include <string_view>

namespace backend {

struct LegacyText {
  std::string bytes;
  bool compound = false;  // COMPOUND_TEXT; otherwise STRING
};

// STRING when every character is Latin-1, else COMPOUND_TEXT switching the right half between
// Latin-1 and ISO 8859-5. Nothing for malformed UTF-8 or a character outside those sets.
std::optional<LegacyText> EncodeLegacyText(std::string_view utf8);

}  // namespace backend
