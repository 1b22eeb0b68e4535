#pragma once
// A titled, etched frame holding a single-choice list of options in one column of radio buttons.
// The group itself takes the focus and marks one option as the focused one. The arrow keys move that
// mark (wrapping) without choosing; Space or Enter chooses the marked option, a click chooses at once.
// Choosing is final for a quiz, so moving through the options must never choose. OnClick fires
// whenever an option becomes the selected one by the user's hand, after ItemIndex has changed.
// Setting ItemIndex fires nothing.
#include <string>
#include <vector>

#include "toolkit/core/win_control.h"

namespace tk {

class TRadioGroup : public TWinControl {
  TK_CONTROL_CLASS(TRadioGroup, Panel)

  TRadioGroup();

  const std::string& Caption() const { return caption_; }
  std::string AccessibleName() const override { return caption_; }
  void SetCaption(const std::string& caption);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& items);
  // The selected option, counting from 0; -1 when none is.
  int ItemIndex() const;
  // Throws std::invalid_argument below -1; an index past the options selects none (a window
  // description giving one is refused once it has been read: see Loaded).
  void SetItemIndex(int index);

  // The row option `index` occupies, in the group's coordinates; empty for an index out of range.
  // Drawing and hit-testing both use it. With t the font's full text height and n options:
  // - the r = Height - t - 5 pixels below the title are cut into n rows of r / n whole pixels;
  // - the rows are centred in them, the first starting t + 1 + (r % n) / 2 down;
  // - each row starts 8 from the left and is Width - 10 wide.
  Rect ItemRect(int index) const;
  // The option whose row holds `p`, or -1.
  int ItemAt(Point p) const;
  // The option the keyboard is on (the focus mark shows it while the group has the focus): the one
  // last moved to or chosen, at first the selected one, else the first; -1 without options.
  int FocusedItem() const;
  // Where the title is drawn, over the frame's top edge; empty without a title.
  Rect CaptionRect() const;

  // What a screen reader asks of an option, as the user's hand would do it. The focus on option
  // `index`: the group takes it and its mark moves there; false when the group cannot take it.
  bool FocusItem(int index);
  // Chooses option `index` as a click on it does: the group takes the focus, then the answer, unless
  // taking the focus hid the group.
  void ChooseItem(int index);

  void Paint(TCanvas& canvas) override;
  void MouseDown(const MouseEvent& e) override;
  void MouseMove(const MouseEvent& e) override;
  void MouseUp(const MouseEvent& e) override;
  bool KeyDown(const KeyEvent& e) override;
  void FocusChanged(bool focused) override;
  a11y::Node& FocusedAccessible() override;

 protected:
  std::unique_ptr<a11y::Node> CreateAccessible() override;
  void FontChanged() override { Invalidate(); }
  // An ItemIndex past the options is an error in the description.
  void Loaded() override;

 private:
  int TextHeight() const;
  // Makes `index` the selected option and, if that changed anything, runs OnClick last of all.
  void Select(int index);
  void InvalidateItem(int index);
  // Moves the focus mark to `index`, repainting only the two marks.
  void MoveFocusTo(int index);
  void PaintItem(TCanvas& canvas, int index);

  std::string caption_;
  std::vector<std::string> items_;
  int item_index_ = -1;
  int focused_item_ = -1;  // -1 until the keyboard or a choice has put the mark somewhere
  int pressed_item_ = -1;  // the option the mouse went down on, until it comes up
  bool pressed_inside_ = false;
};

}  // namespace tk
