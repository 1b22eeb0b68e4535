/*
 * Setters write a value and its type tag into the caller's VARIANT; array builders copy their
 * elements into a new zero-based SAFEARRAY, which the caller then owns.
 */
#include "backend/uia/uia_values.h"

#include "backend/utf16/utf16.h"

namespace backend::uia {

void SetString(VARIANT* out, const std::string& utf8) {
  std::wstring text = Utf16(utf8);
  // The explicit length keeps a NUL inside the text from cutting it short; the BSTR then belongs
  // to the VARIANT, and VariantClear frees it.
  BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!b) return;  // left empty: the client hears nothing rather than garbage
  out->vt = VT_BSTR;
  out->bstrVal = b;
}

void SetInt(VARIANT* out, int value) {
  out->vt = VT_I4;
  out->lVal = value;
}

void SetBool(VARIANT* out, bool value) {
  out->vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool is mapped rather than assigned.
  out->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

SAFEARRAY* IntArray(const std::vector<int>& values) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
  if (!array) return nullptr;
  for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
    int v = values[i];
    SafeArrayPutElement(array, &i, &v);
  }
  return array;
}

SAFEARRAY* ProviderArray(const std::vector<IRawElementProviderSimple*>& providers) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(providers.size()));
  if (!array) return nullptr;
  // A VT_UNKNOWN element is passed as the interface pointer itself, not its address as for
  // numbers; the caller still releases its own references.
  for (LONG i = 0; i < static_cast<LONG>(providers.size()); ++i)
    SafeArrayPutElement(array, &i, static_cast<IUnknown*>(providers[i]));  // AddRefs it
  return array;
}

SAFEARRAY* DoubleArray(const double (&values)[4]) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 4);
  if (!array) return nullptr;
  for (LONG i = 0; i < 4; ++i) {
    double v = values[i];
    SafeArrayPutElement(array, &i, &v);
  }
  return array;
}

}  // namespace backend::uia
