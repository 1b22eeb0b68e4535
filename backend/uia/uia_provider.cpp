// The element: identity, the interfaces it answers to, its properties.
#include "backend/uia/uia_provider.h"

#include <exception>

#include "backend/uia/uia_control_types.h"
#include "backend/uia/uia_values.h"

namespace backend::uia {
namespace {

using tk::a11y::Node;

// An attribute's number ("posinset" → 2), or 0 when it has none.
int NumberAttribute(const Node& node, const char* name) {
  // A missing attribute, an empty value and one with any non-digit all give 0, so "12a" counts as
  // no number at all.
  for (const auto& [key, value] : node.GetAttributes())
    if (key == name) {
      int n = 0;
      for (char c : value) {
        // The size test comes before the next digit is added: n is at most 100000 here, so the
        // result is at most 1000009 and cannot overflow an int.
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
      }
      return n;
    }
  return 0;
}

}  // namespace

// Makes a new object at each call, so one node may have several providers at once. They hold the
// node's id instead of its address and agree through the tree.
NodeProvider* NodeProvider::Create(std::shared_ptr<UiaTree> tree, Node& node) {
  bool root = tree->Root() == &node;
  tree->Handed(node);
  return new NodeProvider(std::move(tree), node.Id(), root);
}

NodeProvider::NodeProvider(std::shared_ptr<UiaTree> tree, std::uint64_t id, bool root)
    : tree_(std::move(tree)), id_(id), root_(root) {}

// The cast to Out picks the base that the caller's interface pointer must point at. The caller
// owns the reference, as GetSelection shows by releasing its own once the array is filled.
template <class Out>
Out* NodeProvider::ProviderFor(Node* node) const {
  if (!node) return nullptr;
  return static_cast<Out*>(Create(tree_, *node));
}
// The template's body is visible in this file alone, while the fragment and pattern methods use it
// too. A further interface needs its own line here, or the program won't link.
template IRawElementProviderSimple* NodeProvider::ProviderFor(Node*) const;
template IRawElementProviderFragment* NodeProvider::ProviderFor(Node*) const;
template IRawElementProviderFragmentRoot* NodeProvider::ProviderFor(Node*) const;

// Carries work to the window's thread and looks the node up by id there, on every call, so a node
// that has gone gives kElementNotAvailable instead of a stale pointer. Exceptions end here as
// E_FAIL, since none may cross a COM call.
HRESULT NodeProvider::OnNode(const std::function<HRESULT(Node&)>& work) {
  return tree_->OnWindowThread([&]() -> HRESULT {
    Node* node = tree_->Find(id_);
    if (!node) return kElementNotAvailable;
    try {
      return work(*node);
    } catch (const std::exception&) {
      return E_FAIL;
    } catch (...) {
      return E_FAIL;
    }
  });
}

// [SECTION] IUnknown

HRESULT NodeProvider::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // IUnknown must give the same pointer at every query, because COM clients compare it to tell
  // objects apart. With several interface bases, that means always casting through the same one.
  if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple)
    *out = static_cast<IRawElementProviderSimple*>(this);
  else if (iid == IID_IRawElementProviderFragment)
    *out = static_cast<IRawElementProviderFragment*>(this);
  else if (iid == IID_IRawElementProviderFragmentRoot && root_)
    *out = static_cast<IRawElementProviderFragmentRoot*>(this);
  // The core asks the object GetPatternProvider gave for the pattern's interface; each of its methods
  // checks that the node has the pattern.
  else if (iid == kIIDInvokeProvider)
    *out = static_cast<IInvokeProvider*>(this);
  else if (iid == kIIDSelectionProvider)
    *out = static_cast<ISelectionProvider*>(this);
  else if (iid == kIIDSelectionItemProvider)
    *out = static_cast<ISelectionItemProvider*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG NodeProvider::AddRef() { return ++references_; }

