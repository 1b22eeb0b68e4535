#include "wine_quiz.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"
#include "ui/Unit1.h"

namespace wine_e2e {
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
  std::string out;
  for (char c : key) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return "[" + out + "]";
}

// Writes each value into its key's section, replacing the value there or adding it (and the section).
void WriteValues(const fs::path& file, const std::vector<const RegistryValue*>& values) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const RegistryValue* v : values) {
    std::string header = FileKey(v->key), entry = "\"" + v->name + "\"=" + v->data;
    auto section = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(header + " ") || l == header; });
    if (section == lines.end()) {
      lines.push_back("");
      lines.push_back(header);
      lines.push_back(entry);
      continue;
    }
    auto end = std::find_if(section + 1, lines.end(), [](const std::string& l) { return l.starts_with("["); });
    auto same = std::find_if(section + 1, end, [&](const std::string& l) { return l.starts_with("\"" + v->name + "\"="); });
    if (same != end) *same = entry;
    else lines.insert(section + 1, entry);
  }
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& l : lines) out << l << "\n";
}

testing::AssertionResult Shell(const std::string& command) {
  std::string error;
  auto status = RunToCompletion("sh", {"-c", command}, std::chrono::seconds(60), &error);
  if (!status) return testing::AssertionFailure() << command << ": " << error;
  if (!status->Succeeded()) return testing::AssertionFailure() << command << ": " << status->Describe();
  return testing::AssertionSuccess();
}

std::string Rgb(tk::Rgb c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

std::string Hex8(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "dword:%08x", v);
  return text;
}

}  // namespace

std::vector<RegistryValue> ColorValues(const tk::SystemColorTable& table) {
  std::vector<RegistryValue> values;
  for (std::size_t i = 0; i < kColorNames.size(); ++i)
    values.push_back({"user.reg", "Control Panel\\Colors", kColorNames[i],
                      "\"" + Rgb(table.Of(tk::kSystemColorFlag | static_cast<tk::TColor>(i))) + "\""});
  return values;
}

std::vector<RegistryValue> DensityValues(int dpi) {
  return {{"user.reg", "Control Panel\\Desktop", "LogPixels", Hex8(dpi)},
          {"system.reg", "System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts", "LogPixels", Hex8(dpi)}};
}

std::unique_ptr<WinePrefix> WinePrefix::Copy(const std::vector<RegistryValue>& values) {
  auto prefix = std::unique_ptr<WinePrefix>(new WinePrefix);
  fs::path base = QUIZ_WINE_BASE_PREFIX;
  fs::path path = fs::path(QUIZ_WINE_WORK_DIR) / ("prefix-" + std::to_string(getpid()));
  prefix->path_ = path.string();
  EXPECT_TRUE(fs::exists(base / "system.reg")) << base << " is made by the test WinePrefixMade";
  fs::remove_all(path);
  fs::create_directories(path);
  // The system's files are the base's own (hard links, never written); the registry is ours.
  EXPECT_TRUE(Shell("cp -al '" + (base / "drive_c").string() + "' '" + path.string() + "/' && cp -a '" +
                    (base / "dosdevices").string() + "' '" + base.string() + "'/*.reg '" + path.string() + "/'"));
  for (const char* file : {"user.reg", "system.reg"}) {
    std::vector<const RegistryValue*> mine;
    for (const RegistryValue& v : values)
      if (v.file == file) mine.push_back(&v);
    if (!mine.empty()) WriteValues(path / file, mine);
  }
  return prefix;
}

WinePrefix::~WinePrefix() {
  // Wine's server for this prefix goes with it, and whatever still runs there.
  std::string error;
  RunToCompletion("env", {"WINEPREFIX=" + path_, "wineserver", "-k"}, std::chrono::seconds(20), &error);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

testing::AssertionResult WinePrefix::Run(const std::string& exe, const std::vector<std::string>& args) const {
  std::vector<std::string> all{"WINEPREFIX=" + path_, "WINEDEBUG=-all", "wine", exe};
  all.insert(all.end(), args.begin(), args.end());
  std::string error;
  auto status = RunToCompletion("env", all, std::chrono::seconds(60), &error);
  if (!status) return testing::AssertionFailure() << exe << ": " << error;
  if (!status->Succeeded()) return testing::AssertionFailure() << exe << ": " << status->Describe();
  return testing::AssertionSuccess();
}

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
      for (int dy = -margin; dy <= margin; ++dy)
        for (int dx = -margin; dx <= margin; ++dx) {
          int mx = x + dx, my = y + dy;
          if (mx >= 0 && my >= 0 && mx < w && my < h) mask[static_cast<std::size_t>(my) * w + mx] = true;
        }
    }
  return mask;
}

