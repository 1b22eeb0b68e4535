#pragma once
// Input as the controls see it, independent of any desktop: the backend translates into these.
namespace tk {

enum Modifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

enum class MouseButton { Left, Middle, Right };

struct MouseEvent {
  enum class Type { Down, Up, Move } type = Type::Down;
  int x = 0;  // in the receiving control's client coordinates
  int y = 0;
  MouseButton button = MouseButton::Left;
  unsigned modifiers = 0;
};

enum class Key {
  Other, Tab, Enter, Escape, Space, Left, Right, Up, Down, Home, End, PageUp, PageDown, F4,
};

struct KeyEvent {
  Key key = Key::Other;
  unsigned modifiers = 0;
  bool Has(Modifier m) const { return (modifiers & m) != 0; }
};

}  // namespace tk
