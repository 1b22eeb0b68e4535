#pragma once
// A plain raised panel with its caption centred in it. It is no tab stop and does nothing when
// clicked, but it does take the clicks, so nothing beneath it sees them.
#include <string>

#include "toolkit/core/win_control.h"

namespace tk {

class TPanel : public TWinControl {
  TK_CONTROL_CLASS(TPanel, Panel)

  TPanel();

  const std::string& Caption() const { return caption_; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& caption);

  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }  // bevel and face fill it edge to edge

 protected:

 private:
  std::string caption_;
};

}  // namespace tk
