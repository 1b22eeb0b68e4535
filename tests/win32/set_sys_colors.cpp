// A test's hand on the Windows desktop's colours while the quiz runs, as the Control Panel sets them:
//   set-sys-colors.exe INDEX=R,G,B ...   (INDEX as COLOR_*: 8 window text, 15 button face, 27 ...)
// SetSysColors tells every top-level window (WM_SYSCOLORCHANGE). Exit code 0 when Windows took them.
#include <windows.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  std::vector<INT> indices;
  std::vector<COLORREF> values;
  for (int i = 1; i < argc; ++i) {
    int index = 0, r = 0, g = 0, b = 0;
    if (std::sscanf(argv[i], "%d=%d,%d,%d", &index, &r, &g, &b) != 4) {
      std::fprintf(stderr, "set-sys-colors: not INDEX=R,G,B: %s\n", argv[i]);
      return 2;
    }
    indices.push_back(index);
    values.push_back(RGB(r, g, b));
  }
  if (indices.empty()) return 2;
  return SetSysColors(static_cast<int>(indices.size()), indices.data(), values.data()) ? 0 : 1;
}
