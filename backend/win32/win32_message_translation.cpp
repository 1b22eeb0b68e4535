#include "backend/win32/win32_message_translation.h"

#include <windowsx.h>

namespace backend {
namespace {

using Kind = WinInput::Kind;

WinInput Of(Kind kind, tk::Rect area = {}) {
  WinInput in;
  in.kind = kind;
  in.area = area;
  return in;
}

// Mouse messages carry Shift and Ctrl in wparam; Alt is the caller's reading.
WinInput Mouse(const WinMessage& m, tk::MouseEvent::Type type, tk::MouseButton button) {
  WinInput in;
  in.kind = Kind::kMouse;
  in.mouse.type = type;
  in.mouse.x = GET_X_LPARAM(m.lparam);  // signed: a captured pointer left or above the window
  in.mouse.y = GET_Y_LPARAM(m.lparam);
  in.mouse.button = button;
  unsigned mods = m.held & tk::kAlt;
  if (m.wparam & MK_SHIFT) mods |= tk::kShift;
  if (m.wparam & MK_CONTROL) mods |= tk::kCtrl;
  in.mouse.modifiers = mods;
  return in;
}

// A key press or release: the command for the controls, the key in the desktop's own terms beside it.
// Alt is the message's own context bit (set for WM_SYSKEYDOWN with Alt held), not a separate reading.
WinInput Key(const WinMessage& m, bool pressed) {
  WinInput in;
  in.kind = Kind::kKey;
  unsigned mods = m.held & (tk::kShift | tk::kCtrl);
  if (m.lparam & (1 << 29)) mods |= tk::kAlt;
  in.key.pressed = pressed;
  in.key.event.key = KeyFromVirtualKey(m.wparam);
  in.key.event.modifiers = mods;
  in.key.symbol = static_cast<std::uint32_t>(m.wparam);
  in.key.code = static_cast<std::uint32_t>((m.lparam >> 16) & 0x1FF);  // the scan code and its extended bit
  in.key.state = mods;
  in.key.time = m.time;
  return in;
}

tk::Rect RectAt(LPARAM lparam) {
  const RECT* r = reinterpret_cast<const RECT*>(lparam);
  if (!r) return {};
  return {r->left, r->top, r->right - r->left, r->bottom - r->top};
}

}  // namespace

tk::Key KeyFromVirtualKey(WPARAM vk) {
  switch (vk) {
    case VK_TAB: return tk::Key::Tab;
    case VK_RETURN: return tk::Key::Enter;
    case VK_SPACE: return tk::Key::Space;
    case VK_LEFT: return tk::Key::Left;
    case VK_RIGHT: return tk::Key::Right;
    case VK_UP: return tk::Key::Up;
    case VK_DOWN: return tk::Key::Down;
    case VK_F4: return tk::Key::F4;
    default: return tk::Key::Other;
  }
}

WinInput TranslateWindowMessage(const WinMessage& m) {
  using Type = tk::MouseEvent::Type;
  using Button = tk::MouseButton;
  switch (m.message) {
    case WM_LBUTTONDOWN: return Mouse(m, Type::Down, Button::Left);
    case WM_LBUTTONUP: return Mouse(m, Type::Up, Button::Left);
    case WM_MBUTTONDOWN: return Mouse(m, Type::Down, Button::Middle);
    case WM_MBUTTONUP: return Mouse(m, Type::Up, Button::Middle);
    case WM_RBUTTONDOWN: return Mouse(m, Type::Down, Button::Right);
    case WM_RBUTTONUP: return Mouse(m, Type::Up, Button::Right);
    case WM_MOUSEMOVE: return Mouse(m, Type::Move, Button::Left);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return Key(m, true);
    case WM_KEYUP:
    case WM_SYSKEYUP: return Key(m, false);
    case WM_SIZE:
      if (m.wparam == SIZE_MINIMIZED) return {};  // nothing shows; the size comes back on restore
      return Of(Kind::kResize, {0, 0, LOWORD(m.lparam), HIWORD(m.lparam)});
    case WM_SETFOCUS: return Of(Kind::kActivate);
    case WM_KILLFOCUS: return Of(Kind::kDeactivate);
    case WM_CLOSE: return Of(Kind::kClose);
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED: return Of(Kind::kColors);
    case WM_SETTINGCHANGE: return Of(Kind::kSettings);
    case WM_DISPLAYCHANGE: return Of(Kind::kScreen);
    case WM_DPICHANGED: {
      WinInput in = Of(Kind::kDensity, RectAt(m.lparam));
      in.dpi = HIWORD(m.wparam);  // the vertical density, which text heights follow
      return in;
    }
    default: return {};
  }
}

}  // namespace backend
