#pragma once
// The form's top-level window and the back buffer it is painted into: a DIB section that cairo draws
// into, from which damaged rectangles are copied to the window with BitBlt (and WM_PAINT is served).
#include <windows.h>
#include <cairo.h>

#include <functional>
#include <memory>

#include "backend/win32/win32_message_translation.h"
#include "toolkit/core/form.h"

namespace backend {
namespace uia {
class UiaServer;
}

class Win32Window {
 public:
  // What the window does with a translated message: true when it was handled, false to leave it to
  // DefWindowProc.
  using Sink = std::function<bool(const WinInput&)>;

  // The outer frame where the form says (its size as designed, literally), moved only as far as it
  // must to lie on `work_area`; hidden until Show.
  Win32Window(tk::TForm& form, tk::Rect work_area);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Handle() const { return window_; }
  // The object behind a window of ours in this process, for code that has only its handle (a test
  // reaching the window's server); null for any other window.
  static Win32Window* Of(HWND window);
  // UI Automation for the window, made at the first WM_GETOBJECT (null until then): it sees every
  // message first from then on.
  uia::UiaServer* Accessibility() { return uia_.get(); }
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Whether Windows has asked for the window's first paint, so that what is put on it is seen.
  bool Exposed() const { return exposed_; }

  void Show();
  // Paints what the form reports damaged into the buffer and, once exposed, puts it on the window.
  void Repaint();
  // The client area was resized: a new buffer, painted whole.
  void Resize(int w, int h);
  // The form was laid out anew: the frame takes its new size at `at` (the suggested place of a
  // density change) or where it is, moved only to stay on `work_area`.
  void LaidOut(tk::Rect work_area, const tk::Rect* at = nullptr);
  // The system colours changed: everything painted anew.
  void ColorsChanged();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void OnPaint();
  void CreateBuffer(int w, int h);
  void Put(HDC target, tk::Rect r);

  tk::TForm& form_;
  HWND window_ = nullptr;
  std::unique_ptr<uia::UiaServer> uia_;
  Sink sink_;
  cairo_surface_t* buffer_ = nullptr;  // a DIB section of the client area's size
  int buffer_w_ = 0, buffer_h_ = 0;
  bool exposed_ = false;
};

}  // namespace backend
