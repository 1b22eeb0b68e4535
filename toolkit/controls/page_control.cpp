#include "toolkit/controls/page_control.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "toolkit/core/form.h"
#include "toolkit/core/notify.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/system_colors.h"

namespace tk {
namespace {

// Blank space on each side of a tab's caption.
constexpr int kTabPadding = 6;
// The active tab stands this much proud of the others, sideways and upwards, and covers the frame's
// two top lines beneath it so that it merges with the page.
constexpr int kActiveGrow = 2;
// Pages keep this far off the inside of the frame around them.
constexpr int kPageMargin = 2;
// Inactive tabs start this far below the top, where the active one starts.
constexpr int kTabTop = 2;
// Above the caption's text height, the tab row's height down to the frame.
constexpr int kRowExtra = 7;
constexpr int kArrowSize = 17;

}  // namespace

TPageControl::TPageControl() { SetTabStop(true); }

TPageControl::~TPageControl() {
  for (int i = 0; i < PageCount(); ++i) Page(i)->SetHost(nullptr);
}

const PropertyTable& TPageControl::ClassProperties() {
  static const PropertyTable table = std::move(
      PropertyTable(&TWinControl::ClassProperties()).Add("ActivePage", &TPageControl::ActivePageName, &TPageControl::SetActivePageName));
  return table;
}

// ---- pages

TTabSheet* TPageControl::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return static_cast<TTabSheet*>(controls_[index]);
}

int TPageControl::IndexOfPage(const TControl* page) const {
  auto it = std::find(controls_.begin(), controls_.end(), page);
  return it == controls_.end() ? -1 : static_cast<int>(it - controls_.begin());
}

void TPageControl::InsertControl(TControl* child) {
  auto* page = dynamic_cast<TTabSheet*>(child);
  if (!page) throw std::invalid_argument("a notebook holds only pages (TTabSheet)");
  TWinControl::InsertControl(child);
  page->SetHost(this);
  page->SetBounds(DisplayRect());
  // Until the page the description asks for arrives, the first one is shown.
  if (!active_ || page->Name() == wanted_active_)
    SetActivePage(page);
  else
    page->SetVisible(false);
  InvalidateRow();
}

void TPageControl::RemoveControl(TControl* child) {
  bool ours = IndexOfPage(child) >= 0;
  TWinControl::RemoveControl(child);
  if (child == active_) active_ = nullptr;
  if (!ours) return;
  static_cast<TTabSheet*>(child)->SetHost(nullptr);
  first_ = std::min(first_, LastFirstTab());
  InvalidateRow();
}

std::string TPageControl::ActivePageName() const { return active_ ? std::string(active_->Name()) : wanted_active_; }

void TPageControl::SetActivePageName(const std::string& name) {
  wanted_active_ = name;
  for (int i = 0; i < PageCount(); ++i)
    if (Page(i)->Name() == name) SetActivePage(Page(i));
}

void TPageControl::Loaded() {
  if (wanted_active_.empty() || (active_ && active_->Name() == wanted_active_)) return;
  throw PropertyError("ActivePage", "names no page of this notebook (\"" + wanted_active_ + "\")");
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->Parent() != this) throw std::invalid_argument("not a page of this notebook");
  if (page == active_) {
    if (page && ScrollIntoView(IndexOfPage(page))) InvalidateRow();
    return;
  }
  // The old tab shrinks back: repaint where it was drawn large.
  if (int old_index = ActivePageIndex(); old_index >= 0) InvalidateTab(old_index);
  TTabSheet* old = active_;
  active_ = page;
  // Show the new page before hiding the old, so that focus leaving the old page lands on us.
  if (page) page->SetVisible(true);
  if (old) old->SetVisible(false);
  if (int index = IndexOfPage(page); index >= 0) {
    if (ScrollIntoView(index))
      InvalidateRow();
    else
      InvalidateTab(index);
  }
  // While the notebook has the focus, it is on the shown page's tab.
  if (Focused()) a11y::NotifyFocus(this);
}