testing::AssertionResult ShowsTheSameApartFromText(XSession& x, WindowId window, backend::HeadlessWindow& view,
                                                   tk::Rect within) {
  std::vector<bool> mask = TextMask(view);
  RgbImage expected = FromSurface(view.Surface());
  tk::Rect part = within.Intersect({0, 0, expected.width, expected.height});
  const auto deadline = Clock::now() + kDeadline;
  int differing = 0, first_x = -1, first_y = -1;
  for (;;) {
    if (auto shot = x.Screenshot(window)) {
      differing = 0;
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
    if (Clock::now() >= deadline)
      return testing::AssertionFailure() << differing << " pixels apart from text still differ from the headless copy, the first at "
                                         << first_x << "," << first_y;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void WineQuizTest::SetUp() {
  ASSERT_TRUE(x_.connected()) << "the tests under Wine need an X display (each test process starts its own Xvfb)";
}

void WineQuizTest::TearDown() {
  if (HasFailure() && window_ != 0)
    if (auto shot = X().Screenshot(window_)) {
      const auto* test = testing::UnitTest::GetInstance()->current_test_info();
      fs::path dir = fs::absolute("e2e-failures");
      fs::create_directories(dir);
      auto path = dir / ("Wine." + std::string(test->test_suite_name()) + "." + test->name() + ".png");
      if (WritePng(*shot, path.string())) std::cerr << "screenshot of the window: " << path.string() << "\n";
      if (view_) view_->SavePng((dir / ("Wine." + std::string(test->test_suite_name()) + "." + test->name() + ".copy.png")).string());
    }
  quiz_.reset();
  prefix_.reset();
  if (copy_) tk::SetSystemColors(tk::SystemColorTable::Standard());
}

void WineQuizTest::StartQuiz(std::vector<RegistryValue> values) {
  std::vector<RegistryValue> all = ColorValues(tk::SystemColorTable::Standard());
  all.insert(all.end(), values.begin(), values.end());
  prefix_ = WinePrefix::Copy(all);
  ASSERT_FALSE(HasFailure());
  LaunchOptions options;
  options.args = {QUIZ_WINDOWS_PROGRAM};
  options.env["WINEPREFIX"] = prefix_->Path();
  options.env["WINEDEBUG"] = "-all";
  options.env["DISPLAY"] = X().display_name();
  std::string error;
  quiz_ = ChildProcess::Launch("wine", options, &error);
  ASSERT_TRUE(quiz_) << error;
  // A new prefix's first start does more than the next ones: the deadline allows for it.
  ASSERT_TRUE(X().WaitForWindow(kQuizTitle, &window_, nullptr, std::chrono::seconds(60)));
  ASSERT_TRUE(X().WaitUntilPainted(window_));
}

void WineQuizTest::BuildCopy(const tk::ScreenInfo& screen) {
  testing_support::StartPlatform();
  copy_ = testing_support::BuildQuizForm(screen);
  view_ = std::make_unique<backend::HeadlessWindow>(*copy_);
}

void WineQuizTest::Click(int x, int y) {
  ASSERT_TRUE(ClickAt(window_, x, y));
  view_->Click(x, y);
}

void WineQuizTest::Key(const std::string& name, tk::Key key, unsigned modifiers) {
  ASSERT_TRUE(PressKeys(window_, name));
  view_->Key(key, modifiers);
}

void WineQuizTest::ExpectCleanExit(const char* after) {
  auto status = quiz_->WaitForExit(kDeadline);
  ASSERT_TRUE(status) << "still running after " << after;
  EXPECT_TRUE(status->Succeeded()) << after << ": " << status->Describe();
}

std::optional<tk::Rect> WineQuizTest::FrameAsWindowsHasIt() {
  LaunchOptions options;
  options.args = {QUIZ_WINDOWS_HELPER, "frame"};
  options.env["WINEPREFIX"] = prefix_->Path();
  options.env["WINEDEBUG"] = "-all";
  options.env["DISPLAY"] = X().display_name();
  options.capture_stdout = true;
  std::string error;
  auto helper = ChildProcess::Launch("wine", options, &error);
  if (!helper) return std::nullopt;
  auto status = helper->WaitForExit(kDeadline);
  if (!status || !status->Succeeded()) return std::nullopt;
  tk::Rect r;
  std::istringstream words(helper->CapturedStdout());
  if (!(words >> r.x >> r.y >> r.w >> r.h)) return std::nullopt;
  return r;
}

}  // namespace wine_e2e
