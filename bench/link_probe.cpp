// The quiz over a slow network link (bench/latency_link.h: a fixed delay each way, on the loopback),
// as in a remote session: the quiz and the floor (bench/floor.cpp) started alternately with DISPLAY on
// the link, each timed from its start to its first complete frame, with the replies it waited for and
// the round trips it made by then; then, on one quiz, the round trips of an answer by mouse, a page
// switch, a key, an answer by keyboard and a repaint on Expose (all of them should make none).
//
//   link_probe --quiz PATH --floor PATH [--runs N] [--one-way-ms MS] [--trace]
//
// --trace prints the requests that waited, by major opcode, round trip by round trip.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "bench/first_frame.h"
#include "bench/latency_link.h"
#include "bench/x_probe.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"

namespace {

using bench::Clock;
using bench::LatencyLink;
using bench::LinkCounts;
using testing_support::WindowId;
using testing_support::XClient;
using namespace std::chrono_literals;

using bench::FrameCheck;

struct Start {
  bench::Started program;
  LinkCounts counts;
};

// Starts `path` on the link and waits for its first complete frame; the program keeps running.
std::optional<Start> StartOnLink(XClient& probe, LatencyLink& link, const std::string& path, const FrameCheck& complete) {
  testing_support::LaunchOptions options;
  options.env["DISPLAY"] = link.Display();
  LinkCounts before = link.Counts();
  auto started = bench::StartToFirstFrame(probe, "link_probe", path, options, {complete, 60s, 200us});
  if (!started) return std::nullopt;
  if (link.Tracing()) std::fprintf(stderr, "-- the first complete frame of %s\n", path.c_str());
  return Start{std::move(*started), link.Counts() - before};
}

// Waits until nothing has crossed the link for a while: the program has done what the last input asked.
void Settle(const LatencyLink& link) {
  auto deadline = Clock::now() + 10s;
  while (Clock::now() - link.LastTraffic() < 500ms && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
}

// The link's traffic caused by `act`, once the program has settled after it.
LinkCounts Around(const LatencyLink& link, const std::function<bool()>& act) {
  Settle(link);
  LinkCounts before = link.Counts();
  if (!act()) std::fprintf(stderr, "link_probe: an action failed\n");
  Settle(link);
  return link.Counts() - before;
}

// What one quiz, already up, makes cross the link per action.
void ProbeActions(XClient& probe, const LatencyLink& link, WindowId w) {
  auto form = testing_support::BuildQuizForm();
  tk::TRadioGroup* group = testing_support::Group(*form, 1);
  tk::Rect row = group->ItemRect(0).Offset(group->RectInForm().x, group->RectInForm().y);
  std::string id = std::to_string(w);
  auto keys = [&](const char* k) {
    return bench::RunTool({"xdotool", "windowfocus", "--sync", id, "key", "--window", id, k});
  };
  struct Action {
    const char* key;
    std::function<bool()> act;
  };
  const Action actions[] = {
      {"answer_click", [&] {
         return bench::RunTool({"xdotool", "mousemove", "--window", id, std::to_string(row.x + 40),
                                std::to_string(row.y + row.h / 2), "click", "1"});
       }},
      {"page_switch", [&] { return keys("ctrl+Tab"); }},
      {"key", [&] { return keys("Tab"); }},
      {"answer_key", [&] { return keys("Return"); }},
      {"expose", [&] { return bench::CoverAndUncover(w); }},
  };
  // xdotool's first key changes the keyboard's map (the server then tells every client, and Xlib
  // fetches the map anew at its next key): a key that does nothing in the quiz first, so that what is
  // counted is the program's own, as with a real keyboard.
  if (!keys("shift")) std::fprintf(stderr, "link_probe: the first key failed\n");
  Settle(link);
  for (const Action& a : actions) {
    std::fflush(stdout);
    LinkCounts c = Around(link, a.act);
    std::printf("  %-14s %ld round trips, %ld replies\n", a.key, c.round_trips, c.replies);
    std::printf("RESULT link_%s_trips=%ld\n", a.key, c.round_trips);
  }
  (void)probe;
}

}  // namespace

int main(int argc, char** argv) {
  std::string quiz, floor;
  int runs = 5, one_way_ms = 10;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (!std::strcmp(argv[i], "--quiz")) quiz = value, ++i;
    else if (!std::strcmp(argv[i], "--floor")) floor = value, ++i;
    else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(value), ++i;
    else if (!std::strcmp(argv[i], "--one-way-ms")) one_way_ms = std::atoi(value), ++i;
    else if (!std::strcmp(argv[i], "--trace")) trace = true;
  }
  const char* display = std::getenv("DISPLAY");
  if (quiz.empty() || floor.empty() || runs < 1 || !display || display[0] != ':') {
    std::fprintf(stderr, "usage: DISPLAY=:N link_probe --quiz PATH --floor PATH [--runs N] [--one-way-ms MS]\n");
    return 2;
  }
  XClient probe;
  LatencyLink link;
  if (!probe.connected() ||
      !link.Start("/tmp/.X11-unix/X" + std::string(display + 1, std::strcspn(display + 1, ".")),
                  std::chrono::milliseconds(one_way_ms))) {
    std::fprintf(stderr, "link_probe: cannot open the display or the link\n");
    return 1;
  }
  link.Trace(trace);
  std::vector<double> quiz_ms, floor_ms;
  LinkCounts q, f;
  for (int i = 0; i < runs; ++i) {
    auto quiz_start = StartOnLink(probe, link, quiz, bench::QuizFrameComplete);
    if (!quiz_start) return 1;
    if (i == 0) ProbeActions(probe, link, quiz_start->program.window);
    if (!bench::CloseAndAwaitSuccess(probe, "link_probe", quiz_start->program, 20s)) return 1;
    auto floor_start = StartOnLink(probe, link, floor, bench::FloorFrameComplete);
    if (!floor_start || !bench::CloseAndAwaitSuccess(probe, "link_probe", floor_start->program, 20s)) return 1;
    q = quiz_start->counts;
    f = floor_start->counts;
    quiz_ms.push_back(quiz_start->program.ms);
    floor_ms.push_back(floor_start->program.ms);
    std::printf("start %2d over the link: quiz %7.1f ms, %ld round trips (%ld replies); floor %7.1f ms, %ld round "
                "trips (%ld replies)\n",
                i + 1, quiz_ms.back(), q.round_trips, q.replies, floor_ms.back(), f.round_trips, f.replies);
  }
  double qm = bench::Median(quiz_ms), fm = bench::Median(floor_ms);
  std::printf("first complete frame over a %d ms round-trip link, median of %d: quiz %.1f ms, floor %.1f ms, "
              "ratio %.2f\n",
              2 * one_way_ms, runs, qm, fm, qm / fm);
  std::printf("RESULT link_rtt_ms=%d link_quiz_ms=%.1f link_floor_ms=%.1f link_ratio=%.2f link_quiz_trips=%ld "
              "link_floor_trips=%ld link_quiz_replies=%ld link_floor_replies=%ld\n",
              2 * one_way_ms, qm, fm, qm / fm, q.round_trips, f.round_trips, q.replies, f.replies);
  return 0;
}
