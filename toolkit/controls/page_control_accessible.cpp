// A notebook is a page tab list holding every page's tab, shown or not; the shown page is its
// selection. While the notebook has the focus, the shown page's tab is what has it for a reader.
#include "toolkit/controls/page_control.h"
#include "toolkit/core/control_accessible.h"
#include "toolkit/core/exceptions.h"

namespace tk {
namespace {

class PageControlNode : public a11y::NodeFor<TPageControl> {
 public:
  using NodeFor::NodeFor;
  a11y::States GetStates() const override { return ControlNode::GetStates() & ~a11y::kFocused; }
  int ChildCount() const override { return Control().PageCount(); }
  a11y::Node* Child(int index) const override {
    TTabSheet* page = Control().Page(index);
    return page ? &page->Accessible() : nullptr;
  }
  bool HasSelection() const override { return true; }
  int SelectedChild() const override { return Control().ActivePageIndex(); }
  bool SelectChild(int index) override {
    TTabSheet* page = Control().Page(index);
    if (!page) return false;
    Guarded([&] { Control().SetActivePage(page); });
    return true;
  }
};

}  // namespace

std::unique_ptr<a11y::Node> TPageControl::CreateAccessible() { return std::make_unique<PageControlNode>(*this); }

a11y::Node& TPageControl::FocusedAccessible() { return active_ ? active_->Accessible() : Accessible(); }

}  // namespace tk
