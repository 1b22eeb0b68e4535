#include "backend/win32/window_class.h"

#include <stdexcept>

namespace backend {
namespace {

BOOL CALLBACK TakeFirst(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  auto* first = reinterpret_cast<LPCWSTR*>(found);
  // A name that is not a number lives only during the enumeration: copied.
  if (IS_INTRESOURCE(name)) *first = name;
  else {
    static wchar_t kept[256];
    lstrcpynW(kept, name, 256);
    *first = kept;
  }
  return FALSE;
}

}  // namespace

HICON ProgramIcon(int size) {
  HMODULE program = GetModuleHandleW(nullptr);
  LPCWSTR first = nullptr;
  EnumResourceNamesW(program, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirst, reinterpret_cast<LONG_PTR>(&first));
  if (!first) return nullptr;
  return static_cast<HICON>(LoadImageW(program, first, IMAGE_ICON, size, size, LR_SHARED));
}

const wchar_t* FormWindowClass(WNDPROC procedure) {
  static const wchar_t kName[] = L"TForm";
  static bool registered = false;
  if (registered) return kName;
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  // No CS_DBLCLKS: a quick second click is a press like the first. No redraw on resize: what stays is
  // kept, what is new gets its WM_PAINT.
  c.style = 0;
  c.lpfnWndProc = procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  c.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
  c.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  c.lpszClassName = kName;
  if (!RegisterClassExW(&c)) throw std::runtime_error("Windows refused the window class");
  registered = true;
  return kName;
}

}  // namespace backend
