/*
 * Fills the current toolkit context in one pass: the control classes, then the JPEG decoder, then
 * the font service. It has to run before a form is loaded, because the description's class names
 * are looked up among those registered here.
 */
#include "toolkit/app/builtins.h"

#include <utility>

#include "toolkit/controls/button.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/tab_sheet.h"
#include "toolkit/core/class_registry.h"
#include "toolkit/graphics/jpeg_image.h"

namespace tk {

void RegisterBuiltins(std::unique_ptr<FontProvider> fonts, JpegDecoder decode_jpeg) {
  ClassRegistry::Register<TLabel>();
  ClassRegistry::Register<TButton>();
  ClassRegistry::Register<TPanel>();
  ClassRegistry::Register<TImage>();
  ClassRegistry::Register<TPageControl>();
  ClassRegistry::Register<TTabSheet>();
  ClassRegistry::Register<TRadioGroup>();
  RegisterJpegFormat(decode_jpeg);
  // The provider has a single owner, so it is moved; `fonts` is null after this line.
  Fonts::SetProvider(std::move(fonts));
}

}  // namespace tk
