#pragma once
// The UI Automation provider of one accessible node: the element (IRawElementProviderSimple), its
// place in the tree (IRawElementProviderFragment), for the window's node also the tree's root
// (IRawElementProviderFragmentRoot), and the patterns its control type has (uia_patterns.cpp).
//
// Free-threaded: the core calls it on any thread, and each call is answered on the window's thread
// (UiaTree::OnWindowThread). It holds its node's id, never the node: a node that has gone answers
// UIA_E_ELEMENTNOTAVAILABLE. Every pointer a client passes is checked before it is written through.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "backend/uia/uia_declarations.h"
#include "backend/uia/uia_tree.h"

namespace backend::uia {

class NodeProvider final : public IRawElementProviderSimple,
                           public IRawElementProviderFragment,
                           public IRawElementProviderFragmentRoot,
                           public IInvokeProvider,
                           public ISelectionProvider,
                           public ISelectionItemProvider {
 public:
  // With one reference, the caller's.
  static NodeProvider* Create(std::shared_ptr<UiaTree> tree, tk::a11y::Node& node);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IRawElementProviderSimple
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID id, IUnknown** out) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override;

  // IRawElementProviderFragment
  HRESULT STDMETHODCALLTYPE Navigate(NavigateDirection direction, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** out) override;
  HRESULT STDMETHODCALLTYPE get_BoundingRectangle(UiaRect* out) override;
  HRESULT STDMETHODCALLTYPE GetEmbeddedFragmentRoots(SAFEARRAY** out) override;
  HRESULT STDMETHODCALLTYPE SetFocus() override;
  HRESULT STDMETHODCALLTYPE get_FragmentRoot(IRawElementProviderFragmentRoot** out) override;

  // IRawElementProviderFragmentRoot (the window's node only)
  HRESULT STDMETHODCALLTYPE ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) override;
  HRESULT STDMETHODCALLTYPE GetFocus(IRawElementProviderFragment** out) override;

  // IInvokeProvider
  HRESULT STDMETHODCALLTYPE Invoke() override;

  // ISelectionProvider
  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** out) override;
  HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL* out) override;

  // ISelectionItemProvider
  HRESULT STDMETHODCALLTYPE Select() override;
  HRESULT STDMETHODCALLTYPE AddToSelection() override;
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
  HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple** out) override;

  std::uint64_t NodeId() const { return id_; }

 private:
  NodeProvider(std::shared_ptr<UiaTree> tree, std::uint64_t id, bool root);
  ~NodeProvider() = default;

  // Runs `work` on the window's thread with the node as it is now; UIA_E_ELEMENTNOTAVAILABLE when it
  // has gone, E_FAIL for anything it throws (nothing unwinds into the core).
  HRESULT OnNode(const std::function<HRESULT(tk::a11y::Node&)>& work);
  // A new provider for `node` of this tree, as the interface `Out`, or null for null.
  template <class Out>
  Out* ProviderFor(tk::a11y::Node* node) const;
  HRESULT Property(tk::a11y::Node& node, PROPERTYID id, VARIANT* out) const;
  bool IsSelected(const tk::a11y::Node& node) const;

  std::atomic<ULONG> references_{1};
  std::shared_ptr<UiaTree> tree_;
  std::uint64_t id_;
  bool root_;
};

}  // namespace backend::uia
