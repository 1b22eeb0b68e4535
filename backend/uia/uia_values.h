#pragma once
// The toolkit's plain values as COM hands them to clients: UTF-16 strings, VARIANTs, SAFEARRAYs.
#include <string>
#include <vector>

#include "backend/uia/uia_declarations.h"

namespace backend::uia {

// Each sets an empty VARIANT `out`.
void SetString(VARIANT* out, const std::string& utf8);
void SetInt(VARIANT* out, int value);
void SetBool(VARIANT* out, bool value);

// Null when memory runs out.
SAFEARRAY* IntArray(const std::vector<int>& values);
// Of IUnknown, each AddRef'd by the array.
SAFEARRAY* ProviderArray(const std::vector<IRawElementProviderSimple*>& providers);
// Four doubles: left, top, width, height (how a rectangle goes in a property's VARIANT).
SAFEARRAY* DoubleArray(const double (&values)[4]);

}  // namespace backend::uia
