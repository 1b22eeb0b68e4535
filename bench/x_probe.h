#pragma once
// What the out-of-process benchmarks share: a program started as a child (its exit and resource use
// read exactly with wait4), and our own X connection that watches for its window and reads its pixels.
#include <X11/Xlib.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d);
double Median(std::vector<double> values);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string Hex(Rgb c);

inline constexpr Rgb kBackground{0xB9, 0xD1, 0xEA};  // clGradientActiveCaption, the window's colour
inline constexpr Rgb kButtonFace{0xF0, 0xF0, 0xF0};
inline constexpr char kQuizTitle[] = "Тест по теме \"Основы логики\"";

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

class Child {
 public:
  // fork + exec of argv[0] (a path); the child inherits our environment and output.
  static std::optional<Child> Start(const std::vector<std::string>& argv);
  Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  Child(const Child&) = delete;
  ~Child();  // a child still running is killed and reaped

  pid_t Pid() const { return pid_; }
  bool Running();
  // Waits for the end, killing the child at the deadline. The usage is this child's alone.
  bool Reap(Clock::duration timeout, int* status, rusage* usage);

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_ = -1;
};

// CPU time of a process so far: utime + stime (in clock ticks, 10 ms each) and, exactly, the
// scheduler's run time of all its threads; and its voluntary context switches (= wakeups when idle).
struct CpuUse {
  double cpu_ms = 0;
  double run_ms = 0;
  long wakeups = 0;
};
std::optional<CpuUse> ReadCpuUse(pid_t pid);

class Probe {
 public:
  Probe();  // connects to $DISPLAY; check Connected()
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  bool Connected() const { return display_ != nullptr; }
  Display* Dpy() const { return display_; }

  // Call before starting the program: from here on the root's children are watched.
  void WatchRoot();
  // Waits for a mapped child of the root whose _NET_WM_NAME is exactly `title`, reacting to the
  // root's CreateNotify/MapNotify and the candidates' PropertyNotify. 0 at the deadline or when the
  // owner exits first.
  Window WaitForWindow(const std::string& title, Child& owner, Clock::time_point deadline);

  std::optional<Rgb> Pixel(Window w, int x, int y);
  // Whether some pixel of the box differs from `colour`; nullopt if it could not be read.
  std::optional<bool> AnyPixelNot(Window w, Box box, Rgb colour);
  // A digest of a box's pixels, to notice that it changed.
  std::optional<std::uint64_t> Digest(Window w, Box box);

  // Closes the window as a window manager's close button does.
  void SendDelete(Window w);

 private:
  std::optional<std::string> NetWmName(Window w);
  Display* display_ = nullptr;
  Atom net_wm_name_ = 0, utf8_ = 0;
};

// The first complete frame of the quiz: the background at a bare spot, the exit button's face,
// a tile's face, and the tab row drawn.
bool QuizFrameComplete(Probe& probe, Window w);
// The floor's: the background at the same spot and the picture (grey) where the first tile lies.
bool FloorFrameComplete(Probe& probe, Window w);

// Runs a helper program (xdotool) to completion.
bool RunTool(const std::vector<std::string>& argv);

}  // namespace bench
