// A whole session of the real program, driven as a user drives it (xdotool: real XTEST input):
// the CPU it uses while idle after its first frame and after an answer, and the memory of a run that
// answers all twenty questions by keyboard and ends with the exit button: its peak resident size,
// and, with all answered, what it holds privately and its proportional share (bench/process_memory.h).
// With --floor, the floor (bench/floor.cpp) is shown in turn with each session, and its memory read
// once its frame is complete; with --other-quiz, another build of the quiz runs the same sessions in
// turn, for an A/B.
//
//   session_probe --quiz PATH [--floor PATH] [--other-quiz PATH] [--runs N]
//
// The programs' file systems are synced first: the pages of a file just written (a fresh build) stay
// dirty in the page cache until written back, and a process mapping them alone counts them as its
// private dirty memory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "bench/first_frame.h"
#include "bench/process_memory.h"
#include "bench/x_probe.h"
#include "tests/support/quiz_facts.h"

namespace {

using bench::Clock;
using testing_support::ChildProcess;
using testing_support::kQuestions;
using testing_support::WindowId;
using testing_support::XClient;
using namespace std::chrono_literals;

constexpr tk::Rect kNotebook = testing_support::kNotebook;
constexpr auto kIdleWindow = 2s;

struct Idle {
  double cpu_ms = 0;  // utime + stime
  double run_ms = 0;  // the same, exact
  long wakeups = 0;
};

struct Session {
  Idle after_frame, after_answer;
  double max_rss_mib = 0;  // ru_maxrss of the reaped child
  double vm_hwm_mib = 0;   // VmHWM, read from /proc just before the exit click
  // The kernel keeps RSS in per-CPU counters and ru_maxrss comes from a quick read of them, which can
  // fall short of the exact sum VmHWM is read from (by some 0.2 MiB here); the higher one counts.
  double PeakMib() const { return std::max(max_rss_mib, vm_hwm_mib); }
  bench::ProcessMemory answered;  // read with all answered, before the exit click
};

bool Fail(const char* what) {
  std::fprintf(stderr, "session_probe: %s\n", what);
  return false;
}

// Presses keys in the (focused) window and waits until the notebook's pixels change.
bool PressAndWait(XClient& probe, WindowId w, const std::string& keys) {
  auto before = bench::Digest(probe, w, kNotebook);
  std::string id = std::to_string(w);
  if (!bench::RunTool({"xdotool", "windowfocus", "--sync", id, "key", "--window", id, keys}))
    return Fail("xdotool failed");
  auto deadline = Clock::now() + 10s;
  while (bench::Digest(probe, w, kNotebook) == before) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "session_probe: \"%s\" changed nothing on the screen\n", keys.c_str());
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// CPU used by the program over the idle window that starts now.
bool MeasureIdle(pid_t pid, Idle* idle) {
  auto before = bench::ReadCpuUse(pid);
  std::this_thread::sleep_for(kIdleWindow);
  auto after = bench::ReadCpuUse(pid);
  if (!before || !after) return Fail("cannot read the program's CPU use");
  idle->cpu_ms = after->cpu_ms - before->cpu_ms;
  idle->run_ms = after->run_ms - before->run_ms;
  idle->wakeups = after->wakeups - before->wakeups;
  return true;
}

// Writes back whatever of the file system holding `path` is still only in memory.
void SyncFileSystemOf(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

double VmHwmMib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

bool RunSession(XClient& probe, const std::string& quiz, Session* s) {
  auto started = bench::StartToFirstFrame(probe, "session_probe", quiz, {}, {bench::QuizFrameComplete});
  if (!started) return false;
  ChildProcess* child = &started->child;
  WindowId w = started->window;

  if (!MeasureIdle(child->pid(), &s->after_frame)) return false;

  // The notebook has the focus; Tab gives it to the page's options, Space chooses the marked one: an answer.
  for (int q = 1; q <= kQuestions; ++q) {
    if (q > 1 && !PressAndWait(probe, w, "ctrl+Tab")) return false;
    if (!PressAndWait(probe, w, "Tab") || !PressAndWait(probe, w, "space")) return false;
    if (q == 1 && !MeasureIdle(child->pid(), &s->after_answer)) return false;
  }

  s->vm_hwm_mib = VmHwmMib(child->pid());
  auto memory = bench::ReadProcessMemory(child->pid());
  if (!memory) return Fail("cannot read the quiz's memory");
  s->answered = *memory;
  std::string id = std::to_string(w);
  tk::Point exit = testing_support::kExitButtonCentre;
  if (!bench::RunTool({"xdotool", "mousemove", "--sync", "--window", id, std::to_string(exit.x),
                       std::to_string(exit.y), "click", "1"}))
    return Fail("xdotool failed");
  auto status = child->WaitForExit(10s);
  if (!status) return Fail("the exit button did not end the quiz");
  if (!status->Succeeded()) return Fail("the quiz did not exit cleanly");
  s->max_rss_mib = status->max_rss_kib / 1024.0;
  return true;
}

// The floor shows its frame, is read and is closed.
bool ShowFloor(XClient& probe, const std::string& floor, Session* s) {
  auto started = bench::StartToFirstFrame(probe, "session_probe", floor, {}, {bench::FloorFrameComplete});
  if (!started) return false;
  ChildProcess* child = &started->child;
  WindowId w = started->window;
  s->vm_hwm_mib = VmHwmMib(child->pid());
  auto memory = bench::ReadProcessMemory(child->pid());
  if (!memory) return Fail("cannot read the floor's memory");
  s->answered = *memory;
  probe.SendDeleteWindow(w);
  auto status = child->WaitForExit(10s);
  if (!status || !status->Succeeded()) return Fail("the floor did not end cleanly on WM_DELETE_WINDOW");
  s->max_rss_mib = status->max_rss_kib / 1024.0;
  return true;
}

// One program's sessions, and their medians.
struct Runs {
  std::vector<Session> sessions;
  double MedianOf(double (*field)(const Session&)) const {
    std::vector<double> values;
    for (const Session& s : sessions) values.push_back(field(s));
    return bench::Median(values);
  }
  double Peak() const { return MedianOf([](const Session& s) { return s.PeakMib(); }); }
  double Private() const { return MedianOf([](const Session& s) { return s.answered.private_mib; }); }
  double PrivateDirty() const { return MedianOf([](const Session& s) { return s.answered.private_dirty_mib; }); }
  double Pss() const { return MedianOf([](const Session& s) { return s.answered.pss_mib; }); }
};

void PrintSession(int run, const Session& s) {
  std::printf("session %d: idle 2 s after the first frame: %.0f ms CPU (exactly %.3f ms), %ld wakeups; after an "
              "answer: %.0f ms (%.3f ms), %ld wakeups; peak RSS %.2f MiB (ru_maxrss %.2f, VmHWM before exit %.2f); "
              "all answered: private %.2f MiB (dirty %.2f), PSS %.2f MiB\n",
              run, s.after_frame.cpu_ms, s.after_frame.run_ms, s.after_frame.wakeups, s.after_answer.cpu_ms,
              s.after_answer.run_ms, s.after_answer.wakeups, s.PeakMib(), s.max_rss_mib, s.vm_hwm_mib,
              s.answered.private_mib, s.answered.private_dirty_mib, s.answered.pss_mib);
}

void PrintFloor(int run, const Session& s) {
  std::printf("floor %d: peak RSS %.2f MiB (ru_maxrss %.2f, VmHWM %.2f); its frame shown: private %.2f MiB "
              "(dirty %.2f), PSS %.2f MiB\n",
              run, s.PeakMib(), s.max_rss_mib, s.vm_hwm_mib, s.answered.private_mib, s.answered.private_dirty_mib,
              s.answered.pss_mib);
}

// "RESULT" keys of a program's memory, each after `prefix`.
void PrintMemoryResult(const char* prefix, const Runs& runs) {
  std::printf(" %srss_mib=%.2f %sprivate_mib=%.2f %sprivate_dirty_mib=%.2f %spss_mib=%.2f", prefix, runs.Peak(),
              prefix, runs.Private(), prefix, runs.PrivateDirty(), prefix, runs.Pss());
}

void PrintSummary(const Runs& quiz, const Runs* floor, const Runs* other) {
  auto line = [](const char* who, const Runs& r) {
    std::printf("median of %zu, %s: peak RSS %.2f MiB, private %.2f MiB (dirty %.2f), PSS %.2f MiB\n",
                r.sessions.size(), who, r.Peak(), r.Private(), r.PrivateDirty(), r.Pss());
  };
  line("the quiz, all answered", quiz);
  if (floor) line("the floor, its frame shown", *floor);
  if (other) line("the other quiz, all answered", *other);
  const double idle_frame = quiz.MedianOf([](const Session& s) { return s.after_frame.cpu_ms; });
  const double idle_answer = quiz.MedianOf([](const Session& s) { return s.after_answer.cpu_ms; });
  std::printf("idle CPU in 2 s: %.0f ms after the first frame, %.0f ms after an answer\n", idle_frame, idle_answer);
  std::printf("RESULT idle_frame_ms=%.0f idle_frame_run_ms=%.3f idle_frame_wakeups=%.0f idle_answer_ms=%.0f "
              "idle_answer_run_ms=%.3f idle_answer_wakeups=%.0f",
              idle_frame, quiz.MedianOf([](const Session& s) { return s.after_frame.run_ms; }),
              quiz.MedianOf([](const Session& s) { return static_cast<double>(s.after_frame.wakeups); }), idle_answer,
              quiz.MedianOf([](const Session& s) { return s.after_answer.run_ms; }),
              quiz.MedianOf([](const Session& s) { return static_cast<double>(s.after_answer.wakeups); }));
  PrintMemoryResult("", quiz);
  if (floor) {
    PrintMemoryResult("floor_", *floor);
    std::printf(" private_dirty_ratio=%.2f", quiz.PrivateDirty() / floor->PrivateDirty());
  }
  if (other) {
    PrintMemoryResult("other_", *other);
    std::printf(" other_private_dirty_ratio=%.2f", quiz.PrivateDirty() / other->PrivateDirty());
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string quiz, floor, other;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--quiz")) quiz = argv[i + 1];
    else if (!std::strcmp(argv[i], "--floor")) floor = argv[i + 1];
    else if (!std::strcmp(argv[i], "--other-quiz")) other = argv[i + 1];
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
  }
  if (quiz.empty() || runs < 1) {
    std::fprintf(stderr, "usage: session_probe --quiz PATH [--floor PATH] [--other-quiz PATH] [--runs N]\n");
    return 2;
  }
  XClient probe;
  if (!probe.connected()) {
    std::fprintf(stderr, "session_probe: cannot open the display\n");
    return 1;
  }
  for (const std::string* program : {&quiz, &floor, &other})
    if (!program->empty()) SyncFileSystemOf(*program);
  Runs of_quiz, of_floor, of_other;
  for (int i = 1; i <= runs; ++i) {
    Session s, f, o;
    if (!RunSession(probe, quiz, &s)) return 1;
    PrintSession(i, s);
    of_quiz.sessions.push_back(s);
    if (!other.empty()) {
      if (!RunSession(probe, other, &o)) return 1;
      std::printf("other ");
      PrintSession(i, o);
      of_other.sessions.push_back(o);
    }
    if (!floor.empty()) {
      if (!ShowFloor(probe, floor, &f)) return 1;
      PrintFloor(i, f);
      of_floor.sessions.push_back(f);
    }
  }
  PrintSummary(of_quiz, floor.empty() ? nullptr : &of_floor, other.empty() ? nullptr : &of_other);
  return 0;
}
