/*
 * Builds the quiz's window on the headless platform and finds its numbered parts. The platform is
 * started first, then the form is created, filled from the built-in description and laid out for
 * the screen. The finders throw instead of returning null, so callers can use their results
 * unchecked.
 */
#include "tests/support/quiz_harness.h"

#include <stdexcept>
#include <string>

#include "backend/headless/headless_platform.h"
#include "resources/built_in.h"
#include "toolkit/core/form_layout.h"
#include "toolkit/reader/form_reader.h"

namespace testing_support {

void StartPlatform() { backend::StartHeadlessPlatform(backend::FontChoice::kDesktop); }

std::unique_ptr<TForm1> BuildQuizForm(const tk::ScreenInfo& screen) {
  StartPlatform();
  auto form = std::make_unique<TForm1>();
  tk::ReadForm(*form, quiz::BuiltInResources());
  tk::LayOutFor(*form, screen);
  return form;
}

namespace {

// A component with the right name but another class fails the cast and is reported as missing too.
template <class T>
T* Named(const TForm1& form, const std::string& name) {
  if (auto* found = dynamic_cast<T*>(form.FindComponent(name))) return found;
  throw std::out_of_range("the quiz's window has no " + name);
}

}  // namespace

tk::TRadioGroup* Group(const TForm1& form, int n) { return Named<tk::TRadioGroup>(form, "RadioGroup" + std::to_string(n)); }

tk::TPanel* Tile(const TForm1& form, int n) { return Named<tk::TPanel>(form, "Panel" + std::to_string(n)); }

tk::TTabSheet* Page(const TForm1& form, int n) {
  tk::TTabSheet* page = form.PageControl1 ? form.PageControl1->Page(n - 1) : nullptr;
  if (!page) throw std::out_of_range("the quiz's notebook has no page " + std::to_string(n));
  return page;
}

}  // namespace testing_support
