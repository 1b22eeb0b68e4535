#pragma once
// The files of this folder as compiled into the program (see cmake/EmbedResources.cmake).
#include "toolkit/base/resources.h"

namespace quiz {
const tk::ResourceList& BuiltInResources();
}
