#pragma once
// A control with a window of its own: it can hold children, take the keyboard focus, and lies above
// every non-windowed sibling. Children are kept in creation order, which is their stacking order.
#include <vector>

#include "toolkit/core/control.h"

namespace tk {

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  TK_PROPERTY_TABLE

  bool IsWindowed() const override { return true; }
  bool TakesInput() const override { return true; }

  const std::vector<TControl*>& Controls() const { return controls_; }

  // The one hook through which a container takes a child (a notebook adopts pages, say). Throws
  // std::invalid_argument when this container cannot hold that kind of child.
  virtual void InsertControl(TControl* child);
  virtual void RemoveControl(TControl* child);

  // The topmost control taking input at `p` (own coordinates), or this one, or null when outside.
  TControl* ControlAt(Point p);

  // Tab-stop controls in tab order, descending into containers.
  void CollectTabStops(std::vector<TControl*>& out) const;

  void ScaleTo(int m, int d) override;
  void PrepareForDrawing(const TCanvas* like) override {
    for (TControl* child : controls_) child->PrepareForDrawing(like);
  }
  void ReleaseDrawing() override {
    for (TControl* child : controls_) child->ReleaseDrawing();
  }

 protected:
  std::vector<TControl*> controls_;
};

}  // namespace tk
