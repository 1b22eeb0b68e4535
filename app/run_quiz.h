#pragma once
// The whole program, from a toolkit context to the exit code: the entry runs it as it is, the fault
// tests' build of the program runs it with hooks that throw at the stages of a run.
#include <functional>

#include "toolkit/app/application.h"

class TForm1;

namespace app {

// What a test build of the program does at each stage of a run; the program's own entry sets none.
struct RunHooks {
  std::function<void()> at_start;                // before the desktop is opened
  std::function<void(TForm1&)> with_form;        // once the main form is read, before it shows
  tk::RunStageObserver at_stage;                 // window created, first paint, closing
};

// Runs the quiz until its window closes and returns the exit code. Whatever escapes the run ends it
// with its cause said once (app/startup.h's SayFailure) and exit code 1, never with an abort; an exception in an event
// handler is reported by the form and the run goes on.
int RunQuiz(const RunHooks& hooks = {});

}  // namespace app
