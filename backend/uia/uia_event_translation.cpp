#include "backend/uia/uia_event_translation.h"

#include <utility>

namespace backend::uia {
namespace {

using tk::a11y::Event;
using tk::a11y::Node;
using tk::a11y::Role;

Raise Of(Raise::Kind kind, Node* node) {
  Raise r;
  r.kind = kind;
  r.node = node;
  return r;
}
Raise Property(Node* node, int id, int value, std::string text = {}) {
  Raise r = Of(Raise::kPropertyChanged, node);
  r.id = id;
  r.value = value;
  r.text = std::move(text);
  return r;
}
Raise Automation(Node* node, int id) {
  Raise r = Of(Raise::kEvent, node);
  r.id = id;
  return r;
}
Raise Structure(Node* node, int change, std::uint64_t child) {
  Raise r = Of(Raise::kStructureChanged, node);
  r.id = change;
  r.child = child;
  return r;
}

// A state's change as the property that says it, if any: its id, and its value when on.
bool PropertyOf(tk::a11y::State state, int* id, bool* value_when_on) {
  switch (state) {
    case tk::a11y::kShowing: *id = kIsOffscreenProperty; *value_when_on = false; return true;
    case tk::a11y::kEnabled: *id = kIsEnabledProperty; *value_when_on = true; return true;
    case tk::a11y::kFocusable: *id = kIsKeyboardFocusableProperty; *value_when_on = true; return true;
    default: return false;
  }
}

// An option's check or a tab's selection: the one state a selection item is chosen by.
bool ChosenBy(const Node& node, tk::a11y::State state) {
  Role role = node.GetRole();
  return (role == Role::RadioButton && state == tk::a11y::kChecked) || (role == Role::PageTab && state == tk::a11y::kSelected);
}

std::vector<Raise> StateChanged(const Event& e) {
  if (ChosenBy(*e.node, e.state)) {
    std::vector<Raise> out{Property(e.node, kSelectionItemIsSelectedProperty, e.on)};
    if (e.on) out.push_back(Automation(e.node, kElementSelectedEvent));
    return out;
  }
  int id;
  bool when_on;
  if (!PropertyOf(e.state, &id, &when_on)) return {};
  return {Property(e.node, id, e.on == when_on)};
}

}  // namespace

std::vector<Raise> Translate(const Event& e) {
  switch (e.kind) {
    case Event::kNameChanged: return {Property(e.node, kNameProperty, 0, e.text)};
    case Event::kDescriptionChanged: return {Property(e.node, kHelpTextProperty, 0, e.text)};
    case Event::kStateChanged: return StateChanged(e);
    case Event::kChildRemoved: return {Structure(e.node, kChildRemoved, e.child)};
    case Event::kChildAdded: return {Structure(e.node, kChildAdded, e.child)};
    case Event::kBoundsChanged: return {Property(e.node, kBoundingRectangleProperty, 0)};
    case Event::kFocusMoved: return {Automation(e.node, kFocusChangedEvent)};
    case Event::kNoticeShown: {
      Raise r = Of(Raise::kNotification, e.node);
      r.text = e.text;
      return {r};
    }
    case Event::kWindowActivated: case Event::kWindowDeactivated:  // the window's own: Windows says it
    case Event::kSelectionChanged:  // said by the item chosen
    case Event::kFocusLeft:         // said by where it went
      return {};
  }
  return {};
}

std::vector<Raise> Said(const Raise& raise, Saying way, Node* notice, Node* focus) {
  if (raise.kind != Raise::kNotification) return {raise};
  switch (way) {
    case Saying::kNotification: return {raise};
    case Saying::kLiveRegion:
      // The name first, so that a client that caches it reads the new words at the event.
      if (!notice) return {};
      return {Property(notice, kNameProperty, 0, raise.text), Automation(notice, kLiveRegionChangedEvent)};
    case Saying::kFocusHelpText:
      if (!focus) return {};
      return {Property(focus, kHelpTextProperty, 0, raise.text)};
  }
  return {};
}

}  // namespace backend::uia