ULONG NodeProvider::Release() {
  // The count is kept in a local because the object may be deleted before the return, when its
  // fields can no longer be read.
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// [SECTION] IRawElementProviderSimple

HRESULT NodeProvider::get_ProviderOptions(ProviderOptions* out) {
  if (!out) return E_INVALIDARG;
  // No UseComThreading: the core calls us on its own threads, and we carry each call to the window's.
  *out = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT NodeProvider::GetPatternProvider(PATTERNID id, IUnknown** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  Pattern pattern;
  if (!PatternOf(id, &pattern)) return S_OK;  // not a pattern we serve: none
  return OnNode([&](Node& node) {
    // Success with a null pointer is how a provider says that the element lacks the pattern.
    if (!Supports(node, pattern)) return S_OK;
    switch (pattern) {
      case Pattern::kInvoke: *out = static_cast<IInvokeProvider*>(this); break;
      case Pattern::kSelection: *out = static_cast<ISelectionProvider*>(this); break;
      case Pattern::kSelectionItem: *out = static_cast<ISelectionItemProvider*>(this); break;
    }
    AddRef();
    return S_OK;
  });
}

HRESULT NodeProvider::GetPropertyValue(PROPERTYID id, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  // Leaves the variant empty first, so it is valid to read and clear even when OnNode fails or the
  // property has no value.
  VariantInit(out);
  return OnNode([&](Node& node) { return Property(node, id, out); });
}

HRESULT NodeProvider::Property(Node& node, PROPERTYID id, VARIANT* out) const {
  tk::a11y::States states = node.GetStates();
  switch (id) {
    case UIA_ControlTypePropertyId:
      // ControlTypeOf gives 0 for the window, which leaves the variant empty.
      if (int type = ControlTypeOf(node)) SetInt(out, type);
      break;
    case UIA_NamePropertyId: SetString(out, node.Name()); break;
    case UIA_AutomationIdPropertyId:
      if (std::string identifier = node.Identifier(); !identifier.empty()) SetString(out, identifier);
      break;
    case UIA_HelpTextPropertyId:
      if (std::string description = node.Description(); !description.empty()) SetString(out, description);
      break;
    case UIA_IsEnabledPropertyId: SetBool(out, states & tk::a11y::kEnabled); break;
    case UIA_IsKeyboardFocusablePropertyId: SetBool(out, states & tk::a11y::kFocusable); break;
    case UIA_HasKeyboardFocusPropertyId: SetBool(out, states & tk::a11y::kFocused); break;
    case UIA_IsOffscreenPropertyId: SetBool(out, !(states & tk::a11y::kShowing)); break;
    case kSelectionItemIsSelectedProperty:
      if (Supports(node, Pattern::kSelectionItem)) SetBool(out, IsSelected(node));
      break;
    case kPositionInSetProperty:
      // A 0 from NumberAttribute, whether absent or malformed, leaves the property empty, so a
      // position of 0 is never reported.
      if (int n = NumberAttribute(node, "posinset")) SetInt(out, n);
      break;
    case kSizeOfSetProperty:
      if (int n = NumberAttribute(node, "setsize")) SetInt(out, n);
      break;
    case kLiveSettingProperty:
      if (node.GetRole() == tk::a11y::Role::Notification) SetInt(out, kLiveAssertive);
      break;
    default: break;  // empty: the core's default, or its host's
  }
  return S_OK;
}

HRESULT NodeProvider::get_HostRawElementProvider(IRawElementProviderSimple** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!root_) return S_OK;  // only the root stands for a window
  const UiaCore& core = tree_->Core();
  if (!core.host_provider_from_hwnd) return S_OK;
  // Asked of the window itself, from any thread: the window answers for itself.
  return core.host_provider_from_hwnd(tree_->Window(), out);
}

// Uses the same split as ChosenBy in the event translation: checked for a radio button, selected
// for the rest. The two must agree, or a client would read a value that contradicts the event it
// just got. Callers test Supports first.
bool NodeProvider::IsSelected(const Node& node) const {
  tk::a11y::States states = node.GetStates();
  return node.GetRole() == tk::a11y::Role::RadioButton ? (states & tk::a11y::kChecked) : (states & tk::a11y::kSelected);
}

}  // namespace backend::uia
