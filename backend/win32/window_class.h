#pragma once
// The window class every form's window is made of, registered once per process, with the program's
// icon.
#include <windows.h>

namespace backend {

// The class's name; registers it at the first call. Throws when Windows refuses.
const wchar_t* FormWindowClass(WNDPROC procedure);

// The program's icon at the given size: the first icon group among its resources, whatever it is
// named; null when it has none.
HICON ProgramIcon(int size);

}  // namespace backend
