// The application is the root of the tree: named after the program, holding its shown forms.
#include "toolkit/app/application.h"
#include "toolkit/core/core_state.h"

namespace tk {
namespace {

class ApplicationNode : public a11y::Node {
 public:
  explicit ApplicationNode(const TApplication& app) : Node(NewNodeId()), app_(app) {}
  a11y::Role GetRole() const override { return a11y::Role::Application; }
  std::string Name() const override { return app_.Name(); }
  a11y::States GetStates() const override { return a11y::kEnabled | a11y::kVisible | a11y::kShowing; }
  Rect Bounds() const override { return {}; }
  a11y::Node* Parent() const override { return nullptr; }
  int ChildCount() const override {
    int n = 0;
    for (const auto& form : app_.Forms()) n += form->IsShown() ? 1 : 0;
    return n;
  }
  a11y::Node* Child(int index) const override {
    if (index < 0) return nullptr;  // counting down from the lowest int would overflow
    for (const auto& form : app_.Forms())
      if (form->IsShown() && index-- == 0) return &form->Accessible();
    return nullptr;
  }

 private:
  const TApplication& app_;
};

}  // namespace

a11y::Node& TApplication::Accessible() {
  if (!accessible_) accessible_ = std::make_unique<ApplicationNode>(*this);
  return *accessible_;
}

}  // namespace tk
