// The option group on a window of its own: where its option rows lie (for clicks and for drawing),
// and when OnClick fires for the mouse and the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/reader/form_reader.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using tk::Key;
using tk::Rect;

class GroupForm : public tk::TForm {
 public:
  std::string_view ClassName() const override { return "TGroupForm"; }
  std::string_view DescriptionName() const override { return "group.json"; }
};

constexpr int kGroupLeft = 20, kGroupTop = 10;

// A window with one group of `options` options in a `font_height` px font, and a count of its clicks.
struct GroupWindow {
  GroupWindow(int font_height, int options, int width, int height) {
    testing_support::StartPlatform();
    std::string items;
    for (int i = 0; i < options; ++i) items += (i ? ", " : "") + std::string("\"option ") + std::to_string(i) + "\"";
    std::string text = R"({"PixelsPerInch": 96, "TextHeight": 13, "Form": {
      "class": "TGroupForm", "name": "GroupForm", "Width": 720, "Height": 460, "Color": "clGradientActiveCaption",
      "children": [{"class": "TRadioGroup", "name": "Group", "Left": )" +
                       std::to_string(kGroupLeft) + R"(, "Top": )" + std::to_string(kGroupTop) +
                       R"(, "Width": )" + std::to_string(width) + R"(, "Height": )" + std::to_string(height) +
                       R"(, "Caption": "Question", "Items": [)" + items + R"(],
        "Font": {"Name": "Times New Roman", "Height": )" +
                       std::to_string(font_height) + R"(, "Charset": "RUSSIAN_CHARSET"}}]}})";
    tk::ReadFormText(*form, text, "group.json", {});
    group = dynamic_cast<tk::TRadioGroup*>(form->FindComponent("Group"));
    group->OnClick = [this](tk::TComponent* sender) {
      ++clicks;
      EXPECT_EQ(sender, group);
      index_seen = group->ItemIndex();
    };
    window = std::make_unique<backend::HeadlessWindow>(*form);
  }

  // Point in the group's coordinates.
  void Click(int x, int y) { window->Click(kGroupLeft + x, kGroupTop + y); }
  void Down(int x, int y) { window->MouseDown(kGroupLeft + x, kGroupTop + y); }
  void Move(int x, int y) { window->MouseMove(kGroupLeft + x, kGroupTop + y); }
  void Up(int x, int y) { window->MouseUp(kGroupLeft + x, kGroupTop + y); }
  tk::Rgb Pixel(int x, int y) const { return window->Pixel(kGroupLeft + x, kGroupTop + y); }
  // Back to no selection without anyone hearing of it.
  void Reset() {
    group->SetItemIndex(-1);
    window->Render();
    clicks = 0;
    index_seen = -2;
  }

  std::unique_ptr<GroupForm> form = std::make_unique<GroupForm>();
  tk::TRadioGroup* group = nullptr;
  std::unique_ptr<backend::HeadlessWindow> window;
  int clicks = 0;
  int index_seen = -2;
};

bool IsDark(tk::Rgb c) { return c.r + c.g + c.b < 150; }

// Vertical runs of at least `min_length` pixels differing from `background` in column x, below y0.
std::vector<std::pair<int, int>> Runs(const GroupWindow& w, int x, int y0, int y1, tk::Rgb background, int min_length) {
  std::vector<std::pair<int, int>> runs;
  int start = -1;
  for (int y = y0; y <= y1; ++y) {
    bool marked = y < y1 && w.Pixel(x, y) != background;
    if (marked && start < 0) start = y;
    if (!marked && start >= 0) {
      if (y - start >= min_length) runs.push_back({start, y});
      start = -1;
    }
  }
  return runs;
}

struct RowCase {
  int font_height;
  int options;
  int width;
  int height;
};

void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.options << " options, " << c.font_height << " px, " << c.width << " x " << c.height;
}

class OptionRows : public testing::TestWithParam<RowCase> {};

