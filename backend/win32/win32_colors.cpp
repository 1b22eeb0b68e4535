#include "backend/win32/win32_colors.h"

#include <windows.h>

#include "toolkit/graphics/system_colors.h"

namespace backend {

tk::SystemColorTable ReadSystemColors() {
  tk::SystemColorTable table = tk::SystemColorTable::Standard();
  // COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30); a number this Windows does not know keeps its standard
  // value (GetSysColorBrush says which it knows).
  for (int index = COLOR_SCROLLBAR; index <= COLOR_MENUBAR; ++index) {
    if (!GetSysColorBrush(index)) continue;
    COLORREF c = GetSysColor(index);
    table.Set(tk::kSystemColorFlag | static_cast<tk::TColor>(index),
              {GetRValue(c), GetGValue(c), GetBValue(c)});
  }
  return table;
}

bool UseSystemColors() {
  tk::SystemColorTable table = ReadSystemColors();
  if (table == tk::SystemColors()) return false;
  tk::SetSystemColors(table);
  return true;
}

}  // namespace backend
