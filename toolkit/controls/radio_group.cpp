#include "toolkit/controls/radio_group.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "toolkit/core/notify.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/fonts.h"

namespace tk {
namespace {

// Where the title starts along the frame's top edge, and the frame's gap around it.
constexpr int kTitleLeft = 8;
constexpr int kTitleGap = 2;
// The radio circle's cell, and the space between it and the option's text.
constexpr int kCircleCell = 13;
constexpr int kTextGap = 4;

// The radio circle, pixel for pixel, so that it stays crisp at any position: 'o' the outer ring,
// 'i' the inner ring, '.' the white inside, ' ' left alone. Rings are lit from the top left.
constexpr std::array<const char*, 12> kCircle{
    "    oooo    ",
    "  ooiiiioo  ",
    " oii....iio ",
    " oi......io ",
    "oi........io",
    "oi........io",
    "oi........io",
    "oi........io",
    " oi......io ",
    " oii....iio ",
    "  ooiiiioo  ",
    "    oooo    ",
};
constexpr std::array<const char*, 4> kDot{" xx ", "xxxx", "xxxx", " xx "};

// The same circle at another size: two rings, each split along the diagonal into a shadowed upper
// left and a lit lower right, filled from the outside in.
void PaintScaledCircle(TCanvas& canvas, Rect at, int ring, bool pushed, bool checked) {
  double cx = at.x + at.w / 2.0, cy = at.y + at.h / 2.0;
  auto disc = [&](double radius, TColor upper_left, TColor lower_right) {
    canvas.FillSplitDisc(cx, cy, radius, upper_left, lower_right);
  };
  double r = at.w / 2.0;
  disc(r, clBtnShadow, clBtnHighlight);
  disc(r - ring, cl3DDkShadow, cl3DLight);
  TColor inside = pushed ? clBtnFace : clWindow;
  disc(r - 2 * ring, inside, inside);
  if (checked) disc(at.w * kDot.size() / (2.0 * kCircle.size()), clWindowText, clWindowText);
}

void PaintCircle(TCanvas& canvas, Rect at, int ring, bool pushed, bool checked) {
  int size = static_cast<int>(kCircle.size());
  if (at.w != size) return PaintScaledCircle(canvas, at, ring, pushed, checked);
  // Runs of one colour along each row, each colour filled at once: a fill per pixel was a fifth of
  // what showing a page cost.
  const TColor inside = pushed ? clBtnFace : clWindow;
  const std::array<TColor, 5> colours{clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight, inside};
  std::array<std::vector<Rect>, 5> runs;
  auto colour_at = [&](int x, int y) -> int {
    char c = kCircle[y][x];
    if (c == ' ') return -1;
    bool upper_left = x + y < size - 1;
    return c == 'o' ? (upper_left ? 0 : 1) : c == 'i' ? (upper_left ? 2 : 3) : 4;
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size;) {
      int colour = colour_at(x, y), end = x + 1;
      while (end < size && colour_at(end, y) == colour) ++end;
      if (colour >= 0) runs[colour].push_back({at.x + x, at.y + y, end - x, 1});
      x = end;
    }
  }
  for (size_t i = 0; i < colours.size(); ++i) canvas.FillRects(runs[i], colours[i]);
  if (!checked) return;
  int offset = (size - static_cast<int>(kDot.size())) / 2;
  std::vector<Rect> dot;
  for (int y = 0; y < static_cast<int>(kDot.size()); ++y)
    for (int x = 0; kDot[y][x]; ++x)
      if (kDot[y][x] == 'x') dot.push_back({at.x + offset + x, at.y + offset + y, 1, 1});
  canvas.FillRects(dot, clWindowText);
}

// Where option `index`'s circle lies: centred on its row, and past its edges in a row lower than itself.
Rect CircleRect(const TRadioGroup& group, int index) {
  Rect row = group.ItemRect(index);
  if (row.Empty()) return {};
  int circle = group.Scaled(static_cast<int>(kCircle.size()));
  return {row.x, row.y + (row.h - circle) / 2, circle, circle};
}

// The dotted focus mark around option `index`'s text, `text_h` high.
Rect FocusMarkRect(const TRadioGroup& group, int index, int text_h) {
  Rect row = group.ItemRect(index);
  if (row.Empty()) return {};
  int text_w = Fonts::TextWidth(group.Font(), group.Items()[index]);
  int before_text = group.Scaled(kCircleCell) + group.Scaled(kTextGap);
  return {row.x + before_text - group.Scaled(2), row.y + (row.h - text_h) / 2, text_w + group.Scaled(4), text_h};
}

// `part` of option `index`'s row, clipped to the row as the option's painting is.
Rect InRow(const TRadioGroup& group, Rect part, int index) { return part.Intersect(group.ItemRect(index)); }

void InvalidateInRow(TRadioGroup& group, Rect part, int index) {
  part = InRow(group, part, index);
  if (!part.Empty()) group.InvalidateRect(part);
}

}  // namespace

