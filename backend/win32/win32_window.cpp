#include "backend/win32/win32_window.h"

#include <cairo-win32.h>

#include <algorithm>
#include <stdexcept>

#include "backend/uia/uia_server.h"
#include "backend/utf16/utf16.h"
#include "backend/win32/window_class.h"
#include "toolkit/base/placement.h"
#include "toolkit/core/exceptions.h"

namespace backend {
namespace {

unsigned HeldModifiers() {
  unsigned held = 0;
  if (GetKeyState(VK_SHIFT) < 0) held |= tk::kShift;
  if (GetKeyState(VK_CONTROL) < 0) held |= tk::kCtrl;
  if (GetKeyState(VK_MENU) < 0) held |= tk::kAlt;
  return held;
}

tk::Rect FrameOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

Win32Window::Win32Window(tk::TForm& form, tk::Rect work_area) : form_(form) {
  tk::Rect frame = form.BoundsRect();
  tk::Point at = tk::PlaceInWorkArea(frame, work_area);
  window_ = CreateWindowExW(0, FormWindowClass(&Procedure), Utf16(form.Caption()).c_str(), WS_OVERLAPPEDWINDOW,
                            at.x, at.y, frame.w, frame.h, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) throw std::runtime_error("Windows could not create the window");
  // Windows cut the frame to the screen before the window could say otherwise (WM_GETMINMAXINFO
  // comes before WM_NCCREATE): asked again now that it can.
  if (FrameOf(window_) != tk::Rect{at.x, at.y, frame.w, frame.h})
    SetWindowPos(window_, nullptr, at.x, at.y, frame.w, frame.h, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame as Windows draws it: the outer size stays the one created, the client area is the rest.
  RECT client{};
  GetClientRect(window_, &client);
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  tk::Rect outer = FrameOf(window_);
  form_.SetFrame({origin.x - outer.x, origin.y - outer.y, outer.Right() - origin.x - client.right,
                  outer.Bottom() - origin.y - client.bottom});
  form_.SetClientSize(client.right, client.bottom);
  CreateBuffer(client.right, client.bottom);
}

Win32Window::~Win32Window() {
  form_.ReleaseDrawing();
  uia_.reset();  // before the window: providers a client still holds find it gone
  sink_ = {};
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (buffer_) cairo_surface_destroy(buffer_);
}

Win32Window* Win32Window::Of(HWND window) {
  DWORD process = 0;
  if (!window || !GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId()) return nullptr;
  // Of our class: its procedure is ours, and so is what the window's user data holds.
  if (reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) != &Procedure) return nullptr;
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32Window*>(create->lpCreateParams)->window_ = window;  // before CreateWindowExW returns
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  // Nothing may unwind through Windows' own frames: what a handler throws is reported here, and the
  // message is left to Windows.
  try {
    return self->Handle(message, wparam, lparam);
  } catch (const std::exception& e) {
    tk::ReportException(e);
  } catch (...) {
    tk::ReportException(std::runtime_error("unknown exception"));
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // Nothing of UI Automation is made before something asks for an object of the window.
  if (!uia_ && message == WM_GETOBJECT) uia_ = std::make_unique<uia::UiaServer>(window_, form_.Accessible());
  LRESULT answer = 0;
  if (uia_ && uia_->Handle(message, wparam, lparam, &answer)) return answer;
  switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the buffer covers every pixel
    case WM_GETMINMAXINFO: {
      // A window laid out as small as its text allows may still be larger than the screen: it then
      // reaches past the edge, as on every desktop, rather than being cut to the screen's size.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      tk::Rect bounds = form_.BoundsRect();
      limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, bounds.w);
      limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, bounds.h);
      return 0;
    }
    default: break;
  }
  if (sink_) {
    WinMessage m{message, wparam, lparam, HeldModifiers(), static_cast<std::uint32_t>(GetMessageTime())};
    if (sink_(TranslateWindowMessage(m))) return 0;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void Win32Window::Show() {
  ShowWindow(window_, SW_SHOWNORMAL);
}

void Win32Window::OnPaint() {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(window_, &ps);
  exposed_ = true;
  // Damage not painted yet (Windows asks while it moves or sizes the window, our loop waiting) first.
  std::vector<tk::Rect> damage = form_.PaintDamage(buffer_);
  cairo_surface_flush(buffer_);
  for (const tk::Rect& r : damage) Put(target, r);
  const RECT& p = ps.rcPaint;
  Put(target, {p.left, p.top, p.right - p.left, p.bottom - p.top});
  EndPaint(window_, &ps);
}

void Win32Window::Repaint() {
  std::vector<tk::Rect> damage = form_.PaintDamage(buffer_);
  if (damage.empty()) return;
  cairo_surface_flush(buffer_);
  if (!exposed_) return;  // the first WM_PAINT puts it all
  HDC target = GetDC(window_);
  for (const tk::Rect& r : damage) Put(target, r);
  ReleaseDC(window_, target);
}

void Win32Window::Put(HDC target, tk::Rect r) {
  r = r.Intersect({0, 0, buffer_w_, buffer_h_});
  if (r.Empty()) return;
  BitBlt(target, r.x, r.y, r.w, r.h, cairo_win32_surface_get_dc(buffer_), r.x, r.y, SRCCOPY);
}

void Win32Window::CreateBuffer(int w, int h) {
  if (buffer_) cairo_surface_destroy(buffer_);
  buffer_w_ = std::max(w, 1);
  buffer_h_ = std::max(h, 1);
  buffer_ = cairo_win32_surface_create_with_dib(CAIRO_FORMAT_RGB24, buffer_w_, buffer_h_);
  if (cairo_surface_status(buffer_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("could not create the window's buffer");
}

void Win32Window::Resize(int w, int h) {
  if (w == buffer_w_ && h == buffer_h_) return;
  CreateBuffer(w, h);
  form_.SetClientSize(w, h);
  form_.InvalidateFormRect({0, 0, buffer_w_, buffer_h_});
}

void Win32Window::LaidOut(tk::Rect work_area, const tk::Rect* at) {
  tk::Rect now = at ? *at : FrameOf(window_);
  tk::Rect bounds = form_.BoundsRect();
  tk::Point place = tk::PlaceInWorkArea({now.x, now.y, bounds.w, bounds.h}, work_area);
  // The new client size comes back as WM_SIZE, and with it a new buffer; painted whole either way.
  SetWindowPos(window_, nullptr, place.x, place.y, bounds.w, bounds.h, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window_, &client);
  CreateBuffer(client.right, client.bottom);
  form_.SetClientSize(client.right, client.bottom);
  form_.InvalidateFormRect({0, 0, buffer_w_, buffer_h_});
}

void Win32Window::ColorsChanged() { form_.InvalidateFormRect({0, 0, buffer_w_, buffer_h_}); }

}  // namespace backend
