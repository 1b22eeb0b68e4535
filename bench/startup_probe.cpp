// Start-up, measured from outside as a user sees it: from starting the program to its first complete
// frame on the screen. Runs the quiz and the floor (bench/floor.cpp) alternately on the same display
// and prints the medians and their ratio, and the page faults each had taken by its frame.
//
//   startup_probe --quiz PATH --floor PATH [--runs N] [--poll-us MICROSECONDS] [--cold]
//
// --cold empties the page cache before every start (bench/page_cache.h), as after the machine boots.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/first_frame.h"
#include "bench/page_cache.h"
#include "bench/page_faults.h"
#include "bench/x_probe.h"

namespace {

using testing_support::XClient;
using namespace std::chrono_literals;

using bench::FrameCheck;

// Pause between two looks at the window (bench::FrameWatch).
std::chrono::microseconds g_poll_interval{100};

struct Start {
  double ms = -1;    // from fork to the first complete frame; negative when the run failed
  double faults = 0;  // minor page faults by then
};

// One start of the program. `mapped`, when given, receives the files the program maps once its frame
// is complete.
Start OneStart(XClient& probe, const std::string& path, const FrameCheck& complete,
               std::vector<std::string>* mapped = nullptr) {
  auto started = bench::StartToFirstFrame(probe, "startup_probe", path, {}, {complete, 20s, g_poll_interval});
  if (!started) return {};
  Start done{started->ms, static_cast<double>(bench::MinorFaults(started->child.pid()))};
  if (mapped) *mapped = bench::MappedFiles(started->child.pid());
  if (!bench::CloseAndAwaitSuccess(probe, "startup_probe", *started, 10s)) return {};
  return done;
}

// What the command line asks for.
struct Options {
  std::string quiz, floor;
  FrameCheck floor_check = bench::FloorFrameComplete;  // --other-quiz: another build of the quiz, for A/B
  int runs = 15;
  bool cold = false;
};

Options ReadOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (!std::strcmp(argv[i], "--cold")) o.cold = true;
    else if (!std::strcmp(argv[i], "--quiz")) o.quiz = value, ++i;
    else if (!std::strcmp(argv[i], "--floor")) o.floor = value, ++i;
    else if (!std::strcmp(argv[i], "--other-quiz")) o.floor = value, o.floor_check = bench::QuizFrameComplete, ++i;
    else if (!std::strcmp(argv[i], "--runs")) o.runs = std::atoi(value), ++i;
    else if (!std::strcmp(argv[i], "--poll-us")) g_poll_interval = std::chrono::microseconds(std::atoi(value)), ++i;
  }
  return o;
}

// Each program's starts, one value a start.
struct Runs {
  std::vector<double> quiz_ms, floor_ms, quiz_faults, floor_faults;
};

void PrintMedians(const Options& o, const Runs& r, bench::Eviction eviction) {
  double q = bench::Median(r.quiz_ms), f = bench::Median(r.floor_ms);
  double qf = bench::Median(r.quiz_faults), ff = bench::Median(r.floor_faults);
  const char* how = !o.cold ? "" : eviction == bench::Eviction::kWholeCache ? " cold (page cache dropped)"
                                                                          : " cold (the programs' files evicted)";
  std::printf("start-up to the first complete frame%s, median of %d: quiz %.2f ms, floor %.2f ms, ratio %.2f\n",
              how, o.runs, q, f, q / f);
  const char* key = o.cold ? "cold_" : "";
  std::printf("page faults by then (minor: no disk read), median: quiz %.0f, floor %.0f\n", qf, ff);
  std::printf("RESULT %sstartup_quiz_ms=%.2f %sstartup_floor_ms=%.2f %sstartup_ratio=%.2f %sfaults_quiz=%.0f "
              "%sfaults_floor=%.0f\n",
              key, q, key, f, key, q / f, key, qf, key, ff);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = ReadOptions(argc, argv);
  if (o.quiz.empty() || o.floor.empty() || o.runs < 1) {
    std::fprintf(stderr, "usage: startup_probe --quiz PATH (--floor PATH | --other-quiz PATH) [--runs N]\n");
    return 2;
  }
  XClient probe;
  if (!probe.connected()) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 1;
  }
  // One start of each first, not counted: it warms the page cache and the font caches.
  // Cold, it also tells which files each program reads, to forget where the whole cache cannot be dropped.
  std::vector<std::string> quiz_files, floor_files;
  if (OneStart(probe, o.quiz, bench::QuizFrameComplete, &quiz_files).ms < 0 ||
      OneStart(probe, o.floor, o.floor_check, &floor_files).ms < 0)
    return 1;
  bench::Eviction eviction = bench::Eviction::kWholeCache;
  auto empty_cache = [&](const std::vector<std::string>& files) {
    if (o.cold) eviction = bench::EmptyPageCache(files);
  };

  Runs runs;
  for (int i = 0; i < o.runs; ++i) {
    empty_cache(quiz_files);
    Start q = OneStart(probe, o.quiz, bench::QuizFrameComplete);
    empty_cache(floor_files);
    Start f = OneStart(probe, o.floor, o.floor_check);
    if (q.ms < 0 || f.ms < 0) return 1;
    runs.quiz_ms.push_back(q.ms);
    runs.floor_ms.push_back(f.ms);
    runs.quiz_faults.push_back(q.faults);
    runs.floor_faults.push_back(f.faults);
    std::printf("start %2d: quiz %7.2f ms %5.0f faults   floor %7.2f ms %5.0f faults\n", i + 1, q.ms, q.faults, f.ms,
                f.faults);
  }
  PrintMedians(o, runs, eviction);
  return 0;
}