TRadioGroup::TRadioGroup() { SetTabStop(true); }

const PropertyTable& TRadioGroup::ClassProperties() {
  static const PropertyTable table = std::move(PropertyTable(&TWinControl::ClassProperties())
                                                   .Add("Caption", &TRadioGroup::Caption, &TRadioGroup::SetCaption)
                                                   .Add("Items", &TRadioGroup::Items, &TRadioGroup::SetItems)
                                                   .Add("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex)
                                                   .Add("OnClick", &TControl::ClickHandler, &TControl::SetOnClick));
  return table;
}

void TRadioGroup::SetCaption(const std::string& caption) {
  caption_ = caption;
  Invalidate();
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  pressed_item_ = -1;
  focused_item_ = -1;
  Invalidate();
}

int TRadioGroup::ItemIndex() const {
  return item_index_ < static_cast<int>(items_.size()) ? item_index_ : -1;
}

void TRadioGroup::SetItemIndex(int index) {
  // Items may come after ItemIndex in a description, so a large index is kept, not refused.
  if (index < -1) throw std::invalid_argument("ItemIndex must be -1 or an option's index");
  InvalidateItem(ItemIndex());
  item_index_ = index;
  InvalidateItem(ItemIndex());
}

void TRadioGroup::Loaded() {
  if (item_index_ < static_cast<int>(items_.size())) return;
  throw PropertyError("ItemIndex", std::to_string(item_index_) + " is beyond the group's " +
                                       std::to_string(items_.size()) + " options (counting from 0; -1 means none)");
}

int TRadioGroup::TextHeight() const { return Fonts::Metrics(Font()).Height(); }

Rect TRadioGroup::ItemRect(int index) const {
  int n = static_cast<int>(items_.size());
  if (index < 0 || index >= n) return {};
  int t = TextHeight();
  int r = Height() - t - 5;
  int row = r / n;
  int top = t + 1 + (r % n) / 2;
  return {8, top + index * row, Width() - 10, row};
}

int TRadioGroup::ItemAt(Point p) const {
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (ItemRect(i).Contains(p)) return i;
  return -1;
}

int TRadioGroup::FocusedItem() const {
  if (items_.empty()) return -1;
  if (focused_item_ >= 0 && focused_item_ < static_cast<int>(items_.size())) return focused_item_;
  return ItemIndex() >= 0 ? ItemIndex() : 0;
}

void TRadioGroup::MoveFocusTo(int index) {
  int old = FocusedItem();
  focused_item_ = index;
  if (old == index || !Focused()) return;
  for (int i : {old, index})
    InvalidateInRow(*this, FocusMarkRect(*this, i, TextHeight()), i);
  // A reader speaks each option as the arrows reach it.
  a11y::NotifyFocus(this);
}

bool TRadioGroup::FocusItem(int index) {
  if (!CanFocus()) return false;
  SetFocus();
  MoveFocusTo(index);
  return true;
}

void TRadioGroup::ChooseItem(int index) {
  if (CanFocus()) SetFocus();
  // Focusing may have run code that hid the group: a hidden group takes no answer.
  if (Showing()) Select(index);
}

Rect TRadioGroup::CaptionRect() const {
  if (caption_.empty()) return {};
  int title_w = Fonts::TextWidth(Font(), caption_);
  // A title too wide to start at the usual place moves left rather than lose its end.
  int gap = Scaled(kTitleGap);
  int title_x = std::max(gap, std::min(Scaled(kTitleLeft), Width() - title_w - gap));
  return {title_x, 0, title_w, TextHeight()};
}

void TRadioGroup::InvalidateItem(int index) {
  Rect r = ItemRect(index);
  if (!r.Empty()) InvalidateRect(r);
}

void TRadioGroup::Select(int index) {
  if (index == ItemIndex()) return;
  InvalidateItem(ItemIndex());
  InvalidateItem(FocusedItem());
  item_index_ = index;
  focused_item_ = index;
  InvalidateItem(index);
  // A reader hears the focus on the option checked.
  if (Focused()) a11y::NotifyFocus(this);
  // The handler may hide or rearrange this group: nothing of it is touched afterwards.
  Click();
}

// ---- input

void TRadioGroup::MouseDown(const MouseEvent& e) {
  pressed_item_ = ItemAt({e.x, e.y});
  pressed_inside_ = pressed_item_ >= 0;
  // A press shows only in the circle: the rest of the row stays as it was.
  Rect circle = CircleRect(*this, pressed_item_);
  if (!circle.Empty()) InvalidateRect(circle);
}

void TRadioGroup::MouseMove(const MouseEvent& e) {
  if (pressed_item_ < 0) return;
  bool inside = ItemAt({e.x, e.y}) == pressed_item_;
  if (inside == pressed_inside_) return;
  pressed_inside_ = inside;
  InvalidateRect(CircleRect(*this, pressed_item_));
}

void TRadioGroup::MouseUp(const MouseEvent& e) {
  int pressed = pressed_item_;
  if (pressed < 0) return;
  pressed_item_ = -1;
  pressed_inside_ = false;
  InvalidateRect(CircleRect(*this, pressed));
  if (ItemAt({e.x, e.y}) == pressed) Select(pressed);
}

bool TRadioGroup::KeyDown(const KeyEvent& e) {
  int n = static_cast<int>(items_.size());
  if (n == 0 || e.modifiers != 0) return false;
  int current = FocusedItem();
  switch (e.key) {
    // Arrows only move the mark round the options: an answer is final, so looking must not choose.
    case Key::Down:
    case Key::Right: MoveFocusTo((current + 1) % n); return true;
    case Key::Up:
    case Key::Left: MoveFocusTo((current + n - 1) % n); return true;
    case Key::Space:
    case Key::Enter: Select(current); return true;
    default: return false;
  }
}

// Gaining or losing the focus changes only the dotted mark around the focused option's text.
void TRadioGroup::FocusChanged(bool) {
  int index = FocusedItem();
  InvalidateInRow(*this, FocusMarkRect(*this, index, TextHeight()), index);
}

// ---- drawing

void TRadioGroup::Paint(TCanvas& canvas) {
  int w = Width(), h = Height();
  canvas.FillRect({0, 0, w, h}, Color());
  const TFont& font = Font();
  int t = TextHeight();

  int frame_top = t / 2 - 1;
  canvas.DrawBevel(BevelKind::GroupFrame, {0, frame_top, w, h - frame_top});

  // Options repainted for a press or a focus change leave the title alone: no glyph reaches a whole
  // line below its own.
  if (!caption_.empty() && canvas.Touches({0, 0, w, 2 * t})) {
    Rect title = CaptionRect();
    int gap = Scaled(kTitleGap);
    canvas.FillRect({title.x - gap, 0, title.w + 2 * gap, t}, Color());
    canvas.TextOut(title.x, 0, caption_, font);
  }
  // Likewise the options outside the repainted part: their circles go pixel by pixel.
  for (int i = 0; i < static_cast<int>(items_.size()); ++i)
    if (canvas.Touches(ItemRect(i).Union(CircleRect(*this, i)))) PaintItem(canvas, i);
}

void TRadioGroup::PaintItem(TCanvas& canvas, int index) {
  Rect row = ItemRect(index);
  if (row.Empty()) return;
  const TFont& font = Font();
  Rect circle = CircleRect(*this, index);
  bool pushed = index == pressed_item_ && pressed_inside_;
  if (canvas.Touches(circle)) PaintCircle(canvas, circle, Scaled(1), pushed, index == ItemIndex());

  // The option's text is clipped to its row, as a button's caption is to its button.
  const std::string& text = items_[index];
  int text_x = row.x + Scaled(kCircleCell) + Scaled(kTextGap);
  int text_h = TextHeight();
  int text_y = row.y + (row.h - text_h) / 2;
  ScopedClip in_row(canvas, row);
  canvas.TextOut(text_x, text_y, text, font);
  if (Focused() && index == FocusedItem()) canvas.DottedFocusRect(FocusMarkRect(*this, index, text_h), Scaled(1));
}

}  // namespace tk
