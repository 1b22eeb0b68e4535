#pragma once
// A line of text drawn on its parent's surface. It sizes itself to its text and takes no input.
#include <string>

#include "toolkit/core/control.h"

namespace tk {

class TLabel : public TControl {
  TK_CONTROL_CLASS(TLabel, Label)

  const std::string& Caption() const { return caption_; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);

  void Paint(TCanvas& canvas) override;

 protected:
  void FontChanged() override { AdjustSize(); }
  void Loaded() override { AdjustSize(); }

 private:
  void AdjustSize();
  std::string caption_;
  bool auto_size_ = true;
};

}  // namespace tk
