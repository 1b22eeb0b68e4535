#pragma once
// A notice: new words shown to a reader as an object of role notification that appears, holding a
// label with the words. Readers speak such an object as it appears and flash its labels on a braille
// display (readers that do not take announcements too). It belongs to the bridge, not to the toolkit:
// its parent is the window it tells about, which does not count it among its children. The bridge
// knows its nodes by their paths; their ids lie beyond any the toolkit counts to.
#include <cstdint>
#include <string>

#include "toolkit/accessibility/accessible.h"

namespace atspi {

using tk::a11y::Node;

class Notice : public Node {
 public:
  Notice() : Node(~std::uint64_t{0}), text_(*this) {}

  // Shows `words` for `window`; Hide first when one shows.
  void Show(Node& window, std::string words) {
    window_ = &window;
    text_.words = std::move(words);
  }
  void Hide() { window_ = nullptr; }
  bool Shown() const { return window_ != nullptr; }
  Node* Window() const { return window_; }
  Node& Text() { return text_; }

  tk::a11y::Role GetRole() const override { return tk::a11y::Role::Notification; }
  std::string Name() const override { return {}; }
  tk::a11y::States GetStates() const override { return StatesWhen(Shown()); }
  tk::Rect Bounds() const override { return {}; }
  Node* Parent() const override { return window_; }
  int ChildCount() const override { return 1; }
  Node* Child(int index) const override { return index == 0 ? &text_ : nullptr; }

 private:
  static tk::a11y::States StatesWhen(bool shown) {
    return shown ? tk::a11y::kEnabled | tk::a11y::kVisible | tk::a11y::kShowing : tk::a11y::kEnabled;
  }
  struct Words : Node {
    explicit Words(Notice& notice) : Node(~std::uint64_t{0} - 1), notice(notice) {}
    tk::a11y::Role GetRole() const override { return tk::a11y::Role::Label; }
    std::string Name() const override { return words; }
    tk::a11y::States GetStates() const override { return StatesWhen(notice.Shown()); }
    tk::Rect Bounds() const override { return {}; }
    Node* Parent() const override { return &notice; }
    int ChildCount() const override { return 0; }
    Node* Child(int) const override { return nullptr; }
    Notice& notice;
    std::string words;
  };
  mutable Words text_;
  Node* window_ = nullptr;
};

}  // namespace atspi
