#include "app/run_quiz.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "app/startup.h"
#include "toolkit/app/context.h"
#include "toolkit/core/exceptions.h"
#include "ui/Unit1.h"

namespace app {
namespace {

// The last resort, for an exception where none may go (out of a destructor, say): the cause said once
// and a failure code in place of an abort and a core dump.
[[noreturn]] void OnTerminate() {
  const char* what = "an exception that nothing could catch";
  try {
    if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  SayFailure(what);
  std::_Exit(1);
}

int Run(const RunHooks& hooks) {
  if (hooks.at_start) hooks.at_start();
  if (!StartPlatform(hooks.at_stage)) return 1;
  tk::Application->Initialize();
  tk::Application->CreateForm(Form1);
  if (Form1 && hooks.with_form) hooks.with_form(*Form1);
  tk::Application->Run();
  return tk::Application->ExitCode();
}

}  // namespace

int RunQuiz(const RunHooks& hooks) {
  std::set_terminate(OnTerminate);
  tk::Context* context = tk::CreateContext();
  int exit_code = 1;
  try {
    exit_code = Run(hooks);
  } catch (const std::exception& e) {
    tk::ReportException(e);
  } catch (...) {
    tk::ReportException(std::runtime_error("unknown error"));
  }
  tk::DestroyContext(context);
  return exit_code;
}

}  // namespace app
