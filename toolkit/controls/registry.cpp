/*
 * Enters the seven standard control classes in the class registry, so that ClassRegistry::Create
 * can make them from a window description. It has to run before the first such description is
 * read, since Create returns null for a name not yet entered.
 */
#include "toolkit/controls/registry.h"

#include "toolkit/controls/button.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/tab_sheet.h"
#include "toolkit/core/class_registry.h"

namespace tk {

void RegisterStandardControls() {
  ClassRegistry::Register<TLabel>("TLabel");
  ClassRegistry::Register<TButton>("TButton");
  ClassRegistry::Register<TPanel>("TPanel");
  ClassRegistry::Register<TImage>("TImage");
  ClassRegistry::Register<TPageControl>("TPageControl");
  ClassRegistry::Register<TTabSheet>("TTabSheet");
  ClassRegistry::Register<TRadioGroup>("TRadioGroup");
}

}  // namespace tk