// Rows follow the rule exactly: r = Height - t - 5 cut into n rows of r div n, the first at
// t + 1 + (r mod n) div 2, each 8 from the left and Width - 10 wide. Clicks and circles use them.
TEST_P(OptionRows, ClicksAndCirclesUseTheSameRows) {
  const RowCase& c = GetParam();
  GroupWindow w(c.font_height, c.options, c.width, c.height);
  int t = tk::Fonts::Metrics(w.group->Font()).Height();
  int r = c.height - t - 5;
  int n = c.options;
  std::vector<Rect> rows;
  for (int i = 0; i < n; ++i) rows.push_back({8, t + 1 + (r % n) / 2 + i * (r / n), c.width - 10, r / n});

  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("option " + std::to_string(i));
    ASSERT_EQ(w.group->ItemRect(i), rows[i]);
    const Rect& row = rows[i];
    int mid = row.y + row.h / 2;
    struct Probe {
      int x, y, expected;
    };
    const Probe probes[] = {
        {row.x, row.y, i},                                   // top-left corner, inside
        {row.Right() - 1, row.Bottom() - 1, i},              // bottom-right corner, inside
        {row.x - 1, mid, -1},                                // just left of the row: the frame's margin
        {row.Right(), mid, -1},                              // just right of it
        {row.x, row.y - 1, i > 0 ? i - 1 : -1},              // just above: the row before, or the title
        {row.x, row.Bottom(), i + 1 < n ? i + 1 : -1},       // just below: the next row, or the frame
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE("click at " + std::to_string(p.x) + "," + std::to_string(p.y));
      w.Reset();
      w.Click(p.x, p.y);
      EXPECT_EQ(w.group->ItemIndex(), p.expected);
      EXPECT_EQ(w.clicks, p.expected >= 0 ? 1 : 0);
    }
  }

  // Each circle is drawn centred in its own row, and gets its dot there when selected.
  w.Reset();
  tk::Rgb background = tk::ColorToRgb(tk::clGradientActiveCaption);
  int column = rows[0].x + 5;
  auto runs = Runs(w, column, t + 1, c.height - 3, background, 8);
  ASSERT_EQ(runs.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("circle " + std::to_string(i));
    const Rect& row = rows[i];
    EXPECT_GE(runs[i].first, row.y);
    EXPECT_LE(runs[i].second, row.Bottom());
    EXPECT_LE(std::abs((runs[i].first + runs[i].second) - (2 * row.y + row.h)), 2);
    int mid = row.y + row.h / 2;
    EXPECT_EQ(w.Pixel(column, mid), (tk::Rgb{255, 255, 255}));
    w.group->SetItemIndex(i);
    w.window->Render();
    EXPECT_TRUE(IsDark(w.Pixel(column, mid)));
  }
}

INSTANTIATE_TEST_SUITE_P(FontsAndCounts, OptionRows,
                         testing::Values(RowCase{19, 2, 681, 313},    // r mod n = 0
                                         RowCase{19, 3, 593, 321},    // as question 1
                                         RowCase{19, 3, 600, 314},    // r mod n = 2: centred by 1
                                         RowCase{21, 2, 553, 338},    // r mod n = 1: no offset
                                         RowCase{21, 3, 553, 337}));  // as question 10

TEST(RadioGroupMouse, FiresOnlyWhenPressAndReleaseMeetOnANewOption) {
  GroupWindow w(19, 3, 593, 321);
  Rect row0 = w.group->ItemRect(0), row1 = w.group->ItemRect(1);
  auto centre = [](Rect r) { return std::pair{r.x + r.w / 2, r.y + r.h / 2}; };

  // Press on one option, release on another: nothing.
  w.Down(centre(row0).first, centre(row0).second);
  w.Up(centre(row1).first, centre(row1).second);
  // Press on the title, release on an option: nothing.
  w.Down(20, 2);
  w.Up(centre(row0).first, centre(row0).second);
  // Clicks on the title and the frame's margins: nothing.
  w.Click(20, 2);
  w.Click(3, centre(row1).second);
  w.Click(w.group->Width() - 1, centre(row1).second);
  EXPECT_EQ(w.group->ItemIndex(), -1);
  EXPECT_EQ(w.clicks, 0);

  // Leaving and coming back before the release still counts; the handler already sees the new index.
  w.Down(centre(row1).first, centre(row1).second);
  w.Move(centre(row0).first, centre(row0).second);
  w.Move(centre(row1).first, centre(row1).second);
  w.Up(centre(row1).first, centre(row1).second);
  EXPECT_EQ(w.group->ItemIndex(), 1);
  EXPECT_EQ(w.clicks, 1);
  EXPECT_EQ(w.index_seen, 1);

  // The option already selected: nothing more.
  w.Click(centre(row1).first, centre(row1).second);
  EXPECT_EQ(w.clicks, 1);
}

// A key sequence typed from outside the group: Tab brings the focus in.
struct KeyCase {
  const char* keys;  // names separated by spaces; "ctrl+" before a name holds Ctrl
  int start;         // ItemIndex set beforehand, silently
  int chosen;        // ItemIndex afterwards
  int mark;          // FocusedItem afterwards
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "\"" << c.keys << "\" from " << c.start << " -> chosen " << c.chosen << ", mark " << c.mark;
}

