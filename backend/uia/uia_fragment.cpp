// The element's place: its neighbours, its runtime id, where it lies on the screen, the focus; and for
// the window's node, what lies at a point of the screen.
#include <cmath>

#include "backend/uia/uia_provider.h"
#include "backend/uia/uia_values.h"

namespace backend::uia {
namespace {

using tk::a11y::Node;

// The deepest node under `node` that says it has the focus (a group's focused option, not the group).
Node* FocusedUnder(Node& node, int depth) {
  if (depth > 64) return nullptr;
  for (int i = 0, n = node.ChildCount(); i < n; ++i)
    if (Node* child = node.Child(i)) {
      if (Node* deeper = FocusedUnder(*child, depth + 1)) return deeper;
      if (child->GetStates() & tk::a11y::kFocused) return child;
    }
  return nullptr;
}

// The deepest node under `node` that shows at `p` (client coordinates): at each level what lies on
// top there; where no child lies there itself, what a child holds there (a page's tab is in the row,
// while what the page holds lies below it).
Node* ShownAt(Node& node, tk::Point p, int depth) {
  if (depth > 64) return nullptr;
  if (int i = node.ChildAt(p); i >= 0) {
    Node* child = node.Child(i);
    Node* deeper = child ? ShownAt(*child, p, depth + 1) : nullptr;
    return deeper ? deeper : child;
  }
  for (int i = node.ChildCount() - 1; i >= 0; --i)
    if (Node* child = node.Child(i); child && (child->GetStates() & tk::a11y::kShowing))
      if (Node* inside = ShownAt(*child, p, depth + 1)) return inside;
  return nullptr;
}

// A coordinate a client sent that can stand for a pixel of a screen.
bool SensibleCoordinate(double v) { return std::isfinite(v) && std::fabs(v) < 1e7; }

}  // namespace

HRESULT NodeProvider::Navigate(NavigateDirection direction, IRawElementProviderFragment** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (direction < NavigateDirection_Parent || direction > NavigateDirection_LastChild) return E_INVALIDARG;
  return OnNode([&](Node& node) {
    Node* found = nullptr;
    Node* parent = root_ ? nullptr : node.Parent();  // the window's neighbours are its host's to say
    switch (direction) {
      case NavigateDirection_Parent: found = parent; break;
      case NavigateDirection_NextSibling:
      case NavigateDirection_PreviousSibling:
        if (parent) found = parent->Child(node.IndexInParent() + (direction == NavigateDirection_NextSibling ? 1 : -1));
        break;
      case NavigateDirection_FirstChild: found = node.Child(0); break;
      case NavigateDirection_LastChild: found = node.Child(node.ChildCount() - 1); break;
    }
    // A sibling one below the first: IndexInParent is -1 for a node its parent no longer shows.
    if (found && (direction == NavigateDirection_NextSibling || direction == NavigateDirection_PreviousSibling) &&
        node.IndexInParent() < 0)
      found = nullptr;
    if (found && tree_->Holds(*found)) *out = ProviderFor<IRawElementProviderFragment>(found);
    return S_OK;
  });
}

HRESULT NodeProvider::GetRuntimeId(SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return OnNode([&](Node&) {
    if (root_) return S_OK;  // the window's id is its host's
    // Unique within the window, which makes it unique on the desktop; ids are never reused.
    *out = IntArray({kAppendRuntimeId, static_cast<int>(id_ & 0xffffffffu), static_cast<int>(id_ >> 32)});
    return *out ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT NodeProvider::get_BoundingRectangle(UiaRect* out) {
  if (!out) return E_INVALIDARG;
  *out = UiaRect{0, 0, 0, 0};
  return OnNode([&](Node& node) {
    tk::Rect r = node.Bounds();
    if (r.Empty() || !(node.GetStates() & tk::a11y::kShowing)) return S_OK;  // nowhere on the screen
    // The window's client area is in physical pixels at every density, and so is the screen.
    tk::Point origin = tree_->ClientOrigin();
    *out = UiaRect{double(origin.x + r.x), double(origin.y + r.y), double(r.w), double(r.h)};
    return S_OK;
  });
}

HRESULT NodeProvider::GetEmbeddedFragmentRoots(SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;  // no other window lies inside ours
  return S_OK;
}

HRESULT NodeProvider::SetFocus() {
  return OnNode([&](Node& node) { return node.GrabFocus() ? S_OK : kInvalidOperation; });
}

HRESULT NodeProvider::get_FragmentRoot(IRawElementProviderFragmentRoot** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  return OnNode([&](Node&) {
    *out = ProviderFor<IRawElementProviderFragmentRoot>(tree_->Root());
    return S_OK;
  });
}

HRESULT NodeProvider::ElementProviderFromPoint(double x, double y, IRawElementProviderFragment** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!root_) return E_NOINTERFACE;
  if (!SensibleCoordinate(x) || !SensibleCoordinate(y)) return E_INVALIDARG;
  return OnNode([&](Node& root) {
    tk::Point origin = tree_->ClientOrigin();
    tk::Point p{static_cast<int>(std::floor(x)) - origin.x, static_cast<int>(std::floor(y)) - origin.y};
    // A tile where a tile lies, the picture where it shows; null where only the window is.
    *out = ProviderFor<IRawElementProviderFragment>(ShownAt(root, p, 0));
    return S_OK;
  });
}

HRESULT NodeProvider::GetFocus(IRawElementProviderFragment** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!root_) return E_NOINTERFACE;
  return OnNode([&](Node& root) {
    *out = ProviderFor<IRawElementProviderFragment>(FocusedUnder(root, 0));
    return S_OK;
  });
}

}  // namespace backend::uia
