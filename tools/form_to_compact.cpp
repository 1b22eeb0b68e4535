// Build step: a window description's JSON text as its compact form (toolkit/reader/compact_form.h),
// which the program reads at start-up without parsing JSON. A description that is not well-formed
// JSON fails the build here, with its line and column.
//   form-to-compact <in.json> <out>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "toolkit/reader/compact_form.h"
#include "toolkit/reader/json_tree.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <in.json> <out>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  std::string compact;
  try {
    compact = tk::json::EncodeCompactForm(tk::json::Parse(text));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: malformed: %s\n", argv[1], e.what());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(compact.data(), static_cast<std::streamsize>(compact.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
