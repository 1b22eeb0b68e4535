#include "bench/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

namespace bench {
namespace {

// The program's windows come and go while we look at them: a failed request means "not there (yet)".
int IgnoreError(Display*, XErrorEvent*) { return 0; }

Rgb FromPixel(unsigned long p) {
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

// Calls f(pixel) for every pixel of an image of a 24-bit TrueColor window, row by row.
template <class F>
void ForEachPixel(XImage* image, F f) {
  for (int y = 0; y < image->height; ++y) {
    if (image->bits_per_pixel == 32) {
      auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x) f(row[x] & 0xFFFFFFu);
    } else {
      for (int x = 0; x < image->width; ++x) f(XGetPixel(image, x, y) & 0xFFFFFFu);
    }
  }
}

}  // namespace

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::optional<Child> Child::Start(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    execv(args[0], args.data());
    _exit(127);
  }
  return Child(pid);
}

Child::~Child() {
  if (pid_ > 0 && Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool Child::Running() {
  if (pid_ <= 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;  // ended and reaped: nothing of it is left to measure
    return false;
  }
  return true;
}

bool Child::Reap(Clock::duration timeout, int* status, rusage* usage) {
  if (pid_ <= 0) return false;
  auto deadline = Clock::now() + timeout;
  for (;;) {
    pid_t done = wait4(pid_, status, WNOHANG, usage);
    if (done == pid_) {
      pid_ = -1;
      return true;
    }
    if (done < 0 || Clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  kill(pid_, SIGKILL);
  wait4(pid_, status, 0, usage);
  pid_ = -1;
  return false;
}

std::optional<CpuUse> ReadCpuUse(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');  // the command name may hold spaces and parentheses
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> f((std::istream_iterator<std::string>(fields)), std::istream_iterator<std::string>());
  if (f.size() < 13) return std::nullopt;
  // Fields 14 and 15 of the file (utime, stime); the first after the name is field 3.
  double ticks = std::stod(f[11]) + std::stod(f[12]);
  CpuUse use;
  use.cpu_ms = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) use.wakeups = std::stol(line.substr(24));
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) use.run_ms += ns / 1e6;  // the first field: time spent on a CPU
  }
  return use;
}

Probe::Probe() {
  XSetErrorHandler(IgnoreError);
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  // The programs we start must not inherit our connection.
  fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
  net_wm_name_ = XInternAtom(display_, "_NET_WM_NAME", False);
  utf8_ = XInternAtom(display_, "UTF8_STRING", False);
}

Probe::~Probe() {
  if (display_) XCloseDisplay(display_);
}

void Probe::WatchRoot() {
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, True);  // and forget whatever happened before
}

std::optional<std::string> Probe::NetWmName(Window w) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> name;
  if (XGetWindowProperty(display_, w, net_wm_name_, 0, 1024, False, utf8_, &type, &format, &count, &remaining,
                         &data) == Success &&
      type == utf8_ && data)
    name.emplace(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return name;
}

Window Probe::WaitForWindow(const std::string& title, Child& owner, Clock::time_point deadline) {
  Window root = DefaultRootWindow(display_);
  std::set<Window> titled, mapped;
  auto check_title = [&](Window w) {
    if (NetWmName(w) == title) titled.insert(w);
  };
  for (;;) {
    while (XPending(display_)) {
      XEvent e;
      XNextEvent(display_, &e);
      Window w = 0;
      switch (e.type) {
        case CreateNotify:
          if (e.xcreatewindow.parent != root) break;
          w = e.xcreatewindow.window;
          // Select first, then read: a title set in between still arrives as an event.
          XSelectInput(display_, w, PropertyChangeMask);
          check_title(w);
          break;
        case PropertyNotify:
          w = e.xproperty.window;
          if (e.xproperty.atom == net_wm_name_) check_title(w);
          break;
        case MapNotify:
          w = e.xmap.window;
          mapped.insert(w);
          break;
        case DestroyNotify:
          titled.erase(e.xdestroywindow.window);
          mapped.erase(e.xdestroywindow.window);
          break;
        default: break;
      }
      if (w && titled.count(w) && mapped.count(w)) return w;
    }
    auto now = Clock::now();
    if (now > deadline || !owner.Running()) return 0;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    int wait_ms = static_cast<int>(std::min<double>(20, Milliseconds(deadline - now) + 1));
    poll(&fd, 1, wait_ms);
    // Events may also sit in Xlib's queue already; XPending above reads the socket either way.
  }
}

std::optional<Rgb> Probe::Pixel(Window w, int x, int y) {
  XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Rgb c = FromPixel(XGetPixel(image, 0, 0));
  XDestroyImage(image);
  return c;
}

std::optional<bool> Probe::AnyPixelNot(Window w, Box box, Rgb colour) {
  XImage* image = XGetImage(display_, w, box.x, box.y, box.w, box.h, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  unsigned long expected = (colour.r << 16) | (colour.g << 8) | colour.b;
  bool differs = false;
  ForEachPixel(image, [&](unsigned long p) { differs |= p != expected; });
  XDestroyImage(image);
  return differs;
}

std::optional<std::uint64_t> Probe::Digest(Window w, Box box) {
  XImage* image = XGetImage(display_, w, box.x, box.y, box.w, box.h, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  ForEachPixel(image, [&](unsigned long p) { hash = (hash ^ p) * 1099511628211ull; });
  XDestroyImage(image);
  return hash;
}

void Probe::SendDelete(Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, w, False, NoEventMask, &e);
  XFlush(display_);
}

bool QuizFrameComplete(Probe& probe, Window w) {
  if (probe.Pixel(w, 725, 300) != kBackground) return false;  // between the notebook and the picture
  if (probe.Pixel(w, 935, 462) != kButtonFace) return false;  // the exit button
  if (probe.Pixel(w, 740, 100) != kButtonFace) return false;  // tile 1
  return probe.AnyPixelNot(w, {16, 88, 685, 23}, kBackground).value_or(false);  // the tab row
}

bool FloorFrameComplete(Probe& probe, Window w) {
  if (probe.Pixel(w, 725, 300) != kBackground) return false;
  for (auto [x, y] : {std::pair{740, 100}, std::pair{1100, 430}}) {
    auto c = probe.Pixel(w, x, y);
    if (!c || c->r != c->g || c->g != c->b) return false;  // the grey picture, not the background
  }
  return true;
}

bool RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
