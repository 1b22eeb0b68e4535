#pragma once
// A line of text drawn on its parent's surface. It sizes itself to its text and takes no input.
#include <string>

#include "toolkit/core/control.h"

namespace tk {

class TLabel : public TControl {
 public:
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  static constexpr std::string_view kClassName = "TLabel";
  std::string_view ClassName() const override { return kClassName; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool v);

  void Paint(TCanvas& canvas) override;

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;
  void FontChanged() override { AdjustSize(); }
  void Loaded() override { AdjustSize(); }

 private:
  void AdjustSize();
  std::string caption_;
  bool auto_size_ = true;
};

}  // namespace tk
