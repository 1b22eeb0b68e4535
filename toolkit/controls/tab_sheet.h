#pragma once
// One page of a notebook. The notebook places it over its display area and shows only the active
// page; the page itself draws nothing but its background, in its parent's colour unless it has one.
#include <string>

#include "toolkit/core/win_control.h"

namespace tk {

class TTabSheet;

// A page's tab as a reader sees it.
struct PageTab {
  bool selected = false;  // its page is the one shown
  bool focused = false;   // selected, and the notebook has the focus
  bool showing = false;   // in the shown part of the row, in a window on the screen
  Rect bounds;            // in the form, cut to the shown part of the row where it reaches into it
};

// What a page asks of the notebook holding it: the notebook hands itself over when it adopts the page
// and takes itself back when it lets the page go.
class PageHost {
 public:
  // The area a page fills, in the notebook's coordinates.
  virtual Rect PageArea() const = 0;
  // A page's caption changed: the tabs' widths follow.
  virtual void CaptionChanged() = 0;
  virtual PageTab TabOf(const TTabSheet& page) const = 0;
  // Shows `page`, the notebook taking the focus where it can, as a click on its tab does; false while
  // the notebook does not show.
  virtual bool ShowPage(TTabSheet& page) = 0;

 protected:
  ~PageHost() = default;
};

class TTabSheet : public TWinControl {
  TK_CONTROL_CLASS(TTabSheet, PageTab)

  // Leaves its notebook while still a page, so that the notebook can take itself back from it.
  ~TTabSheet() override;

  // The caption is the text of the page's tab.
  const std::string& Caption() const { return caption_; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& caption);

  // The notebook holding the page; null outside one.
  PageHost* Host() const { return host_; }
  void SetHost(PageHost* host) { host_ = host; }

  // Inside a notebook the bounds are always its display area, whatever is asked for.
  void SetBounds(Rect r) override;

  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }  // its background, edge to edge

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;

 private:
  std::string caption_;
  PageHost* host_ = nullptr;
};

}  // namespace tk
