#pragma once
// Windows' own strings are UTF-16; ours are UTF-8. Beneath both the window code (backend/win32) and
// UI Automation's providers (backend/uia), so that each converts the same way.
#include <string>
#include <string_view>

namespace backend {

// Invalid UTF-8 becomes U+FFFD, as MultiByteToWideChar makes it; likewise the other way.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace backend
