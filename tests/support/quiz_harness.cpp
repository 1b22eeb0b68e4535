#include "tests/support/quiz_harness.h"

#include "backend/fonts/fontconfig_fonts.h"
#include "backend/headless/headless_platform.h"
#include "resources/built_in.h"
#include "toolkit/reader/form_reader.h"

namespace testing_support {

void StartPlatform() { backend::StartHeadlessPlatform(backend::SharedFontconfigFonts()); }

std::unique_ptr<TForm1> BuildQuizForm(int screen_ppi) {
  StartPlatform();
  auto form = std::make_unique<TForm1>();
  tk::ReadForm(*form, quiz::BuiltInResources(), screen_ppi);
  return form;
}

}  // namespace testing_support
