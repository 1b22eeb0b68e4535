// What each X event means to the program, from events built by hand: no display is needed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "backend/x11/x11_event_translation.h"

namespace {

using Kind = backend::WindowInput::Kind;

// No display hands these out, so any distinct numbers will do: what counts is which ones are
// equal. kOther is neither the window under test nor the root, for events that must be ignored.
constexpr Window kWindow = 0x400001, kRoot = 0x100, kOther = 0x500002;
// The atom that asks the window to close; the tests use kDelete + 1 (302) as a message that must
// not close it.
constexpr Atom kDelete = 301;

// The key symbol as the keyboard's map would give it: here, the key code is the symbol.
KeySym SymbolIsCode(const XKeyEvent& key) { return key.keycode; }

// Every case goes through here with the same window, root, atom and symbol lookup, so a result can
// differ only because the event does.
backend::WindowInput Translate(const XEvent& e) {
  return backend::TranslateEvent(e, {kWindow, kRoot, kDelete, &SymbolIsCode});
}

// Sets the header that X events share. In DestroyNotify, ConfigureNotify and UnmapNotify this
// place holds the window the event was reported to, while the window it is about has a field of
// its own.
XEvent Event(int type) {
  XEvent e{};
  e.type = type;
  e.xany.window = kWindow;
  return e;
}

// Mode tells whether a grab moved the keyboard, detail where the focus went in the window tree.
// Either one alone can turn a focus change into kNone.
XEvent Focus(int type, int mode, int detail) {
  XEvent e = Event(type);
  e.xfocus.mode = mode;
  e.xfocus.detail = detail;
  return e;
}

XEvent Button(int type, unsigned button, int x, int y, unsigned state) {
  XEvent e = Event(type);
  e.xbutton.button = button;
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.state = state;
  return e;
}

// The symbol goes in as the key code, which SymbolIsCode hands back unchanged, so a case can name
// any key without a real keyboard map. The odd time is there to be found again in the result.
XEvent Key(int type, KeySym symbol, unsigned state) {
  XEvent e = Event(type);
  e.xkey.keycode = static_cast<unsigned>(symbol);
  e.xkey.state = state;
  e.xkey.time = 123456;
  return e;
}

// With format 32 the data is read as longs, and the first one carries the atom.
XEvent Message(Atom first) {
  XEvent e = Event(ClientMessage);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(first);
  return e;
}

// Replaces the window Event put in, since a property event keeps its window in that same place.
XEvent Property(Window window) {
  XEvent e = Event(PropertyNotify);
  e.xproperty.window = window;
  return e;
}

// The event is still reported to kWindow; only the destroyed window varies, so Destroyed(kOther)
// must not close the program.
XEvent Destroyed(Window window) {
  XEvent e = Event(DestroyNotify);
  e.xdestroywindow.window = window;
  return e;
}

// The end of a grab (NotifyUngrab) activates though its start (NotifyGrab) does not, and closing
// comes by two roads: the close message and the window's own destruction.
TEST(X11EventTranslation, EachEventMeansWhatTheProgramDoesWithIt) {
  struct Case {
    const char* what;
    XEvent event;
    Kind kind;
  } cases[] = {
      {"keyboard comes", Focus(FocusIn, NotifyNormal, NotifyNonlinear), Kind::kActivate},
      {"keyboard comes back from a grab's end", Focus(FocusIn, NotifyUngrab, NotifyNonlinear), Kind::kActivate},
      {"a grab takes it", Focus(FocusIn, NotifyGrab, NotifyNonlinear), Kind::kNone},
      {"pointer's own", Focus(FocusIn, NotifyNormal, NotifyPointer), Kind::kNone},
      {"keyboard leaves", Focus(FocusOut, NotifyNormal, NotifyNonlinear), Kind::kDeactivate},
      {"to a window inside ours", Focus(FocusOut, NotifyNormal, NotifyInferior), Kind::kNone},
      {"a grab's", Focus(FocusOut, NotifyGrab, NotifyNonlinear), Kind::kNone},
      {"pointer leaves", Focus(FocusOut, NotifyNormal, NotifyPointer), Kind::kNone},
      {"wheel up", Button(ButtonPress, Button4, 1, 1, 0), Kind::kNone},
      {"wheel down", Button(ButtonRelease, Button5, 1, 1, 0), Kind::kNone},
      {"close box", Message(kDelete), Kind::kClose},
      {"another message", Message(kDelete + 1), Kind::kNone},
      {"destroyed", Destroyed(kWindow), Kind::kClose},
      {"another destroyed", Destroyed(kOther), Kind::kNone},
      {"root property", Property(kRoot), Kind::kRootProperty},
      {"own property", Property(kWindow), Kind::kNone},
      {"keyboard map", Event(MappingNotify), Kind::kKeyboardMap},
      {"unmapped", Event(UnmapNotify), Kind::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(Translate(c.event).kind, c.kind) << c.what;
}

TEST(X11EventTranslation, TheWindowsPartsAndSize) {
  XEvent expose = Event(Expose);
  expose.xexpose.x = 10, expose.xexpose.y = 20, expose.xexpose.width = 30, expose.xexpose.height = 40;
  backend::WindowInput in = Translate(expose);
  EXPECT_EQ(in.kind, Kind::kExpose);
  EXPECT_EQ(in.area, (tk::Rect{10, 20, 30, 40}));
  XEvent configure = Event(ConfigureNotify);
  // Only the size is checked for a resize; the x given here is not compared with anything.
  configure.xconfigure.x = 5, configure.xconfigure.width = 640, configure.xconfigure.height = 480;
  in = Translate(configure);
  EXPECT_EQ(in.kind, Kind::kResize);
  EXPECT_EQ(in.area.w, 640);
  EXPECT_EQ(in.area.h, 480);
}

// Modifier bits without a toolkit counterpart are dropped: Control, Mod1 and Mod2 together give
// just kCtrl | kAlt.
TEST(X11EventTranslation, MouseButtonsMotionAndModifiers) {
  struct Case {
    XEvent event;
    tk::MouseEvent::Type type;
    tk::MouseButton button;
    unsigned modifiers;
  } cases[] = {
      {Button(ButtonPress, Button1, 3, 4, 0), tk::MouseEvent::Type::Down, tk::MouseButton::Left, 0},
      {Button(ButtonRelease, Button2, 3, 4, ShiftMask), tk::MouseEvent::Type::Up, tk::MouseButton::Middle,
       tk::kShift},
      {Button(ButtonPress, Button3, 3, 4, ControlMask | Mod1Mask | Mod2Mask), tk::MouseEvent::Type::Down,
       tk::MouseButton::Right, tk::kCtrl | tk::kAlt},
  };
  for (const Case& c : cases) {
    backend::WindowInput in = Translate(c.event);
    ASSERT_EQ(in.kind, Kind::kMouse);
    EXPECT_EQ(in.mouse.type, c.type);
    EXPECT_EQ(in.mouse.button, c.button);
    EXPECT_EQ(in.mouse.modifiers, c.modifiers);
    EXPECT_EQ(in.mouse.x, 3);
    EXPECT_EQ(in.mouse.y, 4);
  }
  XEvent motion = Event(MotionNotify);
  // A held button shares the state word with the modifiers and must not show among them:
  // Button1Mask | ShiftMask leaves kShift.
  motion.xmotion.x = 7, motion.xmotion.y = 8, motion.xmotion.state = Button1Mask | ShiftMask;
  backend::WindowInput in = Translate(motion);
  ASSERT_EQ(in.kind, Kind::kMouse);
  EXPECT_EQ(in.mouse.type, tk::MouseEvent::Type::Move);
  EXPECT_EQ(in.mouse.modifiers, tk::kShift);
}

// A key gives the controls their command, and a reader the key as the display gave it, both ways.
TEST(X11EventTranslation, KeysPressedAndReleased) {
  // Here key is the toolkit's command and name is X's own. Shifted Tab arrives as ISO_Left_Tab yet
  // still means Tab, while Next has no command here (Other) and is told apart by its name.
  struct Case {
    XEvent event;
    bool pressed;
    tk::Key key;
    unsigned modifiers;
    const char* name;
  } cases[] = {
      {Key(KeyPress, XK_Tab, 0), true, tk::Key::Tab, 0, "Tab"},
      {Key(KeyPress, XK_ISO_Left_Tab, ShiftMask), true, tk::Key::Tab, tk::kShift, "ISO_Left_Tab"},
      {Key(KeyPress, XK_KP_Enter, Mod2Mask), true, tk::Key::Enter, 0, "KP_Enter"},
      {Key(KeyRelease, XK_Next, ControlMask), false, tk::Key::Other, tk::kCtrl, "Next"},
      {Key(KeyPress, XK_F4, Mod1Mask), true, tk::Key::F4, tk::kAlt, "F4"},
      {Key(KeyPress, XK_Insert, 0), true, tk::Key::Other, 0, "Insert"},
      {Key(KeyRelease, XK_a, 0), false, tk::Key::Other, 0, "a"},
      {Key(KeyPress, NoSymbol, 0), true, tk::Key::Other, 0, ""},
  };
  for (const Case& c : cases) {
    backend::WindowInput in = Translate(c.event);
    ASSERT_EQ(in.kind, Kind::kKey) << c.name;
    EXPECT_EQ(in.key.pressed, c.pressed) << c.name;
    EXPECT_EQ(in.key.event.key, c.key) << c.name;
    EXPECT_EQ(in.key.event.modifiers, c.modifiers) << c.name;
    EXPECT_EQ(in.key.name, c.name);
    // Symbol and code are both compared with the key code because SymbolIsCode makes them equal.
    EXPECT_EQ(in.key.symbol, c.event.xkey.keycode) << c.name;
    EXPECT_EQ(in.key.code, c.event.xkey.keycode) << c.name;
    // The state stays raw where the modifiers are filtered: for KP_Enter it keeps Mod2Mask while
    // modifiers is 0.
    EXPECT_EQ(in.key.state, c.event.xkey.state) << c.name;
    EXPECT_EQ(in.key.time, 123456u) << c.name;
  }
}

}  // namespace
