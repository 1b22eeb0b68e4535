#include "toolkit/app/application.h"

#include <cstdio>
#include <exception>

#include "toolkit/base/program_name.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/core/form_layout.h"
#include "toolkit/reader/form_reader.h"

namespace tk {

// Nothing is left to do here: the platform's start-up has registered the built-in classes, picture
// formats and fonts (RegisterBuiltins) before the program's entry gets this far.
void TApplication::Initialize() {}

bool TApplication::Load(TForm& form) {
  if (failed_) return false;
  try {
    if (!resources_) throw std::logic_error("the program has no built-in files");
    ScreenInfo screen = desktop_ ? ScreenInfo(desktop_->PixelsPerInch(), desktop_->WorkArea()) : ScreenInfo();
    ReadForm(form, *resources_);
    LayOutFor(form, screen);
    return true;
  } catch (const std::exception& e) {
    ReportException(e);
    failed_ = true;
    exit_code_ = 1;
    return false;
  }
}

void TApplication::Run() {
  TForm* main = MainForm();
  if (failed_ || !main || !desktop_) return;
  desktop_->Run(*main, *this);
  // Released here, not at exit, while the fonts and the desktop they were drawn with are still alive.
  forms_.clear();
}

std::string TApplication::NameOfProgram() {
  std::string name = ProgramName();
  return name.substr(0, name.find('.'));
}

}  // namespace tk