bool TPageControl::ShowPage(TTabSheet& page) {
  if (!Showing()) return false;
  if (CanFocus()) SetFocus();
  SetActivePage(&page);
  return true;
}

void TPageControl::SelectNextPage(bool forward, bool wrap) {
  int n = PageCount();
  if (n == 0) return;
  int index = ActivePageIndex();
  int next;
  if (index < 0)
    next = forward ? 0 : n - 1;
  else if (wrap)
    next = (index + (forward ? 1 : n - 1)) % n;
  else
    next = std::clamp(index + (forward ? 1 : -1), 0, n - 1);
  SetActivePage(Page(next));
}

// ---- geometry

int TPageControl::TextHeight() const { return Fonts::Metrics(Font()).Height(); }

int TPageControl::FrameTop() const { return TextHeight() + Scaled(kRowExtra); }

Rect TPageControl::FrameRect() const { return {0, FrameTop(), Width(), std::max(0, Height() - FrameTop())}; }

Rect TPageControl::DisplayRect() const {
  Rect r = TCanvas::InsideBevel(BevelKind::ButtonFace, FrameRect()).Inflate(-Scaled(kPageMargin));
  return {r.x, r.y, std::max(0, r.w), std::max(0, r.h)};
}

const std::vector<int>& TPageControl::TabWidths() const {
  const TFont& font = Font();
  bool same_font = measured_font_ == font && measured_by_ == Fonts::Provider();
  if (tab_widths_.size() == static_cast<size_t>(PageCount()) && same_font) return tab_widths_;
  if (!same_font) caption_widths_.clear();
  caption_widths_.resize(PageCount(), {std::string(), -1});
  tab_widths_.clear();
  for (int i = 0; i < PageCount(); ++i) {
    auto& [caption, width] = caption_widths_[i];
    if (width < 0 || caption != Page(i)->Caption()) {
      caption = Page(i)->Caption();
      width = Fonts::TextWidth(font, caption);
    }
    tab_widths_.push_back(width + 2 * Scaled(kTabPadding));
  }
  measured_font_ = font;
  measured_by_ = Fonts::Provider();
  return tab_widths_;
}

bool TPageControl::Scrolls() const {
  const std::vector<int>& widths = TabWidths();
  int total = std::accumulate(widths.begin(), widths.end(), 0);
  return Scaled(kTabTop) + total + Scaled(kActiveGrow) > Width();
}

int TPageControl::ArrowSize() const { return std::min(Scaled(kArrowSize), FrameTop() - Scaled(kTabTop)); }

int TPageControl::ShownRowRight() const { return Scrolls() ? Width() - 2 * ArrowSize() : Width(); }

Rect TPageControl::ScrollButtonRect(bool forward) const {
  if (!Scrolls()) return {};
  int size = ArrowSize();
  return {ShownRowRight() + (forward ? size : 0), FrameTop() - size - 1, size, size};
}

int TPageControl::RowLimit() const { return ShownRowRight() - Scaled(kActiveGrow); }

int TPageControl::LastFirstTab() const {
  const std::vector<int>& widths = TabWidths();
  int limit = RowLimit();
  int n = static_cast<int>(widths.size());
  // The row scrolls no further than needed to show the last tab whole.
  int right = Scaled(kTabTop);
  int k = n;
  while (k > 0 && right + widths[k - 1] <= limit) right += widths[--k];
  return std::min(k, std::max(n - 1, 0));
}

Rect TPageControl::TabRect(int index) const {
  const std::vector<int>& widths = TabWidths();
  if (index < 0 || index >= static_cast<int>(widths.size())) return {};
  int x = Scaled(kTabTop);
  for (int i = first_; i < index; ++i) x += widths[i];
  for (int i = index; i < first_; ++i) x -= widths[i];
  Rect r{x, Scaled(kTabTop), widths[index], FrameTop() - Scaled(kTabTop)};
  if (Page(index) == active_) r = {r.x - Scaled(kActiveGrow), 0, r.w + 2 * Scaled(kActiveGrow), FrameTop() + Scaled(kActiveGrow)};
  return r;
}

