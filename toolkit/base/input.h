#pragma once
// Input as the controls see it, independent of any desktop: the backend translates into these.
#include <cstdint>
#include <string>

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

// The keys some control takes; every other key is Other (a screen reader still gets it whole).
enum class Key {
  Other, Tab, Enter, Space, Left, Right, Up, Down, F4,
};

struct KeyEvent {
  Key key = Key::Other;
  unsigned modifiers = 0;
  bool Has(Modifier m) const { return (modifiers & m) != 0; }
};

// A key as the desktop delivered it, pressed or released: the command the controls take (`event`, on
// a press) and, for a screen reader that listens for keys, the key in the desktop's own terms.
struct KeyInput {
  bool pressed = true;
  KeyEvent event;
  std::uint32_t symbol = 0;     // the key symbol under the keyboard's layout
  std::uint32_t code = 0;       // the key's hardware code
  std::uint32_t state = 0;      // the modifiers and buttons held, as the desktop reports them
  std::uint32_t time = 0;       // in milliseconds, on the desktop's clock
  std::string name;             // the symbol's name ("Tab", "KP_Enter", "a")
};

}  // namespace tk
