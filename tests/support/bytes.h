#pragma once
// A string's bytes, as the toolkit's readers take them.
#include <string>

#include "toolkit/base/resources.h"

namespace testing_support {

inline tk::Bytes BytesOf(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace testing_support
