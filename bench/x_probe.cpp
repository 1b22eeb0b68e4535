/*
 * Measures another process from outside, through its /proc entries and its window's pixels. The
 * frame checks build on single-pixel reads and on AnyPixelNot, which like Digest grabs a rectangle
 * from the server; a failed read counts as an incomplete frame, so a caller can simply ask again.
 * CoverAndUncover works over its own display connection and leaves the caller's XClient alone.
 * Nothing is kept between calls.
 */
#include "bench/x_probe.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/quiz_facts.h"

namespace bench {

using testing_support::kBackground;
using testing_support::kButtonFace;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Sorts its own copy, so the caller's order survives. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5; no
// values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<CpuUse> ReadCpuUse(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');  // the command name may hold spaces and parentheses
  if (close == std::string::npos) return std::nullopt;
  // Skipping the parenthesis and the space after it makes f[0] field 3, so field 14 is f[11] and
  // field 15 is f[12]; hence at least 13 entries are needed.
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> f((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
  if (f.size() < 13) return std::nullopt;
  // Fields 14 and 15 of the file (utime, stime); the first after the name is field 3.
  double ticks = std::stod(f[11]) + std::stod(f[12]);
  CpuUse use;
  // At 100 ticks a second, 7 ticks become 70 ms.
  use.cpu_ms = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) use.wakeups = std::stol(line.substr(24));
  // With the error code, a task directory that cannot be opened gives an empty loop instead of an
  // exception, and run_ms stays 0.
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) use.run_ms += ns / 1e6;  // the first field: time spent on a CPU
  }
  return use;
}

std::optional<bool> AnyPixelNot(testing_support::XClient& x, testing_support::WindowId w, tk::Rect part,
                                tk::Rgb colour) {
  auto image = x.Grab(w, part);
  if (!image) return std::nullopt;
  return std::any_of(image->pixels.begin(), image->pixels.end(), [&](tk::Rgb p) { return p != colour; });
}

std::optional<std::uint64_t> Digest(testing_support::XClient& x, testing_support::WindowId w, tk::Rect part) {
  auto image = x.Grab(w, part);
  if (!image) return std::nullopt;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  // Each pixel enters as one value with red highest, and the product wraps at 64 bits. Order
  // counts: two differing pixels swapped normally change the digest.
  for (tk::Rgb p : image->pixels) hash = (hash ^ (p.r << 16 | p.g << 8 | p.b)) * 1099511628211ull;
  return hash;
}

bool QuizFrameComplete(testing_support::XClient& x, testing_support::WindowId w) {
  // An unreadable pixel is an empty optional, which differs from every colour and so fails the
  // check.
  if (x.Pixel(w, 725, 300) != kBackground) return false;  // between the notebook and the picture
  if (x.Pixel(w, 935, 462) != kButtonFace) return false;  // the exit button
  if (x.Pixel(w, 740, 100) != kButtonFace) return false;  // tile 1
  return AnyPixelNot(x, w, {16, 88, 685, 23}, kBackground).value_or(false);  // the tab row
}

bool FloorFrameComplete(testing_support::XClient& x, testing_support::WindowId w) {
  if (x.Pixel(w, 725, 300) != kBackground) return false;
  for (auto [px, py] : {std::pair{740, 100}, std::pair{1100, 430}}) {
    auto c = x.Pixel(w, px, py);
    if (!c || c->r != c->g || c->g != c->b) return false;  // the gray picture, not the background
  }
  return true;
}

bool CoverAndUncover(testing_support::WindowId w) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XWindowAttributes a;
  Window child;
  int x = 0, y = 0;
  // Window attributes give a position relative to the parent, which may be a window manager's
  // frame, so the corner is translated to root coordinates.
  bool ok = XGetWindowAttributes(d, w, &a) && XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  if (ok) {
    XSetWindowAttributes cover{};
    // Keeps a window manager from framing or moving the cover, which must lie exactly over the
    // window.
    cover.override_redirect = True;
    Window over = XCreateWindow(d, DefaultRootWindow(d), x, y, a.width, a.height, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect, &cover);
    XMapWindow(d, over);
    // Waits until the server has handled the mapping before the cover is destroyed.
    XSync(d, False);
    XDestroyWindow(d, over);
  }
  XCloseDisplay(d);
  return ok;
}

// argv must hold at least the program, as argv[0] is read unchecked.
bool RunTool(const std::vector<std::string>& argv) {
  std::string error;
  auto status = testing_support::RunToCompletion(argv[0], {argv.begin() + 1, argv.end()},
                                                  std::chrono::seconds(20), &error);
  return status && status->Succeeded();
}

}  // namespace bench
