// quiz-window-facts TITLE: prints the rectangles Windows has for the visible top-level window titled
// TITLE, as "frame X Y W H client X Y W H" (screen pixels), or exits 1 when there is none. Run under
// Wine beside the program, for the tests that look at it from Linux.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t title[256];
  int length = GetWindowTextW(window, title, 256);
  if (IsWindowVisible(window) && search->title == std::wstring(title, length)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

int main() {
  // Windows' own wide command line: the title's letters arrive as they were given.
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count != 2) {
    std::fprintf(stderr, "usage: quiz-window-facts TITLE\n");
    return 2;
  }
  Search search{args[1]};
  EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) {
    std::fprintf(stderr, "quiz-window-facts: no such window\n");
    return 1;
  }
  RECT frame, client;
  GetWindowRect(search.found, &frame);
  GetClientRect(search.found, &client);
  POINT origin{0, 0};
  ClientToScreen(search.found, &origin);
  std::printf("frame %ld %ld %ld %ld client %ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left,
              frame.bottom - frame.top, origin.x, origin.y, client.right, client.bottom);
  return 0;
}