bool TPageControl::TabVisible(int index) const {
  const std::vector<int>& widths = TabWidths();
  if (index < first_ || index >= static_cast<int>(widths.size())) return false;
  int right = Scaled(kTabTop);
  for (int i = first_; i <= index; ++i) right += widths[i];
  return right <= RowLimit();
}

PageTab TPageControl::TabOf(const TTabSheet& page) const {
  int index = IndexOfPage(&page);
  PageTab tab;
  tab.selected = active_ == &page;
  tab.focused = tab.selected && Focused();
  const TForm* form = ParentForm();
  tab.showing = Showing() && form && form->IsShown() && TabVisible(index);
  Rect r = TabRect(index);
  Rect shown = r.Intersect({0, 0, ShownRowRight(), Height()});
  Rect in_form = RectInForm();
  tab.bounds = (shown.Empty() ? r : shown).Offset(in_form.x, in_form.y);
  return tab;
}

int TPageControl::TabAt(Point p) const {
  if (p.x >= ShownRowRight()) return -1;
  int active = ActivePageIndex();
  // The active tab is drawn over its neighbours, so it is hit first.
  if (active >= first_ && TabRect(active).Contains(p)) return active;
  for (int i = first_; i < PageCount(); ++i)
    if (i != active && TabRect(i).Contains(p)) return i;
  return -1;
}

void TPageControl::Scroll(int delta) {
  int first = std::clamp(first_ + delta, 0, LastFirstTab());
  if (first == first_) return;
  first_ = first;
  InvalidateRow();
}

bool TPageControl::ScrollIntoView(int index) {
  int old = first_;
  if (index < first_) first_ = index;
  while (first_ < index && !TabVisible(index)) ++first_;
  return first_ != old;
}

void TPageControl::LayoutPages() {
  Rect display = DisplayRect();
  for (TControl* page : controls_) page->SetBounds(display);
  first_ = std::min(first_, LastFirstTab());
  if (int active = ActivePageIndex(); active >= 0) ScrollIntoView(active);
}

void TPageControl::SetBounds(Rect r) {
  TWinControl::SetBounds(r);
  LayoutPages();
}

void TPageControl::ScaleTo(int m, int d) {
  tab_widths_.clear();  // their padding grows with the window
  TWinControl::ScaleTo(m, d);
  LayoutPages();
}

void TPageControl::FontChanged() {
  LayoutPages();
  Invalidate();
}

void TPageControl::CaptionChanged() {
  tab_widths_.clear();  // a caption changed
  first_ = std::min(first_, LastFirstTab());
  InvalidateRow();
}

void TPageControl::InvalidateTab(int index) { InvalidateRect(TabRect(index).Inflate(1)); }

void TPageControl::InvalidateRow() { InvalidateRect({0, 0, Width(), FrameTop() + Scaled(kActiveGrow)}); }

// ---- input

void TPageControl::MouseDown(const MouseEvent& e) {
  Point p{e.x, e.y};
  for (bool forward : {false, true}) {
    Rect button = ScrollButtonRect(forward);
    if (!button.Contains(p)) continue;
    pressed_button_ = forward ? 1 : -1;
    InvalidateRect(button);
    Scroll(forward ? 1 : -1);
    return;
  }
  if (int index = TabAt(p); index >= 0) SetActivePage(Page(index));
}

void TPageControl::MouseUp(const MouseEvent&) {
  if (pressed_button_ == 0) return;
  InvalidateRect(ScrollButtonRect(pressed_button_ > 0));
  pressed_button_ = 0;
}

bool TPageControl::KeyDown(const KeyEvent& e) {
  if (PageCount() == 0) return false;
  // Ctrl+Tab reaches us from whatever inside has the focus.
  if (e.key == Key::Tab && e.Has(kCtrl) && !e.Has(kAlt)) {
    SelectNextPage(!e.Has(kShift), true);
    return true;
  }
  if (Focused() && e.modifiers == 0 && (e.key == Key::Left || e.key == Key::Right)) {
    SelectNextPage(e.key == Key::Right, false);
    return true;
  }
  return false;
}

