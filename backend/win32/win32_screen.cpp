/*
 * Answers one question for window layout: which density and work area apply at a point or for a
 * window. Both public queries pick the nearest monitor, get a density and meet in Screen, which
 * pairs it with the work area. Windows reports scaled, system-wide values to a process that has
 * not declared itself aware, so BecomeDpiAware belongs before the first query and the first
 * window.
 */
#include "backend/win32/win32_screen.h"

namespace backend {
namespace {

// As Windows' headers name them; declared here, since the headers of older SDKs lack them.
using SetContextFn = BOOL(WINAPI*)(HANDLE context);
using SetAwarenessFn = HRESULT(WINAPI*)(int awareness);
using DpiForWindowFn = UINT(WINAPI*)(HWND window);
using DpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR monitor, int type, UINT* x, UINT* y);
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));
constexpr int kProcessPerMonitorDpiAware = 2;
constexpr int kEffectiveDpi = 0;

template <class F>
F Find(const wchar_t* library, const char* name) {
  // A module already loaded is reused; otherwise only the system directory is searched. The module
  // is never freed, so the pointers callers keep in statics stay valid.
  HMODULE module = GetModuleHandleW(library);
  if (!module) module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

int SystemDensity() {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int MonitorDensity(HMONITOR monitor) {
  static const auto for_monitor = Find<DpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (for_monitor && monitor && SUCCEEDED(for_monitor(monitor, kEffectiveDpi, &x, &y))) return static_cast<int>(y);
  return SystemDensity();
}

tk::Rect WorkAreaOf(HMONITOR monitor) {
  // GetMonitorInfoW fails unless cbSize is set first. The fallback is the primary monitor's work
  // area. Edges become a size: left 1920, right 3840 gives x 1920, width 1920.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) {
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return {};
    info.rcWork = r;
  }
  const RECT& r = info.rcWork;
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

tk::ScreenInfo Screen(HMONITOR monitor, int dpi) {
  // A density that SensibleDensity turns down becomes 96, Windows' 100% scale.
  return tk::ScreenInfo(tk::SensibleDensity(dpi).value_or(96), WorkAreaOf(monitor));
}

}  // namespace

void BecomeDpiAware() {
  // Newest call first, stopping at the first success; a missing function and a refused call both
  // fall through to the next.
  if (auto set_context = Find<SetContextFn>(L"user32.dll", "SetProcessDpiAwarenessContext"))
    if (set_context(kPerMonitorAwareV2)) return;
  if (auto set_awareness = Find<SetAwarenessFn>(L"shcore.dll", "SetProcessDpiAwareness"))
    if (SUCCEEDED(set_awareness(kProcessPerMonitorDpiAware))) return;
  SetProcessDPIAware();  // Vista and 7: the system's one density
}

tk::ScreenInfo ScreenAt(tk::Point point) {
  HMONITOR monitor = MonitorFromPoint({point.x, point.y}, MONITOR_DEFAULTTONEAREST);
  return Screen(monitor, MonitorDensity(monitor));
}

tk::ScreenInfo ScreenOf(HWND window) {
  // Looked up once: a null result is kept too, and later calls then go straight to the monitor's
  // density.
  static const auto for_window = Find<DpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  int dpi = for_window ? static_cast<int>(for_window(window)) : MonitorDensity(monitor);
  return Screen(monitor, dpi);
}

}  // namespace backend
