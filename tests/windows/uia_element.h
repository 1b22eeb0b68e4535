/*
 * Holds one COM reference to a provider and reads properties, patterns and neighbours through it,
 * so a tree walk releases what it visits by scope. Go wraps each neighbour in a new owner, empty
 * where there is none, which ends sibling loops. Test an element first: its other methods use the
 * pointer unchecked.
 */
#pragma once
// A client's view of one element in the process that serves it, through the interfaces a client
// would use, for the test programs run under Wine.
#include <string>
#include <utility>

#include "backend/uia/uia_provider.h"

namespace wine_test {

struct Element {
  IRawElementProviderSimple* simple = nullptr;
  explicit Element(IRawElementProviderSimple* s) : simple(s) {}
  // Takes over the caller's reference: the fragment is traded for its simple interface, then
  // released.
  explicit Element(IRawElementProviderFragment* f) {
    if (f) {
      f->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&simple));
      f->Release();
    }
  }
  Element() = default;
  Element(Element&& o) noexcept : simple(o.simple) { o.simple = nullptr; }
  // The old reference moves into o, whose destructor releases it.
  Element& operator=(Element&& o) noexcept {
    std::swap(simple, o.simple);
    return *this;
  }
  ~Element() {
    if (simple) simple->Release();
  }
  explicit operator bool() const { return simple != nullptr; }
  // The pointer is borrowed: use it only while this element lives, and don't release it.
  IRawElementProviderFragment* Fragment() const {
    IRawElementProviderFragment* f = nullptr;
    simple->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(&f));
    f->Release();  // this element holds it
    return f;
  }
  Element Go(NavigateDirection d) const {
    IRawElementProviderFragment* next = nullptr;
    Fragment()->Navigate(d, &next);
    return Element(next);
  }
  int Int(PROPERTYID id) const {
    VARIANT v;
    HRESULT hr = simple->GetPropertyValue(id, &v);
    // A boolean reads as 1 or 0, a failure or another type as -1.
    return SUCCEEDED(hr) && v.vt == VT_I4 ? v.lVal : SUCCEEDED(hr) && v.vt == VT_BOOL ? (v.boolVal ? 1 : 0) : -1;
  }
  std::wstring Text(PROPERTYID id) const {
    VARIANT v;
    if (FAILED(simple->GetPropertyValue(id, &v)) || v.vt != VT_BSTR) return L"<none>";
    std::wstring s(v.bstrVal, SysStringLen(v.bstrVal));
    VariantClear(&v);
    return s;
  }
  std::uint64_t Id() const { return static_cast<backend::uia::NodeProvider*>(simple)->NodeId(); }
  // The caller must release a non-null result.
  template <class Pattern>
  Pattern* Get(PATTERNID id) const {
    IUnknown* p = nullptr;
    simple->GetPatternProvider(id, &p);
    return static_cast<Pattern*>(p);
  }
};

inline std::string Narrow(const std::wstring& w) {
  std::string s;
  // With an explicit length, n counts no terminator.
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  s.resize(n);
  WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}


}  // namespace wine_test
