// libFuzzer entry for the desktop settings' wire format (XSETTINGS), which any client of the display
// may write: any bytes must either parse as a whole list or be refused, without crashing, hanging,
// leaking or reading out of bounds; whatever theme a list names then maps to a table of system
// colours. Seeds live in corpus/xsettings/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backend/theme/desktop_theme.h"
#include "backend/xsettings/xsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto settings = backend::ParseXSettings({data, size});
  if (!settings) return 0;
  std::string theme = settings->String("Net/ThemeName").value_or("");
  tk::SystemColorTable colors = backend::SystemColorsFor(backend::ContrastOfTheme(theme));
  if (colors.Of(tk::clWindowText) == colors.Of(tk::clGradientActiveCaption)) __builtin_trap();  // text unreadable
  (void)settings->Integer("Xft/DPI");
  return 0;
}
