#pragma once
// A plain raised panel with its caption centred in it. It is no tab stop and does nothing when
// clicked, but it does take the clicks, so nothing beneath it sees them.
#include <string>

#include "toolkit/core/win_control.h"

namespace tk {

class TPanel : public TWinControl {
 public:
  TPanel();
  static const PropertyTable& ClassProperties();
  const PropertyTable& Properties() const override { return ClassProperties(); }
  static constexpr std::string_view kClassName = "TPanel";
  std::string_view ClassName() const override { return kClassName; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }  // bevel and face fill it edge to edge

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;

 private:
  std::string caption_;
};

}  // namespace tk
