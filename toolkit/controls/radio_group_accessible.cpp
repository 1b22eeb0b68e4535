// A group of options is a panel named with its title (the question), holding the title as a label
// for flat review and say-all, then one radio button per option, each with its place in the set. The
// focus, for a reader, is on the option the group's focus mark is on, so that each option is heard as
// the arrows move the mark; an option's action chooses it, as a click on it does, and that is the answer.
#include <vector>

#include "toolkit/controls/radio_group.h"
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/core_state.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/core/form.h"
#include "toolkit/core/notify.h"

namespace tk {

namespace {

// A part of a group that is not a control of its own: it tells the observer when it goes, so that
// no reference to it outlives it.
class PartNode : public a11y::Node {
 public:
  PartNode(TRadioGroup& group, a11y::Node& parent) : Node(NewNodeId()), group_(group), parent_(parent) {}
  ~PartNode() override {
    if (a11y::Observer* o = a11y::CurrentObserver()) o->NodeDestroyed(*this);
  }
  a11y::Node* Parent() const override { return &parent_; }
  int ChildCount() const override { return 0; }
  a11y::Node* Child(int) const override { return nullptr; }

 protected:
  // Enabled always; visible and showing as the group is.
  a11y::States GroupStates() const { return a11y::kEnabled | (parent_.GetStates() & (a11y::kVisible | a11y::kShowing)); }
  TRadioGroup& group_;
  a11y::Node& parent_;
};

// The question: the group's title, a label offering its words to read, naming the group.
class TitleNode : public PartNode {
 public:
  using PartNode::PartNode;
  a11y::Role GetRole() const override { return a11y::Role::Label; }
  std::string Name() const override { return group_.Caption(); }
  a11y::States GetStates() const override { return GroupStates(); }
  Rect Bounds() const override {
    Rect group = group_.RectInForm();
    return group_.CaptionRect().Offset(group.x, group.y);
  }
  int IndexInParent() const override { return 0; }
  std::vector<a11y::Relation> Relations() const override { return {{a11y::RelationType::LabelFor, {&parent_}}}; }
};

class OptionNode : public PartNode {
 public:
  OptionNode(TRadioGroup& group, a11y::Node& parent, int index, int index_in_parent)
      : PartNode(group, parent), index_(index), index_in_parent_(index_in_parent) {}
  a11y::Role GetRole() const override { return a11y::Role::RadioButton; }
  std::string Name() const override { return Exists() ? group_.Items()[index_] : std::string(); }
  a11y::States GetStates() const override {
    a11y::States s = GroupStates() | a11y::kFocusable | a11y::kCheckable;
    if (group_.ItemIndex() == index_) s |= a11y::kChecked;
    if (group_.Focused() && group_.FocusedItem() == index_) s |= a11y::kFocused;
    return s;
  }
  Rect Bounds() const override {
    Rect group = group_.RectInForm();
    Rect row = group_.ItemRect(index_);
    return row.Empty() ? Rect{} : row.Offset(group.x, group.y);
  }
  int IndexInParent() const override { return index_in_parent_; }
  // Its place among the options, counting from 1, as readers say it ("2 of 3").
  a11y::Attributes GetAttributes() const override {
    return {{"posinset", std::to_string(index_ + 1)}, {"setsize", std::to_string(group_.Items().size())}};
  }
  std::vector<a11y::Relation> Relations() const override;

  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : ""; }
  bool DoAction(int index) override {
    if (index != 0 || !group_.Showing() || !Exists()) return false;
    Guarded([&] { group_.ChooseItem(index_); });
    return true;
  }
  bool GrabFocus() override {
    if (!Exists()) return false;
    bool focused = false;
    Guarded([&] { focused = group_.FocusItem(index_); });
    return focused;
  }

 private:
  bool Exists() const { return index_ < static_cast<int>(group_.Items().size()); }
  int index_;
  int index_in_parent_;
};

// A group of options: a panel named with its question, holding the question's label, then one radio
// button per option.
class RadioGroupNode : public a11y::NodeFor<TRadioGroup> {
 public:
  using NodeFor::NodeFor;
  // The options take the focus; the group only while it has none.
  a11y::States GetStates() const override {
    a11y::States s = ControlNode::GetStates();
    return Control().Items().empty() ? s : s & ~(a11y::kFocusable | a11y::kFocused);
  }
  std::vector<a11y::Relation> Relations() const override {
    if (!Title()) return {};
    return {{a11y::RelationType::LabelledBy, {Title()}}};
  }
  int ChildCount() const override { return (Title() ? 1 : 0) + static_cast<int>(Options().size()); }
  a11y::Node* Child(int index) const override {
    if (Title()) {
      if (index == 0) return Title();
      if (index < 0) return nullptr;  // one below the lowest int is no index
      --index;
    }
    return Option(index);
  }
  a11y::Node* Option(int index) const {
    const auto& options = Options();
    return index >= 0 && index < static_cast<int>(options.size()) ? options[index].get() : nullptr;
  }
  std::vector<a11y::Node*> AllOptions() const {
    std::vector<a11y::Node*> all;
    for (const auto& option : Options()) all.push_back(option.get());
    return all;
  }

 private:
  TitleNode* Title() const {
    if (Control().Caption().empty()) return nullptr;
    if (!title_) title_ = std::make_unique<TitleNode>(Control(), const_cast<RadioGroupNode&>(*this));
    return title_.get();
  }
  // One node per option, made again when the options change.
  const std::vector<std::unique_ptr<OptionNode>>& Options() const {
    size_t n = Control().Items().size();
    int first = Title() ? 1 : 0;
    if (options_.size() != n || (n > 0 && options_[0]->IndexInParent() != first)) {
      options_.clear();
      for (size_t i = 0; i < n; ++i)
        options_.push_back(std::make_unique<OptionNode>(Control(), const_cast<RadioGroupNode&>(*this),
                                                        static_cast<int>(i), first + static_cast<int>(i)));
    }
    return options_;
  }
  mutable std::unique_ptr<TitleNode> title_;
  mutable std::vector<std::unique_ptr<OptionNode>> options_;
};

// One of a set: every option of the group, itself too.
std::vector<a11y::Relation> OptionNode::Relations() const {
  return {{a11y::RelationType::MemberOf, static_cast<RadioGroupNode&>(parent_).AllOptions()}};
}

}  // namespace

std::unique_ptr<a11y::Node> TRadioGroup::CreateAccessible() { return std::make_unique<RadioGroupNode>(*this); }

a11y::Node& TRadioGroup::FocusedAccessible() {
  auto& group = static_cast<RadioGroupNode&>(Accessible());
  a11y::Node* option = group.Option(FocusedItem());
  return option ? *option : group;
}

}  // namespace tk