void Type(GroupWindow& w, const std::string& keys) {
  // Home is a key no control takes: the controls get it as Other.
  static const std::pair<const char*, Key> kNames[] = {{"Tab", Key::Tab},     {"Down", Key::Down},   {"Up", Key::Up},
                                                       {"Left", Key::Left},   {"Right", Key::Right}, {"Space", Key::Space},
                                                       {"Enter", Key::Enter}, {"Home", Key::Other}};
  std::istringstream words(keys);
  for (std::string word; words >> word;) {
    unsigned modifiers = 0;
    if (word.starts_with("ctrl+")) {
      modifiers = tk::kCtrl;
      word = word.substr(5);
    }
    auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return word == n.first; });
    ASSERT_NE(it, std::end(kNames)) << word;
    w.window->Key(it->second, modifiers);
  }
}

class RadioGroupKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(RadioGroupKeys, ArrowsMoveTheMarkAndOnlySpaceOrEnterChoose) {
  const KeyCase& c = GetParam();
  GroupWindow w(19, 3, 593, 321);
  w.form->SetActiveControl(nullptr);
  w.group->SetItemIndex(c.start);  // setting the index fires nothing
  Type(w, c.keys);
  ASSERT_TRUE(w.group->Focused());
  EXPECT_EQ(w.group->ItemIndex(), c.chosen);
  EXPECT_EQ(w.group->FocusedItem(), c.mark);
  bool changed = c.chosen != c.start;
  EXPECT_EQ(w.clicks, changed ? 1 : 0);
  if (changed) {
    EXPECT_EQ(w.index_seen, c.chosen);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RadioGroupKeys,
    testing::Values(KeyCase{"Tab", -1, -1, 0},                          // in: the mark on the first, nothing chosen
                    KeyCase{"Tab Down Up Right Left", -1, -1, 0},       // looking round chooses nothing
                    KeyCase{"Tab Space", -1, 0, 0},                     // the marked one
                    KeyCase{"Tab Enter", -1, 0, 0},
                    KeyCase{"Tab Down", -1, -1, 1},
                    KeyCase{"Tab Down Down Space", -1, 2, 2},
                    KeyCase{"Tab Right Enter", -1, 1, 1},
                    KeyCase{"Tab Down Down Down Space", -1, 0, 0},      // round the last
                    KeyCase{"Tab Up Enter", -1, 2, 2},                  // round the first
                    KeyCase{"Tab Left Left Space", -1, 1, 1},
                    KeyCase{"Tab ctrl+Down Space", -1, 0, 0},           // not ours
                    KeyCase{"Tab Home Space", -1, 0, 0},
                    KeyCase{"Tab", 1, 1, 1},                            // the mark starts on the chosen one
                    KeyCase{"Tab Space", 1, 1, 1},                      // already chosen: nothing fires
                    KeyCase{"Tab Down Enter", 1, 2, 2}));

// The focus mark: a dotted frame around the focused option's text, the first while none is chosen.
TEST(RadioGroupFocus, MarksTheFirstOptionThenFollowsTheArrows) {
  GroupWindow w(19, 3, 593, 321);
  // Dark pixels between the circle and the text, where only the mark's left edge can be.
  auto marked = [&](int i) {
    Rect row = w.group->ItemRect(i);
    int dark = 0;
    for (int x = row.x + 12; x < row.x + 17; ++x)
      for (int y = row.y; y < row.Bottom(); ++y) dark += IsDark(w.Pixel(x, y));
    return dark > 4;
  };
  w.form->SetActiveControl(nullptr);
  w.window->Render();
  EXPECT_FALSE(marked(0) || marked(1) || marked(2));
  w.group->SetFocus();
  w.window->Render();
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1) || marked(2));
  w.window->Key(Key::Up);
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(0) || marked(1));
  w.window->Key(Key::Up);
  EXPECT_TRUE(marked(1));
  EXPECT_FALSE(marked(0) || marked(2));
  EXPECT_EQ(w.group->ItemIndex(), -1);
  // A click chooses at once, and the mark goes with the choice.
  Rect row0 = w.group->ItemRect(0);
  w.Click(row0.x + 40, row0.y + row0.h / 2);
  EXPECT_EQ(w.group->ItemIndex(), 0);
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1) || marked(2));
}

}  // namespace
