// A notebook's page reads as its tab: a page tab named with the caption, selected while shown, holding
// what the page holds. Its action shows the page, as a click on the tab does.
#include <string>
#include <vector>

#include "toolkit/controls/tab_sheet.h"
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/exceptions.h"

namespace tk {
namespace {

class TabSheetNode : public a11y::NodeFor<TTabSheet> {
 public:
  using NodeFor::NodeFor;

  a11y::States GetStates() const override {
    PageHost* notebook = Control().Host();
    if (!notebook) return ControlNode::GetStates();
    PageTab tab = notebook->TabOf(Control());
    a11y::States s = a11y::kEnabled | a11y::kVisible | a11y::kSelectable | a11y::kFocusable;
    if (tab.selected) s |= a11y::kSelected;
    if (tab.focused) s |= a11y::kFocused;
    if (tab.showing) s |= a11y::kShowing;
    return s;
  }

  Rect Bounds() const override {
    PageHost* notebook = Control().Host();
    return notebook ? notebook->TabOf(Control()).bounds : ControlNode::Bounds();
  }

  // Its place among all the tabs, shown in the row or not, as readers say it ("1 of 20"): a reader
  // that counts siblings itself counts only those the row shows.
  a11y::Attributes GetAttributes() const override {
    a11y::Node* list = TabList();
    if (!list) return {};
    return {{"posinset", std::to_string(IndexInParent() + 1)}, {"setsize", std::to_string(list->ChildCount())}};
  }
  // One of the set of tabs, itself too.
  std::vector<a11y::Relation> Relations() const override {
    a11y::Node* list = TabList();
    if (!list) return {};
    a11y::Relation set{a11y::RelationType::MemberOf, {}};
    for (int i = 0, n = list->ChildCount(); i < n; ++i)
      if (a11y::Node* tab = list->Child(i)) set.targets.push_back(tab);
    return {set};
  }

  int ActionCount() const override { return 1; }
  std::string ActionName(int index) const override { return index == 0 ? "click" : ""; }
  bool DoAction(int index) override { return index == 0 && GrabFocus(); }
  bool GrabFocus() override {
    PageHost* notebook = Control().Host();
    if (!notebook) return false;
    bool shown = true;  // what throws on the way is reported: the page was asked for all the same
    Guarded([&] { shown = notebook->ShowPage(Control()); });
    return shown;
  }

 private:
  a11y::Node* TabList() const {
    a11y::Node* parent = Parent();
    return parent && parent->GetRole() == a11y::Role::PageTabList ? parent : nullptr;
  }
};

}  // namespace

std::unique_ptr<a11y::Node> TTabSheet::CreateAccessible() { return std::make_unique<TabSheetNode>(*this); }

}  // namespace tk
