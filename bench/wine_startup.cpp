// Start-up of the Windows program under Wine, measured from outside as a user sees it: from starting
// `wine logic-quiz.exe` to its first complete frame on $DISPLAY, in a Wine prefix that has started a
// program before (a new prefix's first start sets the prefix up, some seconds more). Wine is not
// Windows: the figure says what a pupil on Wine waits, not what Windows takes.
//
//   wine_startup --program PATH --prefix DIR [--runs N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/first_frame.h"
#include "bench/x_probe.h"

namespace {

using testing_support::WindowId;
using testing_support::XClient;
using namespace std::chrono_literals;

// Drawn whole, whatever the prefix's colours: the bare background left of the picture is the colour
// of the spot right of the author line, the exit button's face is tile 1's and not the background,
// and the tab row has something drawn on it.
bool FrameComplete(XClient& x, WindowId w) {
  auto background = x.Pixel(w, 400, 40), gap = x.Pixel(w, 725, 300);
  auto button = x.Pixel(w, 935, 462), tile = x.Pixel(w, 740, 100);
  if (!background || gap != background || !button || button != tile || button == background) return false;
  return bench::AnyPixelNot(x, w, {16, 88, 685, 23}, *background).value_or(false);
}

double OneStart(XClient& probe, const std::string& program, const std::string& prefix) {
  testing_support::LaunchOptions options;
  options.args = {program};
  options.env["WINEPREFIX"] = prefix;
  options.env["WINEDEBUG"] = "-all";
  auto started = bench::StartToFirstFrame(probe, "wine_startup", "wine", options, {FrameComplete, 60s, 200us});
  if (!started || !bench::CloseAndAwaitSuccess(probe, "wine_startup", *started, 20s)) return -1;
  return started->ms;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program, prefix;
  int runs = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--program")) program = argv[i + 1];
    else if (!std::strcmp(argv[i], "--prefix")) prefix = argv[i + 1];
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
  }
  if (program.empty() || prefix.empty() || runs < 1) {
    std::fprintf(stderr, "usage: wine_startup --program PATH --prefix DIR [--runs N]\n");
    return 2;
  }
  XClient probe;
  if (!probe.connected()) {
    std::fprintf(stderr, "wine_startup: cannot open the display\n");
    return 1;
  }
  // The first start, not counted, warms the prefix, the page cache and Wine's font cache.
  if (OneStart(probe, program, prefix) < 0) return 1;
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    double m = OneStart(probe, program, prefix);
    if (m < 0) return 1;
    ms.push_back(m);
    std::printf("start %2d: %7.1f ms\n", i + 1, m);
  }
  std::printf("start-up under Wine to the first complete frame, median of %d: %.1f ms\n", runs, bench::Median(ms));
  std::printf("RESULT wine_startup_ms=%.1f\n", bench::Median(ms));
  return 0;
}
