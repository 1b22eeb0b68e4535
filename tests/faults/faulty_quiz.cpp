// The quiz as the fault tests run it: the program's own run, with one fault thrown at the stage named
// on the command line: start, window, paint, handler (choosing an option of question 1), closing, or
// picture (its picture damaged inside, which shows when it is decoded after the first frame).
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_quiz.h"
#include "resources/built_in.h"
#include "ui/Unit1.h"

namespace {

using Stage = tk::RunStage;

[[noreturn]] void Fail(const std::string& stage) { throw std::runtime_error("injected fault at " + stage); }

}  // namespace

int main(int argc, char** argv) {
  const std::string stage = argc > 1 ? argv[1] : "";
  static const std::map<std::string, Stage> kRunStages = {
      {"window", Stage::kWindowCreated}, {"paint", Stage::kFirstPaint}, {"closing", Stage::kClosing}};
  app::RunHooks hooks;
  if (stage == "start") {
    hooks.at_start = [stage] { Fail(stage); };
  } else if (stage == "picture") {
    hooks.with_form = [](TForm1& form) {
      // Sound headers and end, so that it loads; its error names the picture, which says the stage.
      tk::Bytes real = quiz::BuiltInResources().Find("picture.jpg");
      static std::vector<unsigned char> damaged(real.begin(), real.end());
      std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(damaged.size() / 2), 64, 0xFF);
      form.Image1->SetPicture({"injected fault at picture.jpg", damaged});
    };
  } else if (stage == "handler") {
    hooks.with_form = [stage](TForm1& form) { form.RadioGroup1->OnClick = [stage](tk::TComponent*) { Fail(stage); }; };
  } else if (auto at = kRunStages.find(stage); at != kRunStages.end()) {
    hooks.at_stage = [stage, wanted = at->second](Stage reached) {
      if (reached == wanted) Fail(stage);
    };
  } else {
    std::fprintf(stderr, "usage: faulty-quiz start|window|paint|handler|closing|picture\n");
    return 2;
  }
  return app::RunQuiz(hooks);
}
