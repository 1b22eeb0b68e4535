// The quiz's start-up taken apart, cold: each part is timed once in a fresh process, in the order the
// quiz does them, and the medians over several processes are printed. (Google Benchmark would time
// warm repeats; most of these parts happen once per run and cost what they cost cold.)
//
//   startup_parts [--runs N]          needs DISPLAY
// The form's headers come before Xlib's, whose macros (Button1, None...) would clash with them.
#include <memory>

#include "backend/fonts/fontconfig_fonts.h"
#include "backend/jpeg/jpeg_decoder.h"
#include "resources/built_in.h"
#include "toolkit/app/builtins.h"
#include "toolkit/app/context.h"
#include "toolkit/core/form_layout.h"
#include "toolkit/reader/form_reader.h"
#include "ui/Unit1.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/x_probe.h"

namespace {

using bench::Clock;

const char* const kParts[] = {
    "exec to main (loading, linking)", "open the display", "fontconfig init", "register classes and formats",
    "read the form", "create and map the window", "first full paint (cold fonts)",
    "first Expose: the server composes, copies", "total to the frame on screen",
};

long long Now() { return Clock::now().time_since_epoch().count(); }

int Child(long long forked_at) {
  auto start = Clock::now();
  auto last = start;
  auto mark = [&](const char* part) {
    auto now = Clock::now();
    std::printf("%s=%.3f\n", part, bench::Milliseconds(now - last));
    last = now;
  };
  std::printf("%s=%.3f\n", kParts[0], bench::Milliseconds(start.time_since_epoch() - Clock::duration(forked_at)));

  std::setlocale(LC_CTYPE, "");
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  mark(kParts[1]);
  auto fonts = std::make_unique<backend::FontconfigFonts>();
  mark(kParts[2]);
  tk::CreateContext();
  tk::RegisterBuiltins(std::move(fonts), jpeg::Decode);
  mark(kParts[3]);
  TForm1 form;
  tk::ReadForm(form, quiz::BuiltInResources());
  tk::LayOutFor(form, 96);
  mark(kParts[4]);

  int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0xB9D1EA;
  attributes.event_mask = ExposureMask;
  Window w = XCreateWindow(d, RootWindow(d, screen), 137, 150, form.ClientWidth(), form.ClientHeight(), 0,
                           CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XMapWindow(d, w);
  XFlush(d);
  mark(kParts[5]);
  // Painted as the program paints: through cairo's X backend into a pixmap the server keeps, which
  // the first Expose copies to the window.
  Pixmap buffer = XCreatePixmap(d, w, form.ClientWidth(), form.ClientHeight(), DefaultDepth(d, screen));
  cairo_surface_t* s =
      cairo_xlib_surface_create(d, buffer, DefaultVisual(d, screen), form.ClientWidth(), form.ClientHeight());
  form.Show();
  form.PaintDamage(s);
  mark(kParts[6]);
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != Expose);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XCopyArea(d, buffer, w, gc, 0, 0, form.ClientWidth(), form.ClientHeight(), 0, 0);
  XSync(d, False);
  mark(kParts[7]);
  std::printf("%s=%.3f\n", kParts[8], bench::Milliseconds(Clock::now().time_since_epoch() - Clock::duration(forked_at)));
  cairo_surface_destroy(s);
  XFreePixmap(d, buffer);
  XCloseDisplay(d);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "--child")) return Child(std::atoll(argv[2]));
  int runs = 15;
  if (argc == 3 && !std::strcmp(argv[1], "--runs")) runs = std::atoi(argv[2]);
  // Our own connection stays open throughout: when its last client leaves, the X server resets
  // itself, and the next client's connection would wait for that.
  testing_support::XClient keep_server;
  if (!keep_server.connected()) {
    std::fprintf(stderr, "startup_parts: cannot open the display\n");
    return 1;
  }
  std::map<std::string, std::vector<double>> times;
  for (int i = 0; i < runs + 1; ++i) {  // the first, cold from the disk, is not counted
    int out[2];
    if (pipe(out)) return 1;
    std::string forked_at = std::to_string(Now());
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execl("/proc/self/exe", argv[0], "--child", forked_at.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "startup_parts: the measuring process failed (is DISPLAY set?)\n");
      return 1;
    }
    if (i == 0) continue;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string line = text.substr(at, end - at);
      auto eq = line.find('=');
      times[line.substr(0, eq)].push_back(std::atof(line.c_str() + eq + 1));
    }
  }
  std::printf("start-up parts, cold, each in a fresh process, median of %d:\n", runs);
  for (const char* part : kParts) std::printf("  %-40s %7.2f ms\n", part, bench::Median(times[part]));
  std::printf("RESULT");
  for (const char* part : kParts) std::printf(" part[%s]=%.2f", part, bench::Median(times[part]));
  std::printf("\n");
  return 0;
}
