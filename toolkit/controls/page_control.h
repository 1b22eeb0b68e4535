#pragma once
// A tabbed notebook: one tab per page in a single row along the top, the active page shown in the
// framed area below. When the tabs do not fit, the row scrolls by whole tabs with a pair of arrow
// buttons at its right end. Ctrl+Tab / Ctrl+Shift+Tab (from the notebook or anything inside it) step
// through the pages with wrap-around; Left/Right on the focused notebook step without wrapping.
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls/tab_sheet.h"

namespace tk {

class TPageControl : public TWinControl, private PageHost {
  TK_CONTROL_CLASS(TPageControl, PageTabList)

  TPageControl();
  ~TPageControl() override;

  // Pages are the only children a notebook takes; it sets their bounds and which one is shown.
  void InsertControl(TControl* child) override;
  void RemoveControl(TControl* child) override;
  void SetBounds(Rect r) override;
  void ScaleTo(int m, int d) override;

  int PageCount() const { return static_cast<int>(controls_.size()); }
  TTabSheet* Page(int index) const;
  int IndexOfPage(const TControl* page) const;

  TTabSheet* ActivePage() const { return active_; }
  int ActivePageIndex() const { return IndexOfPage(active_); }
  // Shows `page` (one of ours) and hides the one shown before; scrolls its tab into view.
  void SetActivePage(TTabSheet* page);
  // By name, as the window description gives it; the page may arrive later.
  void SetActivePageName(const std::string& name);
  // The shown page's name; before its pages are read, the name the description gave.
  std::string ActivePageName() const;
  void SelectNextPage(bool forward, bool wrap);

  // Geometry, in the notebook's own coordinates.
  // The area the pages fill: inside the frame below the tab row.
  Rect DisplayRect() const;
  Rect PageArea() const override { return DisplayRect(); }
  // Where tab `index` lies in the row at the current scroll position (the active one drawn larger);
  // it may lie partly or wholly outside the part of the row that is shown.
  Rect TabRect(int index) const;
  // Whether tab `index` is shown whole, so that a click on its middle reaches it.
  bool TabVisible(int index) const;
  bool Scrolls() const;
  // The left (forward = false) or right scroll arrow; empty while all tabs fit.
  Rect ScrollButtonRect(bool forward) const;
  // The right edge of the part of the tab row that is shown: where the scroll arrows begin, else the
  // notebook's own right edge. Nothing of a tab beyond it shows or takes a click.
  int ShownRowRight() const;
  int FirstVisibleTab() const { return first_; }

  void Paint(TCanvas& canvas) override;
  bool Opaque() const override { return true; }  // its face fills it edge to edge beneath the tabs
  void MouseDown(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  bool KeyDown(const KeyEvent& e) override;
  void FocusChanged(bool focused) override;
  a11y::Node& FocusedAccessible() override;

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;
  void FontChanged() override;
  // An ActivePage that names none of our pages is an error in the description.
  void Loaded() override;

 private:
  void CaptionChanged() override;
  PageTab TabOf(const TTabSheet& page) const override;
  bool ShowPage(TTabSheet& page) override;

  int TextHeight() const;
  int FrameTop() const;
  // The framed area below the tab row.
  Rect FrameRect() const;
  const std::vector<int>& TabWidths() const;
  // A scroll arrow's side.
  int ArrowSize() const;
  // The right edge no inactive tab may pass to count as shown whole.
  int RowLimit() const;
  int LastFirstTab() const;
  void Scroll(int delta);
  bool ScrollIntoView(int index);
  void LayoutPages();
  void InvalidateTab(int index);
  void InvalidateRow();
  int TabAt(Point p) const;

  void PaintTab(TCanvas& canvas, int index, Rect r, bool active);
  void PaintScrollButton(TCanvas& canvas, bool forward);

  TTabSheet* active_ = nullptr;
  std::string wanted_active_;
  int first_ = 0;            // the first tab shown in the scrolled row
  // Tab widths measured once for a font and a set of captions: every tab-row query needs them.
  // Each caption's width is kept with the caption it was measured for, so that setting one caption
  // (twenty times while a description is read) measures that one again, not the whole row.
  mutable std::vector<int> tab_widths_;
  mutable std::vector<std::pair<std::string, int>> caption_widths_;
  // What they were measured with: the font, and the font service that measured it.
  mutable TFont measured_font_;
  mutable const void* measured_by_ = nullptr;
  int pressed_button_ = 0;   // -1 left arrow, +1 right arrow, 0 none, while the mouse holds it
};

}  // namespace tk
