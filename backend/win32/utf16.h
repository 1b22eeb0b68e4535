#pragma once
// Windows' own strings are UTF-16; ours are UTF-8.
#include <string>
#include <string_view>

namespace backend {

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace backend
