// A test's look at the Windows desktop while the quiz runs under Wine:
//   desktop-helper.exe frame    prints the quiz window's outer frame as Windows has it,
//                               "x y width height" (a window manager's frame in X is not Windows' own)
// Exit code 0 when the window was found.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "frame") != 0) {
    std::fprintf(stderr, "usage: desktop-helper.exe frame\n");
    return 2;
  }
  HWND window = FindWindowW(L"TForm", nullptr);  // the quiz's window class
  RECT r{};
  if (!window || !GetWindowRect(window, &r)) return 1;
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}
