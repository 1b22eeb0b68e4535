// A test's hand on the Windows desktop while the quiz runs:
//   desktop-helper.exe colors INDEX=R,G,B ...  sets system colours as the Control Panel does
//                                               (INDEX as COLOR_*: 8 window text, 15 button face...);
//                                               SetSysColors tells every window (WM_SYSCOLORCHANGE)
//   desktop-helper.exe frame                    prints the quiz window's outer frame as Windows has
//                                               it, "x y width height", and its density
// Exit code 0 when Windows did it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int SetColors(int argc, char** argv) {
  std::vector<INT> indices;
  std::vector<COLORREF> values;
  for (int i = 0; i < argc; ++i) {
    int index = 0, r = 0, g = 0, b = 0;
    if (std::sscanf(argv[i], "%d=%d,%d,%d", &index, &r, &g, &b) != 4) {
      std::fprintf(stderr, "desktop-helper: not INDEX=R,G,B: %s\n", argv[i]);
      return 2;
    }
    indices.push_back(index);
    values.push_back(RGB(r, g, b));
  }
  if (indices.empty()) return 2;
  return SetSysColors(static_cast<int>(indices.size()), indices.data(), values.data()) ? 0 : 1;
}

int PrintFrame() {
  HWND window = FindWindowW(L"TForm", nullptr);  // the quiz's window class
  RECT r{};
  if (!window || !GetWindowRect(window, &r)) return 1;
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "colors") == 0) return SetColors(argc - 2, argv + 2);
  if (argc == 2 && std::strcmp(argv[1], "frame") == 0) return PrintFrame();
  std::fprintf(stderr, "usage: desktop-helper.exe colors INDEX=R,G,B... | frame\n");
  return 2;
}
