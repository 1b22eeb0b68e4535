// The quiz as the fault tests run it: the program's own run, with one fault thrown at the stage named
// on the command line: start, window, paint, handler (choosing an option of question 1) or closing.
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "app/run_quiz.h"
#include "ui/Unit1.h"

namespace {

using Stage = backend::X11Desktop::Stage;

[[noreturn]] void Fail(const std::string& stage) { throw std::runtime_error("injected fault at " + stage); }

}  // namespace

int main(int argc, char** argv) {
  const std::string stage = argc > 1 ? argv[1] : "";
  static const std::map<std::string, Stage> kRunStages = {
      {"window", Stage::kWindowCreated}, {"paint", Stage::kFirstPaint}, {"closing", Stage::kClosing}};
  app::RunHooks hooks;
  if (stage == "start") {
    hooks.at_start = [stage] { Fail(stage); };
  } else if (stage == "handler") {
    hooks.with_form = [stage](TForm1& form) { form.RadioGroup1->OnClick = [stage](tk::TComponent*) { Fail(stage); }; };
  } else if (auto at = kRunStages.find(stage); at != kRunStages.end()) {
    hooks.at_stage = [stage, wanted = at->second](Stage reached) {
      if (reached == wanted) Fail(stage);
    };
  } else {
    std::fprintf(stderr, "usage: faulty-quiz start|window|paint|handler|closing\n");
    return 2;
  }
  return app::RunQuiz(hooks);
}
