#pragma once
// One page of a notebook. The notebook places it over its display area and shows only the active
// page; the page itself draws nothing but its background, in its parent's colour unless it has one.
#include <string>

#include "toolkit/core/win_control.h"

namespace tk {

class TPageControl;

class TTabSheet : public TWinControl {
  TK_CONTROL_CLASS(TTabSheet, PageTab)

  // The caption is the text of the page's tab.
  const std::string& Caption() const { return caption_; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& caption);

  TPageControl* PageControl() const;

  // Inside a notebook the bounds are always its display area, whatever is asked for.
  void SetBounds(Rect r) override;

  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }  // its background, edge to edge

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;

 private:
  std::string caption_;
};

}  // namespace tk
