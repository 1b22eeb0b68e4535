/*
 * Prepares a Wine prefix's registry, starts the program in it beside a headless form, and compares
 * the two windows' pixels. Registry values are grouped by file and merged into its text before the
 * program starts. Input then goes first to the real window and next to the copy, without waiting
 * for a repaint; the comparison does the waiting, by taking screenshots until they match or a
 * deadline passes. The system colour table is shared by the whole process: building the text mask
 * swaps it for a moment, and the teardown puts the standard one back.
 */
#include "headless_copy.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/user_input.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"
#include "ui/Unit1.h"

namespace wine {
namespace {

namespace fs = std::filesystem;

// Windows' names of its system colours in the registry, by their numbers (COLOR_SCROLLBAR = 0 ...).
constexpr std::array<const char*, 31> kColorNames{
    "Scrollbar",     "Background",         "ActiveTitle",         "InactiveTitle",       "Menu",
    "Window",        "WindowFrame",        "MenuText",            "WindowText",          "TitleText",
    "ActiveBorder",  "InactiveBorder",     "AppWorkSpace",        "Hilight",             "HilightText",
    "ButtonFace",    "ButtonShadow",       "GrayText",            "ButtonText",          "InactiveTitleText",
    "ButtonHilight", "ButtonDkShadow",     "ButtonLight",         "InfoText",            "InfoWindow",
    "ButtonAlternateFace", "HotTrackingColor", "GradientActiveTitle", "GradientInactiveTitle", "MenuHilight",
    "MenuBar"};

// In a registry file a key's name has its backslashes doubled.
std::string FileKey(const std::string& key) {
  // The brackets are part of the result, so Control Panel\Colors becomes [Control Panel\\Colors],
  // ready to compare with a section's header line.
  std::string out;
  for (char c : key) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return "[" + out + "]";
}

// Writes each value into its key's section, replacing the value there or adding it (and the section).
void WriteValues(const fs::path& file, const std::vector<const RegistryValue*>& values) {
  // The whole file is held in memory, since the same path is truncated and written again below. A
  // file that can't be opened gives no lines, and every section is then added new.
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const RegistryValue* v : values) {
    std::string header = FileKey(v->key), entry = "\"" + v->name + "\"=" + v->data;
    // Wine puts a modification time after the bracketed key, while a section added here has the
    // bare header, so both forms must match. The search runs afresh for each value because the
    // inserts below invalidate iterators.
    auto section = std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(header + " ") || l == header; });
    if (section == lines.end()) {
      lines.insert(lines.end(), {"", header, entry});
      continue;
    }
    // The next header bounds the search, so a value of the same name under another key is left
    // alone.
    auto end = std::find_if(section + 1, lines.end(), [](const std::string& l) { return l.starts_with("["); });
    auto same = std::find_if(section + 1, end, [&](const std::string& l) { return l.starts_with("\"" + v->name + "\"="); });
    if (same != end) *same = entry;
    else lines.insert(section + 1, entry);
  }
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& l : lines) out << l << "\n";
}

std::string Dword(int v) {
  // Six characters of prefix, eight hex digits and the terminator take 15 of the 16 bytes; 144
  // gives dword:00000090.
  char text[16];
  std::snprintf(text, sizeof text, "dword:%08x", v);
  return text;
}

}  // namespace

std::vector<RegistryValue> ColorValues(const tk::SystemColorTable& table) {
  std::vector<RegistryValue> values;
  for (std::size_t i = 0; i < kColorNames.size(); ++i) {
    // The index in the name table is also the system colour's number, so the order of the names
    // must not change.
    tk::Rgb c = table.Of(tk::kSystemColorFlag | static_cast<tk::TColor>(i));
    values.push_back({"user.reg", "Control Panel\\Colors", kColorNames[i],
                      "\"" + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\""});
  }
  return values;
}

std::vector<RegistryValue> DensityValues(int dpi) {
  return {{"user.reg", "Control Panel\\Desktop", "LogPixels", Dword(dpi)},
          {"system.reg", "System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts", "LogPixels",
           Dword(dpi)}};
}

void WriteRegistry(const WinePrefix& prefix, const std::vector<RegistryValue>& values) {
  // Only these two file names are looked for: a value naming another file is not written. A file
  // with no values is not touched.
  for (const char* file : {"user.reg", "system.reg"}) {
    std::vector<const RegistryValue*> mine;
    for (const RegistryValue& v : values)
      if (v.file == file) mine.push_back(&v);
    if (!mine.empty()) WriteValues(fs::path(prefix.path()) / file, mine);
  }
}

