// The quiz's entry: the platform's start-up, then the application object creates the main window from
// its description and runs until that window closes.
#include "app/startup.h"
#include "toolkit/app/application.h"
#include "ui/Unit1.h"

int main() {
  if (!app::StartPlatform()) return 1;
  tk::Application->Initialize();
  tk::Application->CreateForm(Form1);
  tk::Application->Run();
  return tk::Application->ExitCode();
}
