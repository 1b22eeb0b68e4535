/*
 * Translates the toolkit's accessibility roles into UI Automation's control types and patterns.
 * Answers are worked out from the node at each call, with nothing cached, so they follow a change
 * of its role, children or selection. IdOf and PatternOf convert between Pattern and UI
 * Automation's ids, one in each direction.
 */
#include "backend/uia/uia_control_types.h"

namespace backend::uia {
namespace {

using tk::a11y::Role;

// A panel holding options is their group; any other panel is a plain pane (a tile).
bool HoldsOptions(const tk::a11y::Node& node) {
  // Looks at direct children only and skips null ones; a single radio button makes the panel a
  // group.
  for (int i = 0, n = node.ChildCount(); i < n; ++i)
    if (tk::a11y::Node* child = node.Child(i); child && child->GetRole() == Role::RadioButton) return true;
  return false;
}

}  // namespace

int ControlTypeOf(const tk::a11y::Node& node) {
  switch (node.GetRole()) {
    case Role::Application: case Role::Frame: return 0;
    case Role::PageTabList: return kTabControl;
    case Role::PageTab: return kTabItemControl;
    case Role::Panel: return HoldsOptions(node) ? kGroupControl : kPaneControl;
    case Role::RadioButton: return kRadioButtonControl;
    case Role::PushButton: return kButtonControl;
    case Role::Image: return kImageControl;
    case Role::Label: case Role::Notification: return kTextControl;
    case Role::Filler: return kPaneControl;
  }
  return kPaneControl;
}

bool Supports(const tk::a11y::Node& node, Pattern pattern) {
  Role role = node.GetRole();
  switch (pattern) {
    case Pattern::kInvoke: return role == Role::PushButton;
    case Pattern::kSelection: return node.HasSelection();
    case Pattern::kSelectionItem: return role == Role::PageTab || role == Role::RadioButton;
  }
  return false;
}

PATTERNID IdOf(Pattern pattern) {
  switch (pattern) {
    case Pattern::kInvoke: return UIA_InvokePatternId;
    case Pattern::kSelection: return UIA_SelectionPatternId;
    case Pattern::kSelectionItem: return UIA_SelectionItemPatternId;
  }
  return 0;
}

bool PatternOf(PATTERNID id, Pattern* pattern) {
  // Searching through IdOf keeps the ids in one place, but a new Pattern must join this list too
  // or its id is never found. An unknown id leaves *pattern untouched.
  for (Pattern p : {Pattern::kInvoke, Pattern::kSelection, Pattern::kSelectionItem})
    if (IdOf(p) == id) {
      *pattern = p;
      return true;
    }
  return false;
}

}  // namespace backend::uia
