#pragma once
// The live region the verdict is said through where the core has no notifications (Windows 8 and
// Wine 8): an element of the module's own, assertive, whose name is the words, raised as changed
// each time new words come. Its parent is the window it tells about, which does not count it among
// its children (as the AT-SPI bridge's notice): a reader reaches it through the event. Its id lies
// beyond any the toolkit counts to.
#include <cstdint>
#include <string>

#include "toolkit/accessibility/accessible.h"

namespace backend::uia {

class Notice final : public tk::a11y::Node {
 public:
  Notice() : Node(~std::uint64_t{0}) {}

  // Shows `words` for `window`, in place of what showed before.
  void Show(tk::a11y::Node& window, std::string words) {
    window_ = &window;
    words_ = std::move(words);
  }
  void Hide() { window_ = nullptr; }
  bool Shown() const { return window_ != nullptr; }

  tk::a11y::Role GetRole() const override { return tk::a11y::Role::Notification; }
  std::string Name() const override { return words_; }
  tk::a11y::States GetStates() const override {
    return Shown() ? tk::a11y::kEnabled | tk::a11y::kVisible | tk::a11y::kShowing : tk::a11y::kEnabled;
  }
  tk::Rect Bounds() const override { return {}; }
  tk::a11y::Node* Parent() const override { return window_; }
  int ChildCount() const override { return 0; }
  tk::a11y::Node* Child(int) const override { return nullptr; }

 private:
  tk::a11y::Node* window_ = nullptr;
  std::string words_;
};

}  // namespace backend::uia