void TPageControl::FocusChanged(bool) {
  if (int active = ActivePageIndex(); active >= 0) InvalidateTab(active);
}

// ---- drawing

void TPageControl::Paint(TCanvas& canvas) {
  int frame_top = FrameTop();
  canvas.FillRect({0, 0, Width(), Height()}, Color());
  canvas.DrawBevel(BevelKind::ButtonFace, FrameRect());

  bool scrolls = Scrolls();
  int shown_right = ShownRowRight();
  int active = ActivePageIndex();
  {
    // Only the tabs the repaint reaches: a caption is the dearest thing a notebook draws.
    ScopedClip row(canvas, {0, 0, shown_right, frame_top + Scaled(kActiveGrow)});
    for (int i = first_; i < PageCount(); ++i) {
      Rect r = TabRect(i);
      if (r.x >= shown_right) break;
      if (i != active && canvas.Touches(r)) PaintTab(canvas, i, r, false);
    }
    if (active >= first_ && canvas.Touches(TabRect(active))) PaintTab(canvas, active, TabRect(active), true);
  }

  if (scrolls) {
    for (bool forward : {false, true})
      if (canvas.Touches(ScrollButtonRect(forward))) PaintScrollButton(canvas, forward);
  }
}

void TPageControl::PaintTab(TCanvas& canvas, int index, Rect r, bool active) {
  canvas.FillRect(TCanvas::InsideBevel(BevelKind::TabOutline, r), Color());
  canvas.DrawBevel(BevelKind::TabOutline, r);

  // The caption keeps its place in the tab's inactive size, lifted a pixel when active.
  const TFont& font = Font();
  const std::string& caption = Page(index)->Caption();
  int text_w = canvas.TextWidth(font, caption);
  int text_h = TextHeight();
  int x = r.x + (r.w - text_w) / 2;
  int y = Scaled(kTabTop) + (FrameTop() - Scaled(kTabTop) - text_h) / 2 - (active ? 1 : 0);
  canvas.TextOut(x, y, caption, font);
  if (active && Focused())
    canvas.DottedFocusRect({x - Scaled(3), y - Scaled(1), text_w + Scaled(6), text_h + Scaled(2)}, Scaled(1));
}

void TPageControl::PaintScrollButton(TCanvas& canvas, bool forward) {
  Rect r = ScrollButtonRect(forward);
  bool pressed = pressed_button_ == (forward ? 1 : -1);
  bool enabled = forward ? first_ < LastFirstTab() : first_ > 0;
  Rect face = canvas.DrawBevel(pressed ? BevelKind::ArrowPressed : BevelKind::ArrowButton, r);
  canvas.FillRect(face, clBtnFace);

  // A small solid triangle pointing the way the row moves, n columns deep; etched gray when it cannot
  // move. A desktop that draws every edge in one ink (high contrast) has no etch to show: there it is
  // in gray text, which such a desktop keeps apart from its ink.
  int shift = pressed ? Scaled(1) : 0;
  int cx = r.x + r.w / 2 + shift, cy = r.y + r.h / 2 + shift;
  int n = Scaled(4);
  auto triangle = [&](int dx, int dy, TColor color) {
    for (int k = 0; k < n; ++k) {
      int x = forward ? cx - n / 2 + k : cx + n / 2 - 1 - k;
      int half = n - 1 - k;
      canvas.FillRect({x + dx, cy - half + dy, 1, 2 * half + 1}, color);
    }
  };
  if (enabled) {
    triangle(0, 0, clWindowText);
  } else if (ColorToRgb(clBtnHighlight) == ColorToRgb(clBtnShadow)) {
    triangle(0, 0, clGrayText);
  } else {
    triangle(Scaled(1), Scaled(1), clBtnHighlight);
    triangle(0, 0, clBtnShadow);
  }
}

}  // namespace tk
