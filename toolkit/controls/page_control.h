#pragma once
// A tabbed notebook: one tab per page along the top, one page shown below them.
#include <string>

#include "toolkit/controls/tab_sheet.h"

namespace tk {

class TPageControl : public TWinControl {
 public:
  TPageControl();
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  std::string_view ClassName() const override { return "TPageControl"; }

  // Pages are the only children a notebook takes.
  void InsertControl(TControl* child) override;
  void SetActivePageName(const std::string& name);
  TTabSheet* ActivePage() const { return active_; }
  void SetActivePage(TTabSheet* page);

 private:
  TTabSheet* active_ = nullptr;
  std::string wanted_active_;
};

}  // namespace tk
