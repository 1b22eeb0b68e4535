/*
 * Answers the toolkit's accessibility interface from plain fields that a test sets, and counts or
 * stores what is asked of it. Each node owns its children and points back to its parent without
 * owning it. FakeQuiz builds the whole tree in its constructor and keeps raw pointers to the nodes
 * tests need, valid as long as those nodes live, whether in the tree or held by whoever removed
 * them. Ids are handed out in building order, so two FakeQuiz objects have equal ids, names and
 * shape.
 */
#pragma once
// An in-memory accessible tree shaped as the quiz's window is (a notebook of twenty pages, the open
// question's group of options, the button, the picture under twenty tiles, the author line), for
// testing a protocol module without the toolkit's controls. What a client does to it is recorded.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/accessibility/accessible.h"

namespace wine_test {

using tk::a11y::Node;
using tk::a11y::Role;

class FakeNode : public Node {
 public:
  FakeNode(std::uint64_t id, Role role, std::string name, tk::Rect bounds, std::string identifier = {})
      : Node(id), role_(role), name_(std::move(name)), identifier_(std::move(identifier)), bounds_(bounds) {}

  // Takes ownership and returns the added child, not this node, so calls chain downwards. The
  // reference survives later additions, as the vector holds pointers and the nodes themselves do
  // not move.
  FakeNode& Add(std::unique_ptr<FakeNode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
  }
  // Taken out of the tree (a hidden group, a removed tile): kept alive, as a control is after hiding.
  std::unique_ptr<FakeNode> Remove(FakeNode& child) {
    // Looks among direct children only, by address; the child must be one of them.
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    std::unique_ptr<FakeNode> out = std::move(*it);
    // The pointer was moved out first, so erasing destroys an empty one. Later siblings move down
    // by one index. The removed node still names this one as its parent.
    children_.erase(it);
    return out;
  }
  // Throws on an index out of range, whereas Child() returns null for it.
  FakeNode& At(int i) const { return *children_.at(i); }
  void SetName(std::string name) { name_ = std::move(name); }

  Role GetRole() const override { return role_; }
  std::string Name() const override { return name_; }
  std::string Identifier() const override { return identifier_; }
  std::string Description() const override { return description; }
  tk::a11y::States GetStates() const override { return states; }
  tk::a11y::Attributes GetAttributes() const override { return attributes; }
  tk::Rect Bounds() const override { return bounds_; }
  Node* Parent() const override { return parent_; }
  int ChildCount() const override { return static_cast<int>(children_.size()); }
  Node* Child(int i) const override { return i >= 0 && i < ChildCount() ? children_[i].get() : nullptr; }
  int StackLevel() const override { return level; }
  int ActionCount() const override { return role_ == Role::PushButton || role_ == Role::RadioButton ? 1 : 0; }
  bool DoAction(int index) override {
    // A refused call is not counted.
    if (index != 0 || ActionCount() == 0) return false;
    ++actions;
    // Runs within the call, after the count is raised, so the callback already sees the new number
    // and may change the tree.
    if (on_action) on_action(*this);
    return true;
  }
  // The comma expression counts the request and yields true only for a focusable node; no state
  // flag changes.
  bool GrabFocus() override { return (states & tk::a11y::kFocusable) && (++focus_grabs, true); }
  bool HasSelection() const override { return role_ == Role::PageTabList; }
  int SelectedChild() const override { return selected; }
  bool SelectChild(int index) override {
    if (index < 0 || index >= ChildCount()) return false;
    // Only the index is stored. The kSelected flags of the children stay as they were, so a test
    // that needs both sets them itself.
    selected = index;
    return true;
  }

  tk::a11y::States states = tk::a11y::kEnabled | tk::a11y::kVisible | tk::a11y::kShowing;
  tk::a11y::Attributes attributes;
  std::string description;
  int level = 0;
  // -1 means no child is selected.
  int selected = -1;
  int actions = 0, focus_grabs = 0;
  std::function<void(FakeNode&)> on_action;

