// In-process timings of the real main window on the headless surface (the same paint path the X11
// window takes): answering a question by mouse, switching pages with Ctrl+Tab, and the start-up's own
// parts run warm. Each benchmark reports the area it painted, to show that an answer repaints only
// what changed. Forms are built outside the timed region: a question can be answered only once.
//
//   quiz_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

#include "backend/fonts/fontconfig_fonts.h"
#include "backend/headless/headless_window.h"
#include "resources/built_in.h"
#include "tests/support/quiz_harness.h"
#include "backend/jpeg/jpeg_decoder.h"
#include "toolkit/core/form_layout.h"
#include "toolkit/reader/form_reader.h"

namespace {

using testing_support::BuildQuizForm;
using testing_support::StartPlatform;

// A main window painted whole, as on the screen after start-up, and prepared for drawing as the
// program does once its first frame is shown.
struct Shown {
  Shown() { form->PrepareForDrawing(nullptr); }
  std::unique_ptr<TForm1> form = BuildQuizForm();
  backend::HeadlessWindow window{*form};
};

long Area(const std::vector<tk::Rect>& rects) {
  long area = 0;
  for (const tk::Rect& r : rects) area += static_cast<long>(r.w) * r.h;
  return area;
}

long Area(const tk::Rect& r) { return static_cast<long>(r.w) * r.h; }

void Mouse(tk::TForm& form, tk::MouseEvent::Type type, tk::Point p) {
  tk::MouseEvent e;
  e.type = type;
  e.x = p.x;
  e.y = p.y;
  form.HandleMouse(e);
}

void Click(TForm1& form, tk::TRadioGroup& group, int option, backend::HeadlessWindow& window, long* painted) {
  tk::Rect at = group.RectInForm(), row = group.ItemRect(option);
  tk::Point p{at.x + row.x + row.w / 2, at.y + row.y + row.h / 2};
  Mouse(form, tk::MouseEvent::Type::Down, p);
  *painted += Area(window.Render());
  Mouse(form, tk::MouseEvent::Type::Up, p);
  *painted += Area(window.Render());
}

// A question answered with a click on option `option`: button down, paint, button up, paint. Either
// question 1 on a fresh window, or question 2 after question 1 was answered right: the first tile to
// go is the one that decodes the picture, which is hidden until then.
void AnswerByClick(benchmark::State& state, int option, bool after_a_right_answer) {
  constexpr int kBatch = 64;
  long painted = 0, answers = 0, untimed = 0;
  tk::Rect group_rect, tile_rect;
  std::vector<std::unique_ptr<Shown>> batch;
  auto group_of = [&](TForm1& form) -> tk::TRadioGroup& {
    return after_a_right_answer ? *form.RadioGroup2 : *form.RadioGroup1;
  };
  while (state.KeepRunningBatch(kBatch)) {
    state.PauseTiming();
    batch.clear();
    for (int i = 0; i < kBatch; ++i) {
      batch.push_back(std::make_unique<Shown>());
      if (!after_a_right_answer) continue;
      TForm1& form = *batch.back()->form;
      Click(form, *form.RadioGroup1, 0, batch.back()->window, &untimed);  // right: tile 1 goes
      form.PageControl1->SelectNextPage(true, false);
      batch.back()->window.Render();
    }
    state.ResumeTiming();
    for (auto& shown : batch) {
      TForm1& form = *shown->form;
      group_rect = group_of(form).RectInForm();
      tile_rect = (after_a_right_answer ? form.Panel2 : form.Panel1)->RectInForm();
      Click(form, group_of(form), option, shown->window, &painted);
      ++answers;
    }
  }
  // Timing has stopped here.
  bool hidden = !batch.empty() && !group_of(*batch.back()->form).Visible();
  if (!hidden) state.SkipWithError("the click did not answer the question");
  state.counters["painted_px"] = static_cast<double>(painted) / answers;
  state.counters["group_px"] = static_cast<double>(Area(group_rect));
  state.counters["tile_px"] = static_cast<double>(Area(tile_rect));
}

// Questions 1 and 2 are answered right by their first option.
void BM_AnswerRightByClick(benchmark::State& state) { AnswerByClick(state, 0, false); }  // removes tile 1 too
void BM_AnswerRightLaterByClick(benchmark::State& state) { AnswerByClick(state, 0, true); }  // tile 2
void BM_AnswerWrongByClick(benchmark::State& state) { AnswerByClick(state, 1, false); }
BENCHMARK(BM_AnswerRightByClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerRightLaterByClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerWrongByClick)->Unit(benchmark::kMicrosecond);

// Ctrl+Tab to the next page (round and round the twenty), painted.
void BM_PageSwitchCtrlTab(benchmark::State& state) {
  Shown shown;
  tk::KeyEvent key;
  key.key = tk::Key::Tab;
  key.modifiers = tk::kCtrl;
  long painted = 0, switches = 0;
  int first = shown.form->PageControl1->ActivePageIndex();
  for (auto _ : state) {
    shown.form->HandleKey(key);
    painted += Area(shown.window.Render());
    ++switches;
  }
  if (switches >= 2 && shown.form->PageControl1->ActivePageIndex() == first && switches % 20 != 0)
    state.SkipWithError("Ctrl+Tab did not switch pages");
  state.counters["painted_px"] = static_cast<double>(painted) / switches;
  state.counters["notebook_px"] = static_cast<double>(Area(shown.form->PageControl1->RectInForm()));
}
BENCHMARK(BM_PageSwitchCtrlTab)->Unit(benchmark::kMicrosecond);

// Start-up's parts, warm.

void BM_ReadForm(benchmark::State& state) {
  StartPlatform();
  for (auto _ : state) {
    auto form = std::make_unique<TForm1>();
    tk::ReadForm(*form, quiz::BuiltInResources());
    tk::LayOutFor(*form, 96);
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadForm)->Unit(benchmark::kMicrosecond);

void BM_DecodePicture(benchmark::State& state) {
  tk::Bytes jpeg = quiz::BuiltInResources().Find("picture.jpg");
  for (auto _ : state) benchmark::DoNotOptimize(jpeg::DecodeJpegGray(jpeg, "picture.jpg"));
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMicrosecond);

void BM_FirstFullPaint(benchmark::State& state) {
  long painted = 0, paints = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = BuildQuizForm();
    state.ResumeTiming();
    backend::HeadlessWindow window(*form);  // shows the form and paints it whole
    state.PauseTiming();
    painted += static_cast<long>(window.Width()) * window.Height();
    ++paints;
    state.ResumeTiming();
  }
  state.counters["painted_px"] = static_cast<double>(painted) / paints;
}
BENCHMARK(BM_FirstFullPaint)->Unit(benchmark::kMicrosecond);

// What the font service loads at start-up: where the fonts are, and their caches.
void BM_FontconfigShort(benchmark::State& state) {
  for (auto _ : state) {
    FcConfig* config = backend::CreateShortFontConfiguration();
    benchmark::DoNotOptimize(config);
    if (config) FcConfigDestroy(config);
  }
}
BENCHMARK(BM_FontconfigShort)->Unit(benchmark::kMicrosecond);

// What FcInit would load instead: the system's whole configuration and the font caches.
void BM_FontconfigLoad(benchmark::State& state) {
  for (auto _ : state) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    benchmark::DoNotOptimize(config);
    FcConfigDestroy(config);
  }
}
BENCHMARK(BM_FontconfigLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
