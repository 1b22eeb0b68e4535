// Draws the quiz's main window as the README shows it, without a display: the real window built from
// its built-in description, two questions answered right and one wrong with the mouse, the fourth
// question open; in the standard colours, or in those a desktop theme stands for (a high-contrast
// one, say). The picture is deterministic, so a test can tell when the committed one is stale.
//
//   quiz-screenshot [--theme <name>] <out.png>     writes the picture
//   quiz-screenshot [--theme <name>] --check <committed.png> <out.png>
//                                                  writes it and fails if it differs from the committed one
// Several pictures may follow one another on one command line; a --theme holds for those after it.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "backend/theme/desktop_theme.h"
#include "tests/support/picture.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/graphics/system_colors.h"

namespace {

// Rendering the same window twice gives the same pixels; this leaves room only for rounding in the
// rasteriser, never for a tile, a tab or a line of text that moved.
constexpr int kTolerance = 8;

void ClickOption(backend::HeadlessWindow& window, const tk::TRadioGroup& group, int option) {
  tk::Rect row = group.ItemRect(option);
  tk::Rect at = group.RectInForm();
  window.Click(at.x + row.x + row.w / 4, at.y + row.y + row.h / 2);
}

void ClickTab(backend::HeadlessWindow& window, const tk::TPageControl& notebook, int page) {
  tk::Rect tab = notebook.TabRect(page);
  tk::Rect at = notebook.RectInForm();
  window.Click(at.x + tab.x + tab.w / 2, at.y + tab.y + tab.h / 2);
}

// What a user sees after a minute with the quiz.
void Play(TForm1& form, backend::HeadlessWindow& window) {
  ClickOption(window, *form.RadioGroup1, 0);  // right: tile 1 goes
  ClickTab(window, *form.PageControl1, 1);
  ClickOption(window, *form.RadioGroup2, 2);  // wrong: tile 2 stays
  window.Key(tk::Key::Tab, tk::kCtrl);
  ClickOption(window, *form.RadioGroup3, 1);  // right: tile 3 goes
  window.Key(tk::Key::Tab, tk::kCtrl);        // on to question 4, still unanswered
}

bool Check(const std::string& committed, cairo_surface_t* actual, const std::string& written,
           const std::string& theme) {
  std::optional<testing_support::RgbImage> expected = testing_support::ReadPng(committed);
  bool ok = false;
  if (!expected) {
    std::fprintf(stderr, "quiz-screenshot: cannot read %s\n", committed.c_str());
  } else {
    testing_support::PictureDifference d =
        testing_support::Compare(*expected, testing_support::FromSurface(actual), kTolerance);
    ok = d.same_size && d.pixels == 0;
    if (!d.same_size)
      std::fprintf(stderr, "quiz-screenshot: %s has another size than the window\n", committed.c_str());
    else if (d.pixels)
      std::fprintf(stderr, "quiz-screenshot: %d pixels differ from %s (first at %d,%d; worst by %d)\n", d.pixels,
                   committed.c_str(), d.first_x, d.first_y, d.worst);
    if (!ok)
      std::fprintf(stderr,
                   "quiz-screenshot: the window looks different now (new picture: %s); if that is meant, "
                   "regenerate the committed one with: quiz-screenshot %s%s%s\n",
                   written.c_str(), theme.empty() ? "" : "--theme ", theme.empty() ? "" : (theme + " ").c_str(),
                   committed.c_str());
  }
  return ok;
}

// One picture to draw: in a theme's colours, written to `out`, checked against `committed` if set.
struct Job {
  std::string theme;
  std::string committed;
  std::string out;
};

bool ParseJobs(int argc, char** argv, std::vector<Job>* jobs) {
  std::string theme;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--theme" && i + 1 < argc) {
      theme = argv[++i];
    } else if (arg == "--check" && i + 2 < argc) {
      jobs->push_back({theme, argv[i + 1], argv[i + 2]});
      i += 2;
    } else if (!arg.starts_with("--")) {
      jobs->push_back({theme, "", arg});
    } else {
      return false;
    }
  }
  return !jobs->empty();
}

bool Draw(const Job& job) {
  std::unique_ptr<TForm1> form;
  try {
    testing_support::StartPlatform();
    tk::SetSystemColors(backend::SystemColorsFor(backend::ContrastOfTheme(job.theme)));
    form = testing_support::BuildQuizForm();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quiz-screenshot: %s\n", e.what());
    return false;
  }
  backend::HeadlessWindow window(*form);
  Play(*form, window);

  if (!window.SavePng(job.out)) {
    std::fprintf(stderr, "quiz-screenshot: cannot write %s\n", job.out.c_str());
    return false;
  }
  return job.committed.empty() || Check(job.committed, window.Surface(), job.out, job.theme);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Job> jobs;
  if (!ParseJobs(argc, argv, &jobs)) {
    std::fprintf(stderr, "usage: %s [[--theme <name>] [--check <committed.png>] <out.png>]...\n", argv[0]);
    return 2;
  }
  bool ok = true;
  for (const Job& job : jobs) ok = Draw(job) && ok;
  return ok ? 0 : 1;
}
