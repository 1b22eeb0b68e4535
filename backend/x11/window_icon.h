#pragma once
// The window's icon as _NET_WM_ICON holds it: width, height, then each pixel as premultiplied ARGB in
// a long. From a PAM file (RGB_ALPHA, 8 bits: what the build makes of the program's icon, read with no
// decoder) or a PNG (decoded through cairo). Empty when the file is neither or is damaged.
#include <string_view>
#include <vector>

#include "toolkit/base/resources.h"

namespace backend {

std::vector<unsigned long> NetWmIcon(std::string_view name, tk::Bytes bytes);

}  // namespace backend
