// What each window message means to the program, from messages built by hand: no window is needed.
#include <gtest/gtest.h>

#include <windows.h>

#include "backend/win32/win32_message_translation.h"

namespace {

using backend::WinInput;
using backend::WinMessage;
using Kind = WinInput::Kind;
using Type = tk::MouseEvent::Type;

// The one is widened to LPARAM before the shift, giving 0x20000000, bit 29 of a key message's
// lparam.
constexpr LPARAM kAltContext = LPARAM{1} << 29;  // a key's lparam while Alt is held

// Fills a message with just the fields a case needs and hands it to the translation. The last
// field, 4242, is the message's time, the same in each call, so a test can tell that it was
// carried through.
WinInput Translate(UINT message, WPARAM wparam = 0, LPARAM lparam = 0, unsigned held = 0) {
  return backend::TranslateWindowMessage(WinMessage{message, wparam, lparam, held, 4242});
}

// Packs a point as Windows does, x in the low word and y in the high one. The casts keep 16 bits,
// so -7 travels as 0xFFF9 and -300 as 0xFED4, and the translation has to sign-extend each half to
// get them back.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

TEST(Win32MessageTranslation, MouseButtonsAndMotionInClientCoordinates) {
  struct Case {
    UINT message;
    Type type;
    tk::MouseButton button;
  } cases[] = {
      {WM_LBUTTONDOWN, Type::Down, tk::MouseButton::Left},   {WM_LBUTTONUP, Type::Up, tk::MouseButton::Left},
      {WM_RBUTTONDOWN, Type::Down, tk::MouseButton::Right},  {WM_RBUTTONUP, Type::Up, tk::MouseButton::Right},
      {WM_MBUTTONDOWN, Type::Down, tk::MouseButton::Middle}, {WM_MBUTTONUP, Type::Up, tk::MouseButton::Middle},
      {WM_MOUSEMOVE, Type::Move, tk::MouseButton::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // 740 and 95 differ, so halves taken in the wrong order would show.
    WinInput in = Translate(c.message, 0, At(740, 95));
    // A wrong kind ends the whole test here, since the mouse fields would mean nothing and later
    // cases are not run either.
    ASSERT_EQ(in.kind, Kind::kMouse);
    EXPECT_EQ(in.mouse.type, c.type);
    EXPECT_EQ(in.mouse.button, c.button);
    EXPECT_EQ(in.mouse.x, 740);
    EXPECT_EQ(in.mouse.y, 95);
  }
}

TEST(Win32MessageTranslation, CapturedPointerOutsideTheWindowHasNegativeCoordinates) {
  // With the mouse captured, Windows still sends a release made outside the window. Read as
  // unsigned words, this point would come out as 65529, 65236.
  WinInput in = Translate(WM_LBUTTONUP, 0, At(-7, -300));
  EXPECT_EQ(in.mouse.x, -7);
  EXPECT_EQ(in.mouse.y, -300);
}

TEST(Win32MessageTranslation, MouseModifiersFromTheMessageAndAltFromTheCaller) {
  // The comparison is exact: MK_LBUTTON shares the wparam with the modifier bits and must not leak
  // into the result.
  EXPECT_EQ(Translate(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 0).mouse.modifiers, tk::kShift);
  EXPECT_EQ(Translate(WM_LBUTTONDOWN, MK_CONTROL, 0).mouse.modifiers, tk::kCtrl);
  // What the caller read of Shift and Ctrl is not taken over the message's own word.
  EXPECT_EQ(Translate(WM_LBUTTONDOWN, 0, 0, tk::kShift | tk::kCtrl | tk::kAlt).mouse.modifiers, tk::kAlt);
}

// Keys differ from mouse messages in where modifiers come from: a key message has no Shift or Ctrl
// bits, so these are taken from `held`, while Alt is taken from the lparam's context bit alone.
// Keys without a name of their own still arrive as key input, as Key::Other, and are not dropped.
TEST(Win32MessageTranslation, KeysOurControlsTakeWithTheirModifiers) {
  struct Case {
    UINT message;
    WPARAM vk;
    LPARAM lparam;
    unsigned held;
    tk::Key key;
    unsigned modifiers;
  } cases[] = {
      {WM_KEYDOWN, VK_TAB, 0, 0, tk::Key::Tab, 0},
      {WM_KEYDOWN, VK_TAB, 0, tk::kShift, tk::Key::Tab, tk::kShift},
      {WM_KEYDOWN, VK_TAB, 0, tk::kCtrl, tk::Key::Tab, tk::kCtrl},
      {WM_KEYDOWN, VK_TAB, 0, tk::kCtrl | tk::kShift, tk::Key::Tab, tk::kCtrl | tk::kShift},
      {WM_KEYDOWN, VK_LEFT, 0, 0, tk::Key::Left, 0},
      {WM_KEYDOWN, VK_RIGHT, 0, 0, tk::Key::Right, 0},
      {WM_KEYDOWN, VK_UP, 0, 0, tk::Key::Up, 0},
      {WM_KEYDOWN, VK_DOWN, 0, 0, tk::Key::Down, 0},
      {WM_KEYDOWN, VK_SPACE, 0, 0, tk::Key::Space, 0},
      {WM_KEYDOWN, VK_RETURN, 0, 0, tk::Key::Enter, 0},
      {WM_KEYDOWN, VK_PRIOR, 0, 0, tk::Key::Other, 0},  // no control of ours takes the page keys
      {WM_KEYDOWN, VK_ESCAPE, 0, 0, tk::Key::Other, 0},
      // Alt comes as a system key, the message's context bit saying so (held Alt is not read again).
      {WM_SYSKEYDOWN, VK_F4, kAltContext, 0, tk::Key::F4, tk::kAlt},
      {WM_SYSKEYDOWN, VK_F4, 0, tk::kAlt, tk::Key::F4, 0},
      {WM_KEYDOWN, 'A', 0, 0, tk::Key::Other, 0},
  };
  for (const Case& c : cases) {
    // Names the failing row by its key and held modifiers, as several rows share VK_TAB.
    SCOPED_TRACE(testing::Message() << "vk " << c.vk << " held " << c.held);
    WinInput in = Translate(c.message, c.vk, c.lparam, c.held);
    ASSERT_EQ(in.kind, Kind::kKey);
    EXPECT_TRUE(in.key.pressed);
    EXPECT_EQ(in.key.event.key, c.key);
    EXPECT_EQ(in.key.event.modifiers, c.modifiers);
  }
}

TEST(Win32MessageTranslation, KeyReleaseCarriesTheKeyInWindowsTerms) {
  // The scan code of Tab (15), extended bit clear; then Right arrow on the extended keys.
  WinInput tab = Translate(WM_KEYUP, VK_TAB, LPARAM{15} << 16);
  EXPECT_FALSE(tab.key.pressed);
  EXPECT_EQ(tab.key.event.key, tk::Key::Tab);
  // The symbol is the virtual key itself, not the toolkit's key, so it still identifies a key that
  // would map to Key::Other.
  EXPECT_EQ(tab.key.symbol, static_cast<std::uint32_t>(VK_TAB));
  EXPECT_EQ(tab.key.code, 15u);
  EXPECT_EQ(tab.key.time, 4242u);
  // The code is nine bits wide: scan code 0x4D in bits 16 to 23 and the extended bit 24 above it,
  // together 0x14D. The context bit set here would turn it into 0x214D if the shifted lparam were
  // not masked.
  EXPECT_EQ(Translate(WM_SYSKEYUP, VK_RIGHT, (LPARAM{0x14D} << 16) | kAltContext).key.code, 0x14Du);
}

TEST(Win32MessageTranslation, WindowAndDesktopMessages) {
  struct Case {
    UINT message;
    WPARAM wparam;
    Kind kind;
  } cases[] = {
      {WM_CLOSE, 0, Kind::kClose},
      {WM_SETFOCUS, 0, Kind::kActivate},
      {WM_KILLFOCUS, 0, Kind::kDeactivate},
      {WM_SYSCOLORCHANGE, 0, Kind::kColors},
      {WM_THEMECHANGED, 0, Kind::kColors},
      {WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, Kind::kSettings},
      {WM_SETTINGCHANGE, SPI_SETWORKAREA, Kind::kSettings},
      {WM_DISPLAYCHANGE, 32, Kind::kScreen},
      // Left to Windows: screen readers ask through it, and this backend answers none yet.
      {WM_GETOBJECT, 0, Kind::kNone},
      {WM_MOUSEWHEEL, 0, Kind::kNone},
      {WM_CHAR, 'a', Kind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Only the kind is compared. The lparam stays 0, so these messages must be classified without
    // reading anything through it.
    EXPECT_EQ(Translate(c.message, c.wparam).kind, c.kind);
  }
}

TEST(Win32MessageTranslation, ResizeGivesTheClientSizeExceptWhenMinimised) {
  // The lparam holds the width in its low word and the height in its high word.
  WinInput in = Translate(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1137, 527));
  ASSERT_EQ(in.kind, Kind::kResize);
  EXPECT_EQ(in.area.w, 1137);
  EXPECT_EQ(in.area.h, 527);
  EXPECT_EQ(Translate(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1920, 1000)).area.w, 1920);
  // A minimised window reports a client size of 0 by 0; giving no input keeps that from being
  // taken as a real resize.
  EXPECT_EQ(Translate(WM_SIZE, SIZE_MINIMIZED, 0).kind, Kind::kNone);
}

TEST(Win32MessageTranslation, DensityChangeGivesTheNewDensityAndTheSuggestedFrame) {
  // A RECT holds edges, while tk::Rect holds a corner and a size: right 1602 and bottom 857 must
  // come back as width 1441 and height 708.
  RECT suggested{161, 149, 161 + 1441, 149 + 708};
  // The low word is the horizontal density, the high word the vertical. They are made unequal here
  // so that the test shows which one is read. The lparam is a pointer to the RECT, which has to
  // live until the call returns.
  WinInput in = Translate(WM_DPICHANGED, MAKEWPARAM(120, 144), reinterpret_cast<LPARAM>(&suggested));
  ASSERT_EQ(in.kind, Kind::kDensity);
  EXPECT_EQ(in.dpi, 144);  // the vertical one, which character heights follow
  EXPECT_EQ(in.area, (tk::Rect{161, 149, 1441, 708}));
}

}  // namespace
