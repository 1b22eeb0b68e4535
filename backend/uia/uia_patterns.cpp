// The patterns: Invoke (the button), Selection (the notebook), SelectionItem (a page, an option).
// Each checks again that its node has the pattern: a client may hold a pattern after the node changed.
#include "backend/uia/uia_control_types.h"
#include "backend/uia/uia_provider.h"
#include "backend/uia/uia_values.h"

namespace backend::uia {

using tk::a11y::Node;
using tk::a11y::Role;

HRESULT NodeProvider::Invoke() {
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kInvoke)) return kNotSupported;
    // Done in the window's turn, after the client has its answer: what a click does may take long.
    std::shared_ptr<UiaTree> tree = tree_;
    std::uint64_t id = id_;
    bool queued = tree_->Post([tree, id] {
      if (Node* still = tree->Find(id)) still->DoAction(0);
    });
    return queued ? S_OK : kElementNotAvailable;
  });
}

HRESULT NodeProvider::GetSelection(SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelection)) return kNotSupported;
    std::vector<IRawElementProviderSimple*> selected;
    if (Node* child = node.Child(node.SelectedChild())) selected.push_back(ProviderFor<IRawElementProviderSimple>(child));
    *out = ProviderArray(selected);
    for (IRawElementProviderSimple* p : selected) p->Release();  // the array holds them now
    return *out ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT NodeProvider::get_CanSelectMultiple(BOOL* out) {
  if (!out) return E_INVALIDARG;
  *out = FALSE;
  return OnNode([&](Node& node) { return Supports(node, Pattern::kSelection) ? S_OK : kNotSupported; });
}

HRESULT NodeProvider::get_IsSelectionRequired(BOOL* out) {
  if (!out) return E_INVALIDARG;
  *out = FALSE;
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelection)) return kNotSupported;
    *out = TRUE;  // a notebook always shows one page
    return S_OK;
  });
}

HRESULT NodeProvider::Select() {
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelectionItem)) return kNotSupported;
    // (A page whose tab is scrolled out of the row is chosen all the same, as Ctrl+Tab chooses it.)
    if (node.GetRole() == Role::RadioButton) return node.DoAction(0) ? S_OK : kInvalidOperation;  // the answer
    Node* notebook = node.Parent();
    if (!notebook || !notebook->HasSelection()) return kInvalidOperation;
    return notebook->SelectChild(node.IndexInParent()) ? S_OK : kInvalidOperation;
  });
}

HRESULT NodeProvider::AddToSelection() {
  // One chosen at a time: adding is choosing only where it is chosen already.
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelectionItem)) return kNotSupported;
    return IsSelected(node) ? S_OK : kInvalidOperation;
  });
}

HRESULT NodeProvider::RemoveFromSelection() {
  // One must stay chosen (a page shown; an answer given is not taken back).
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelectionItem)) return kNotSupported;
    return IsSelected(node) ? kInvalidOperation : S_OK;
  });
}

HRESULT NodeProvider::get_IsSelected(BOOL* out) {
  if (!out) return E_INVALIDARG;
  *out = FALSE;
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelectionItem)) return kNotSupported;
    *out = IsSelected(node) ? TRUE : FALSE;
    return S_OK;
  });
}

HRESULT NodeProvider::get_SelectionContainer(IRawElementProviderSimple** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return OnNode([&](Node& node) {
    if (!Supports(node, Pattern::kSelectionItem)) return kNotSupported;
    // A page's container is its notebook; an option's group has no Selection of its own, as Windows'
    // own radio buttons have none.
    Node* parent = node.Parent();
    if (parent && parent->HasSelection() && tree_->Holds(*parent)) *out = ProviderFor<IRawElementProviderSimple>(parent);
    return S_OK;
  });
}

}  // namespace backend::uia