 private:
  Role role_;
  std::string name_, identifier_;
  tk::Rect bounds_;
  FakeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<FakeNode>> children_;
};

// The quiz's window as a tree. Tile k (1..20) lies at column (k-1)%5, row (k-1)/5 of the picture.
struct FakeQuiz {
  static constexpr tk::Rect kPicture{0, 200, 500, 200};
  // Five columns of 100 and four rows of 50 fill the picture exactly. Tile 12 has column 11 % 5 =
  // 1 and row 11 / 5 = 2, so it lies at x 100, y 300.
  static tk::Rect TileRect(int k) { return {kPicture.x + (k - 1) % 5 * 100, kPicture.y + (k - 1) / 5 * 50, 100, 50}; }

  FakeQuiz() {
    using namespace tk::a11y;
    // The form takes id 1, the notebook 2 and the pages 3 to 22; reordering the construction below
    // renumbers the nodes.
    form = std::make_unique<FakeNode>(next++, Role::Frame, "Тест по логике", tk::Rect{0, 0, 600, 420}, "Form1");
    notebook = &form->Add(Make(Role::PageTabList, "", {0, 0, 400, 190}, "PageControl1"));
    notebook->level = 1;
    for (int i = 1; i <= 20; ++i) {
      FakeNode& tab = notebook->Add(Make(Role::PageTab, "Вопрос " + std::to_string(i), {(i - 1) * 20, 0, 20, 20},
                                         "TabSheet" + std::to_string(i)));
      tab.states |= kSelectable | kFocusable;
      tab.attributes = {{"posinset", std::to_string(i)}, {"setsize", "20"}};
      // Pages 8 to 20 lose kShowing but keep kVisible.
      if (i > 7) tab.states &= ~kShowing;  // scrolled out of the row
    }
    notebook->selected = 0;
    // The index and the flag are separate, and both must say that the first page is open.
    notebook->At(0).states |= kSelected;
    // Only the first page gets content; the other nineteen have no children.
    group = &notebook->At(0).Add(Make(Role::Panel, "Кто из них лжёт?", {10, 30, 300, 120}, "RadioGroup1"));
    group->level = 1;
    // The label comes first, so options[0] is the group's child 1, not 0.
    group->Add(Make(Role::Label, "Кто из них лжёт?", {10, 30, 300, 16}));
    for (int i = 0; i < 3; ++i) {
      FakeNode& option = group->Add(Make(Role::RadioButton, std::string("Вариант ") + char('A' + i), {20, 50 + i * 30, 200, 20}));
      option.states |= kFocusable | kCheckable;
      option.attributes = {{"posinset", std::to_string(i + 1)}, {"setsize", "3"}};
      options.push_back(&option);
    }
    // The tiles are added to the form after the picture, as its siblings and not its children.
    // Their level 1 against the picture's 0 places them above it.
    picture = &form->Add(Make(Role::Image, "Картинка: открыто 0 из 20", kPicture, "Image1"));
    for (int k = 1; k <= 20; ++k) {
      FakeNode& tile = form->Add(Make(Role::Panel, std::to_string(k), TileRect(k), "Panel" + std::to_string(k)));
      tile.level = 1;
      tiles.push_back(&tile);
    }
    button = &form->Add(Make(Role::PushButton, "Выход", {420, 10, 80, 25}, "Button1"));
    button->level = 1;
    button->states |= kFocusable;
    author = &form->Add(Make(Role::Label, "Автор: …", {420, 50, 150, 16}, "Label1"));
  }

  std::unique_ptr<FakeNode> Make(Role role, std::string name, tk::Rect bounds, std::string identifier = {}) {
    return std::make_unique<FakeNode>(next++, role, std::move(name), bounds, std::move(identifier));
  }

  std::uint64_t next = 1;
  // Owns the tree; the pointers below own nothing.
  std::unique_ptr<FakeNode> form;
  FakeNode *notebook, *group, *picture, *button, *author;
  // Indexed from 0, so tiles[11] is Panel12.
  std::vector<FakeNode*> options, tiles;
};

}  // namespace wine_test
