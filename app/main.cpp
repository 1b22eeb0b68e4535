// The quiz's entry: a toolkit context for the run, the platform's start-up, then the application
// object creates the main window from its description and runs until that window closes.
#include "app/startup.h"
#include "toolkit/app/context.h"
#include "ui/Unit1.h"

int main() {
  tk::Context* context = tk::CreateContext();
  int exit_code = 1;
  if (app::StartPlatform()) {
    tk::Application->Initialize();
    tk::Application->CreateForm(Form1);
    tk::Application->Run();
    exit_code = tk::Application->ExitCode();
  }
  tk::DestroyContext(context);
  return exit_code;
}
