// libFuzzer entry for the window-description reader: any text or compact form must either build the
// form or raise tk::ReadError, without crashing, hanging or leaking. Any other exception escapes on
// purpose, so that libFuzzer reports it: only a ReadError tells the user where in the description the
// fault lies.
// Seeds live in corpus/reader/ (each *.compact made from the *.json of its name by the build's
// form-to-compact tool), the description's words in reader.dict.
#include <cstddef>
#include <cstdint>

#include "backend/headless/headless_fonts.h"
#include "backend/headless/headless_platform.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/image.h"
#include "toolkit/core/form_layout.h"
#include "toolkit/reader/form_reader.h"

// Small pictures built in for the descriptions to name (see CMakeLists.txt).
extern const unsigned char fuzz_picture[];
extern const unsigned long fuzz_picture_size;
extern const unsigned char fuzz_damaged_picture[];
extern const unsigned long fuzz_damaged_picture_size;

namespace {

// A form with a field, a handler and a picture, so that binding and resources are reached too.
class TFuzzForm : public tk::TForm {
 public:
  tk::TButton* Button1 = nullptr;
  tk::TImage* Image1 = nullptr;
  void Button1Click(tk::TComponent*) {}

  std::string_view ClassName() const override { return "TFuzzForm"; }
  std::string_view DescriptionName() const override { return "fuzz.json"; }
  const tk::FormBindings& Bindings() const override {
    static const tk::FormBindings b = std::move(tk::FormBindings()
                                                    .Field("Button1", &TFuzzForm::Button1)
                                                    .Field("Image1", &TFuzzForm::Image1)
                                                    .Handler("Button1Click", &TFuzzForm::Button1Click));
    return b;
  }
};

const tk::ResourceList& Resources() {
  static const tk::ResourceList list{{
      {"picture.jpg", {fuzz_picture, fuzz_picture_size}},
      {"damaged.jpg", {fuzz_damaged_picture, fuzz_damaged_picture_size}},
  }};
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Made-up fonts: the reader measures text while rescaling, and the desktop's fonts would make runs
  // depend on the machine and bring fontconfig's own start-up leak in.
  backend::StartHeadlessPlatform(backend::FontChoice::kMadeUp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFuzzForm form;
  try {
    // Either form of a description: JSON text, or the compact form built-in descriptions take (the
    // compact seeds start with its signature). A screen density other than the seeds' design one,
    // so that rescaling runs on every form read.
    tk::ReadFormBytes(form, tk::Bytes(data, size), "fuzz.json", Resources());
    tk::LayOutFor(form, 120);
  } catch (const tk::ReadError&) {
    // Refusing a broken description with its place is the expected outcome for most inputs.
  }
  return 0;
}