// Draws the view twice, with the window text colour changed and then restored, and marks each
// pixel that differs. The order matters: the restored drawing comes last, so the view's surface is
// left in its own colours for the caller.
std::vector<bool> TextMask(backend::HeadlessWindow& view, int margin) {
  tk::SystemColorTable saved = tk::SystemColors(), marked = saved;
  marked.Set(tk::clWindowText, {0xFF, 0x00, 0xFF});
  tk::SetSystemColors(marked);
  view.ColorsChanged();
  RgbImage with_marked_text = FromSurface(view.Surface());
  tk::SetSystemColors(saved);
  view.ColorsChanged();
  RgbImage plain = FromSurface(view.Surface());
  int w = plain.width, h = plain.height;
  std::vector<bool> mask(static_cast<std::size_t>(w) * h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (plain.At(x, y) == with_marked_text.At(x, y)) continue;
      // With a margin of 3, a differing pixel at (10, 10) marks 7 to 13 both ways; at the
      // picture's edges the square is cut off.
      for (int my = std::max(0, y - margin); my <= std::min(h - 1, y + margin); ++my)
        for (int mx = std::max(0, x - margin); mx <= std::min(w - 1, x + margin); ++mx)
          mask[static_cast<std::size_t>(my) * w + mx] = true;
    }
  return mask;
}

testing::AssertionResult ShowsTheSameApartFromText(XSession& x, WindowId window, backend::HeadlessWindow& view,
                                                   tk::Rect within) {
  std::vector<bool> mask = TextMask(view);
  // Taken once, after the mask has redrawn the view in its real colours; the copy gets no input
  // during the wait, so it stays valid.
  RgbImage expected = FromSurface(view.Surface());
  tk::Rect part = within.Intersect({0, 0, expected.width, expected.height});
  const auto deadline = Clock::now() + e2e::kDeadline;
  int differing = 0, first_x = -1, first_y = -1;
  for (;;) {
    if (auto shot = x.Screenshot(window)) {
      differing = 0;
      // A shot too small to cover the part counts as wholly different, which keeps the reads below
      // inside it and leads to another try.
      if (shot->width < part.Right() || shot->height < part.Bottom()) {
        differing = part.w * part.h;
      } else {
        for (int y = part.y; y < part.Bottom(); ++y)
          for (int xx = part.x; xx < part.Right(); ++xx) {
            if (mask[static_cast<std::size_t>(y) * expected.width + xx]) continue;
            if (shot->At(xx, y) == expected.At(xx, y)) continue;
            if (differing++ == 0) first_x = xx, first_y = y;
          }
      }
      if (differing == 0) return testing::AssertionSuccess();
    }
    // Checked after the comparison, so at least one screenshot is tried however late it is.
    if (Clock::now() >= deadline)
      return testing::AssertionFailure() << differing << " pixels apart from text still differ from the headless copy, "
                                         << "the first at " << first_x << "," << first_y;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CopiedQuizTest::TearDown() {
  if (HasFailure() && window_ != 0 && x_)
    if (auto shot = x_->Screenshot(window_)) {
      const auto* test = testing::UnitTest::GetInstance()->current_test_info();
      fs::path dir = fs::absolute("e2e-failures");
      fs::create_directories(dir);
      std::string name = "Wine." + std::string(test->test_suite_name()) + "." + test->name();
      // A parameterised test's names contain slashes, which would otherwise be taken as folders in
      // the path.
      std::replace(name.begin(), name.end(), '/', '_');
      if (WritePng(*shot, (dir / (name + ".png")).string())) std::cerr << "screenshot: " << (dir / name).string() << ".png\n";
      if (view_) view_->SavePng((dir / (name + ".copy.png")).string());
    }
  if (copy_) tk::SetSystemColors(tk::SystemColorTable::Standard());
}

void CopiedQuizTest::StartWithCopy(std::vector<RegistryValue> values, const tk::ScreenInfo& screen) {
  std::vector<RegistryValue> all = ColorValues(tk::SystemColorTable::Standard());
  // The caller's values go after the standard colours, so one with the same key and name replaces
  // the standard entry when written.
  all.insert(all.end(), values.begin(), values.end());
  WriteRegistry(prefix_, all);
  ASSERT_NO_FATAL_FAILURE(StartQuiz());
  testing_support::StartPlatform();
  copy_ = testing_support::BuildQuizForm(screen);
  // The view refers to the form, so the form must outlive it; members are destroyed in reverse
  // order of declaration, which ends the view first.
  view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
}

void CopiedQuizTest::Click(int x, int y) {
  ASSERT_TRUE(e2e::ClickAt(window_, x, y));
  view_->Click(x, y);
}

// `name` goes to the real window, `key` and `modifiers` to the copy. Nothing checks that they mean
// the same key, so the caller must keep them matched.
void CopiedQuizTest::Key(const std::string& name, tk::Key key, unsigned modifiers) {
  ASSERT_TRUE(e2e::PressKeys(window_, name));
  view_->Key(key, modifiers);
}

void CopiedQuizTest::ExpectCleanExit(const char* after) {
  // An empty status means the deadline passed with the program still running, which is fatal here
  // because there is no exit code to look at.
  auto status = quiz_->WaitForExit(e2e::kDeadline);
  ASSERT_TRUE(status) << "still running after " << after;
  EXPECT_TRUE(status->Succeeded()) << after << ": " << status->Describe();
}

tk::Rect CopiedQuizTest::Frame() {
  WindowFacts facts;
  EXPECT_TRUE(AskWindowFacts(prefix_, x_->display_name(), kQuizTitle, &facts));
  return facts.frame;
}

}  // namespace wine
