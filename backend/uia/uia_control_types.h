#pragma once
// What each node is to UI Automation, as Windows' own controls of the kind are: the notebook a Tab
// whose pages are TabItems, both selectable; a group of options a Group holding RadioButtons, each
// selected on its own (never toggled); a button a Button that is invoked; the picture an Image; a
// label Text; a panel a Pane. The window itself is its host's (the frame Windows draws).
#include "backend/uia/uia_declarations.h"
#include "toolkit/accessibility/accessible.h"

namespace backend::uia {

enum class Pattern { kInvoke, kSelection, kSelectionItem };

// 0 for the window, whose type its host window gives.
int ControlTypeOf(const tk::a11y::Node& node);
bool Supports(const tk::a11y::Node& node, Pattern pattern);
// The pattern's id, and the pattern an id names (false for one we never serve).
PATTERNID IdOf(Pattern pattern);
bool PatternOf(PATTERNID id, Pattern* pattern);

}  // namespace backend::uia
