// A whole session of the real program, driven as a user drives it (xdotool: real XTEST input):
// the CPU it uses while idle after its first frame and after an answer, and the peak resident memory
// of a run that answers all twenty questions by keyboard and ends with the exit button.
//
//   session_probe --quiz PATH [--runs N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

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

double VmHwmMib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

bool RunSession(XClient& probe, const std::string& quiz, Session* s) {
  probe.WatchRoot();
  std::string error;
  auto child = ChildProcess::Launch(quiz, {}, &error);
  if (!child) return Fail(error.c_str());
  WindowId w = probe.WaitForMappedWindow(testing_support::kQuizTitle, *child, Clock::now() + 20s);
  if (!w) return Fail("the quiz showed no window");
  auto deadline = Clock::now() + 20s;
  while (!bench::QuizFrameComplete(probe, w))
    if (Clock::now() > deadline) return Fail("the quiz never showed a complete frame");

  if (!MeasureIdle(child->pid(), &s->after_frame)) return false;

  // The notebook has the focus; Tab gives it to the page's options, Space chooses the marked one: an answer.
  for (int q = 1; q <= kQuestions; ++q) {
    if (q > 1 && !PressAndWait(probe, w, "ctrl+Tab")) return false;
    if (!PressAndWait(probe, w, "Tab") || !PressAndWait(probe, w, "space")) return false;
    if (q == 1 && !MeasureIdle(child->pid(), &s->after_answer)) return false;
  }

  s->vm_hwm_mib = VmHwmMib(child->pid());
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

}  // namespace

int main(int argc, char** argv) {
  std::string quiz;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--quiz")) quiz = argv[i + 1];
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
  }
  if (quiz.empty() || runs < 1) {
    std::fprintf(stderr, "usage: session_probe --quiz PATH [--runs N]\n");
    return 2;
  }
  XClient probe;
  if (!probe.connected()) {
    std::fprintf(stderr, "session_probe: cannot open the display\n");
    return 1;
  }
  std::vector<double> frame_ms, frame_run, frame_wakeups, answer_ms, answer_run, answer_wakeups, rss;
  for (int i = 0; i < runs; ++i) {
    Session s;
    if (!RunSession(probe, quiz, &s)) return 1;
    std::printf("session %d: idle 2 s after the first frame: %.0f ms CPU (exactly %.3f ms), %ld wakeups; after an "
                "answer: %.0f ms (%.3f ms), %ld wakeups; peak RSS %.2f MiB (ru_maxrss %.2f, VmHWM before exit %.2f)\n",
                i + 1, s.after_frame.cpu_ms, s.after_frame.run_ms, s.after_frame.wakeups, s.after_answer.cpu_ms,
                s.after_answer.run_ms, s.after_answer.wakeups, s.PeakMib(), s.max_rss_mib, s.vm_hwm_mib);
    frame_ms.push_back(s.after_frame.cpu_ms);
    frame_run.push_back(s.after_frame.run_ms);
    frame_wakeups.push_back(static_cast<double>(s.after_frame.wakeups));
    answer_ms.push_back(s.after_answer.cpu_ms);
    answer_run.push_back(s.after_answer.run_ms);
    answer_wakeups.push_back(static_cast<double>(s.after_answer.wakeups));
    rss.push_back(s.PeakMib());
  }
  std::printf("median of %d sessions answering all %d questions: peak RSS %.2f MiB; idle CPU in 2 s: %.0f ms after "
              "the first frame, %.0f ms after an answer\n",
              runs, kQuestions, bench::Median(rss), bench::Median(frame_ms), bench::Median(answer_ms));
  std::printf("RESULT rss_mib=%.2f idle_frame_ms=%.0f idle_frame_run_ms=%.3f idle_frame_wakeups=%.0f "
              "idle_answer_ms=%.0f idle_answer_run_ms=%.3f idle_answer_wakeups=%.0f\n",
              bench::Median(rss), bench::Median(frame_ms), bench::Median(frame_run), bench::Median(frame_wakeups),
              bench::Median(answer_ms), bench::Median(answer_run), bench::Median(answer_wakeups));
  return 0;
}
