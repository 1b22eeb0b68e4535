// A group of options is a panel named with its title, holding one radio button per option. The
// focus, for a reader, is on the option the group's focus mark is on, so that each option is heard as
// the arrows move the mark; an option's action chooses it, as a click on it does, and that is the answer.
#include <vector>

#include "toolkit/controls/radio_group.h"
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/core/form.h"
#include "toolkit/core/notify.h"

namespace tk {

// The group's inner workings its description needs.
class RadioGroupAccessible {
 public:
  static int FocusedItem(const TRadioGroup& group) { return group.FocusedItem(); }
  // The focus, on this option: the group takes it and its mark moves there.
  static bool Focus(TRadioGroup& group, int index) {
    if (!group.CanFocus()) return false;
    group.SetFocus();
    group.MoveFocusTo(index);
    return true;
  }
  static void Choose(TRadioGroup& group, int index) {
    if (group.CanFocus()) group.SetFocus();
    // Focusing may have run code that hid the group: a hidden group takes no answer.
    if (group.Showing()) group.Select(index);
  }
};

namespace {

class OptionNode : public a11y::Node {
 public:
  OptionNode(TRadioGroup& group, a11y::Node& parent, int index) : group_(group), parent_(parent), index_(index) {}
  ~OptionNode() override {
    if (a11y::Observer* o = a11y::CurrentObserver()) o->NodeDestroyed(*this);
  }
  a11y::Role GetRole() const override { return a11y::Role::RadioButton; }
  std::string Name() const override {
    return index_ < static_cast<int>(group_.Items().size()) ? group_.Items()[index_] : std::string();
  }
  a11y::States GetStates() const override {
    a11y::States s = a11y::kEnabled | a11y::kFocusable | a11y::kCheckable;
    a11y::States group = parent_.GetStates();
    s |= group & (a11y::kVisible | a11y::kShowing);
    if (group_.ItemIndex() == index_) s |= a11y::kChecked;
    if (group_.Focused() && RadioGroupAccessible::FocusedItem(group_) == index_) s |= a11y::kFocused;
    return s;
  }
  Rect Bounds() const override {
    Rect group = group_.RectInForm();
    Rect row = group_.ItemRect(index_);
    return row.Empty() ? Rect{} : row.Offset(group.x, group.y);
  }
  a11y::Node* Parent() const override { return &parent_; }
  int ChildCount() const override { return 0; }
  a11y::Node* Child(int) const override { return nullptr; }
  int IndexInParent() const override { return index_; }

  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : ""; }
  bool DoAction(int index) override {
    if (index != 0 || !group_.Showing() || index_ >= static_cast<int>(group_.Items().size())) return false;
    Guarded([&] { RadioGroupAccessible::Choose(group_, index_); });
    return true;
  }
  bool GrabFocus() override {
    if (index_ >= static_cast<int>(group_.Items().size())) return false;
    bool focused = false;
    Guarded([&] { focused = RadioGroupAccessible::Focus(group_, index_); });
    return focused;
  }

 private:
  TRadioGroup& group_;
  a11y::Node& parent_;
  int index_;
};

class RadioGroupNode : public a11y::ControlNode {
 public:
  explicit RadioGroupNode(TRadioGroup& group) : ControlNode(group) {}
  // The options take the focus; the group only while it has none.
  a11y::States GetStates() const override {
    a11y::States s = ControlNode::GetStates();
    return Group().Items().empty() ? s : s & ~(a11y::kFocusable | a11y::kFocused);
  }
  int ChildCount() const override { return static_cast<int>(Options().size()); }
  a11y::Node* Child(int index) const override {
    const auto& options = Options();
    return index >= 0 && index < static_cast<int>(options.size()) ? options[index].get() : nullptr;
  }
  a11y::Node* Option(int index) const { return Child(index); }

 private:
  TRadioGroup& Group() const { return static_cast<TRadioGroup&>(control_); }
  // One node per option, made again when the options change.
  const std::vector<std::unique_ptr<OptionNode>>& Options() const {
    size_t n = Group().Items().size();
    if (options_.size() != n) {
      options_.clear();
      for (size_t i = 0; i < n; ++i)
        options_.push_back(
            std::make_unique<OptionNode>(Group(), const_cast<RadioGroupNode&>(*this), static_cast<int>(i)));
    }
    return options_;
  }
  mutable std::vector<std::unique_ptr<OptionNode>> options_;
};

}  // namespace

std::unique_ptr<a11y::Node> TRadioGroup::CreateAccessible() { return std::make_unique<RadioGroupNode>(*this); }

a11y::Node& TRadioGroup::FocusedAccessible() {
  auto& group = static_cast<RadioGroupNode&>(Accessible());
  a11y::Node* option = group.Option(FocusedItem());
  return option ? *option : group;
}

}  // namespace tk
