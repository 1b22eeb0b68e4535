// The protocol's interfaces, served from the nodes: each object path under the accessible prefix
// names a node a client has been told of. sd-bus checks every call's signature before it reaches a
// handler and answers unknown paths, interfaces and methods itself; the handlers reach the bridge
// through the registration's userdata (atspi_serve.h).
//
// [SECTION] Accessible  [SECTION] Component  [SECTION] Action  [SECTION] Application
// [SECTION] Selection  [SECTION] Text  [SECTION] Collection  [SECTION] Cache  [SECTION] registration
#include "backend/atspi/atspi_interfaces.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "backend/atspi/atspi_protocol.h"
#include "backend/atspi/atspi_serve.h"
#include "backend/atspi/atspi_text.h"

namespace atspi {
namespace {

using tk::Rect;

// sd_bus_error_set fills the call's error and returns a negative errno, so a handler can hand this
// result straight back as its own failure.
int NoSuchChild(Call& c) { return sd_bus_error_set(c.error, SD_BUS_ERROR_INVALID_ARGS, "No child with that index"); }

// sd-bus copies the characters into the message, so a caller may pass a temporary such as the
// result of Name().
int AppendString(sd_bus_message* reply, const std::string& s) { return sd_bus_message_append(reply, "s", s.c_str()); }
int AppendBool(sd_bus_message* reply, bool b) { return sd_bus_message_append(reply, "b", b ? 1 : 0); }
int AppendInt(sd_bus_message* reply, int i) { return sd_bus_message_append(reply, "i", i); }

// ---- [SECTION] Accessible

int GetName(Call& c, sd_bus_message* reply) { return AppendString(reply, c.node.Name()); }
int GetDescription(Call& c, sd_bus_message* reply) { return AppendString(reply, c.bridge.DescriptionOf(c.node)); }
int GetEmptyString(Call&, sd_bus_message* reply) { return AppendString(reply, ""); }

// The application has no parent among our nodes, yet a client walking upwards must arrive
// somewhere: the desktop is given in that case.
int GetParent(Call& c, sd_bus_message* reply) {
  Node* parent = c.node.Parent();
  return parent ? c.bridge.AppendReference(reply, parent) : c.bridge.AppendDesktop(reply);
}

int GetChildCount(Call& c, sd_bus_message* reply) { return AppendInt(reply, c.node.ChildCount()); }
// The object path doubles as the id, so a client that keeps one can tell which path it belongs to.
int GetAccessibleId(Call& c, sd_bus_message* reply) { return AppendString(reply, c.bridge.PathOf(c.node)); }

// The client's index is passed on as it came; a null from Child is what makes it an error, where a
// null reference would look like a valid answer.
int GetChildAtIndex(Call& c, sd_bus_message* reply, int index) {
  Node* child = c.node.Child(index);
  return child ? c.bridge.AppendReference(reply, child) : NoSuchChild(c);
}

// The count is taken once, before the loop. The first failed append ends the loop and is returned;
// a node without children gives an empty array, not an error.
int GetChildren(Call& c, sd_bus_message* reply) {
  int r = sd_bus_message_open_container(reply, 'a', "(so)");
  for (int i = 0, n = c.node.ChildCount(); r >= 0 && i < n; ++i) r = c.bridge.AppendReference(reply, c.node.Child(i));
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

int GetIndexInParent(Call& c, sd_bus_message* reply) {
  // The application's place is among the desktop's children, which the registry knows, not us.
  return AppendInt(reply, c.node.Parent() ? c.node.IndexInParent() : -1);
}

// Two levels of containers are built here: an array of (type, array of references). Once r is
// negative each later step is skipped, so the first error is the one returned and nothing is
// appended after it.
int GetRelationSet(Call& c, sd_bus_message* reply) {
  int r = sd_bus_message_open_container(reply, 'a', "(ua(so))");
  for (const tk::a11y::Relation& relation : c.node.Relations()) {
    if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "ua(so)");
    if (r >= 0) r = sd_bus_message_append(reply, "u", RelationNumber(relation.type));
    if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(so)");
    // A set's members go last first, as GTK lists them: readers that count a member's place from
    // the relation (Orca 43) count from its end.
    std::vector<Node*> targets = relation.targets;
    // Reversed in the copy, so the node's own relation keeps its order: members A, B, C go out as
    // C, B, A. Other relation types are sent as they stand.
    if (relation.type == tk::a11y::RelationType::MemberOf) std::reverse(targets.begin(), targets.end());
    for (Node* target : targets)
      if (r >= 0) r = c.bridge.AppendReference(reply, target);
    if (r >= 0) r = sd_bus_message_close_container(reply);
    if (r >= 0) r = sd_bus_message_close_container(reply);
  }
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

// Number and name come from the same RoleOf entry, so what this answers and what GetRoleName
// answers cannot disagree.
int GetRole(Call& c, sd_bus_message* reply) { return sd_bus_message_append(reply, "u", RoleOf(c.node.GetRole()).number); }
int GetRoleName(Call& c, sd_bus_message* reply) { return AppendString(reply, RoleOf(c.node.GetRole()).name); }

// The 64 state bits travel as two 32-bit words, the low one first: state 5 is bit 5 of the first
// word, state 33 is bit 1 of the second. The 2 in the call is the array's length, which sd-bus
// wants before the elements.
int GetState(Call& c, sd_bus_message* reply) {
  uint64_t bits = StateBits(c.node.GetStates());
  return sd_bus_message_append(reply, "au", 2, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
}

// Shared with the Text section, which passes an empty set. The array is opened and closed even
// then, as the reply's signature needs an a{ss} whether or not there is anything in it.
int AppendAttributes(sd_bus_message* reply, const tk::a11y::Attributes& attributes) {
  int r = sd_bus_message_open_container(reply, 'a', "{ss}");
  for (const auto& [name, value] : attributes)
    if (r >= 0) r = sd_bus_message_append(reply, "{ss}", name.c_str(), value.c_str());
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

int GetAttributes(Call& c, sd_bus_message* reply) { return AppendAttributes(reply, c.node.GetAttributes()); }

// Every node belongs to the one application, which is the root of the host's tree; the node asked
// makes no difference.
int GetApplication(Call& c, sd_bus_message* reply) {
  return c.bridge.AppendReference(reply, &c.bridge.host().Root());
}

// Declared ahead because of a circle: the table below points to this handler, the handler walks
// kInterfaces, and kInterfaces points to the table.
int GetInterfaces(Call& c, sd_bus_message* reply);  // [SECTION] registration: from the table of interfaces

// The signature beside each name must be exactly what its handler appends; changing one means
// changing the other. GetRoleName also answers for the localized name, so that one is not
// translated.
const sd_bus_vtable kAccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", Property<GetName>, 0, 0),
    SD_BUS_PROPERTY("Description", "s", Property<GetDescription>, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", Property<GetParent>, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", Property<GetChildCount>, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", Property<GetEmptyString>, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", Property<GetAccessibleId>, 0, 0),
    ATSPI_METHOD("GetChildAtIndex", "(so)", GetChildAtIndex),
    ATSPI_METHOD("GetChildren", "a(so)", GetChildren),
    ATSPI_METHOD("GetIndexInParent", "i", GetIndexInParent),
    ATSPI_METHOD("GetRelationSet", "a(ua(so))", GetRelationSet),
    ATSPI_METHOD("GetRole", "u", GetRole),
    ATSPI_METHOD("GetRoleName", "s", GetRoleName),
    ATSPI_METHOD("GetLocalizedRoleName", "s", GetRoleName),
    ATSPI_METHOD("GetState", "au", GetState),
    ATSPI_METHOD("GetAttributes", "a{ss}", GetAttributes),
    ATSPI_METHOD("GetApplication", "(so)", GetApplication),
    ATSPI_METHOD("GetInterfaces", "as", GetInterfaces),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Component

// A point given in `coord_type` as window (client area) coordinates; false for a point no window
// coordinate can hold (a client may send any int).
bool ToWindow(Call& c, int& x, int& y, uint32_t coord_type) {
  // Wide integers, because the client's x and y may be any int: negating an origin or adding an
  // offset could overflow in int, and the range test further down would come too late.
  long long dx = 0, dy = 0;
  // From the screen the window's client origin is taken away: with the origin at (100, 50), the
  // screen point (130, 70) becomes (30, 20).
  if (coord_type == kScreen) {
    tk::Point origin = c.bridge.host().ClientOriginOnScreen(c.node);
    dx = -static_cast<long long>(origin.x);
    dy = -static_cast<long long>(origin.y);
  } else if (coord_type == kParent) {
    // A parent's bounds are themselves in window coordinates, so one addition is enough however
    // deep the node lies: with the parent at (40, 10), the point (5, 5) becomes (45, 15). Without
    // a parent a default Rect stands in.
    Node* parent = c.node.Parent();
    Rect p = parent ? parent->Bounds() : Rect{};
    dx = p.x;
    dy = p.y;
  } else if (coord_type != kWindow) {
    // An unknown coordinate type is refused with x and y unchanged, so callers answer as they do
    // for a point that lies outside.
    return false;
  }
  long long wx = x + dx, wy = y + dy;
  // Tested while still wide; only a value that fits is narrowed. x and y are written together
  // after the test, so a refused point is never left half converted.
  if (wx < INT_MIN || wx > INT_MAX || wy < INT_MIN || wy > INT_MAX) return false;
  x = static_cast<int>(wx);
  y = static_cast<int>(wy);
  return true;
}

// `r`, in window coordinates, in `coord_type`.
Rect InCoordinates(Call& c, Rect r, uint32_t coord_type) {
  // The reverse of ToWindow: the origin is added here, where it was subtracted there. With the
  // origin at (100, 50), a box at (30, 20) in the window is at (130, 70) on the screen.
  if (coord_type == kScreen) {
    tk::Point origin = c.bridge.host().ClientOriginOnScreen(c.node);
    return r.Offset(origin.x, origin.y);
  }
  // Relative to the parent its corner is taken away: a box at (45, 15) in a parent at (40, 10)
  // comes out at (5, 5). A type that is neither screen nor parent falls through to the window
  // coordinates below.
  if (coord_type == kParent) {
    Node* parent = c.node.Parent();
    Rect p = parent ? parent->Bounds() : Rect{};
    return r.Offset(-p.x, -p.y);
  }
  return r;
}

// The deepest node under `node` that shows at the point: at each level the topmost child there.
Node* NodeAtPoint(Node& node, tk::Point p) {
  // The same point serves at each level, as bounds are in window coordinates throughout. Where no
  // child is hit, Child has to give null for the index ChildAt returned: that ends the descent,
  // and the node itself is the answer, so the result is never null.
  Node* child = node.Child(node.ChildAt(p));
  return child ? NodeAtPoint(*child, p) : &node;
}

// Only where it shows: a reader that asks the children in turn finds what lies on top (a tile over the
// picture), whatever their order.
int Contains(Call& c, sd_bus_message* reply, int x, int y, uint32_t type) {
  // ToWindow must run first: it rewrites x and y in place, and both this test and the one against
  // the parent's children read them as window coordinates.
  bool inside = ToWindow(c, x, y, type) && c.node.Bounds().Contains({x, y});
  // When siblings overlap, the parent's ChildAt decides which is on top, and the others answer
  // false although the point lies in their box. Without a parent the box alone decides.
  if (Node* parent = c.node.Parent(); inside && parent) inside = parent->ChildAt({x, y}) == c.node.IndexInParent();
  return AppendBool(reply, inside);
}

// A client gets a node below this one or a null reference. Both a point outside the box and a
// point that hits no child give null.
int GetAccessibleAtPoint(Call& c, sd_bus_message* reply, int x, int y, uint32_t type) {
  Node* found = nullptr;
  if (ToWindow(c, x, y, type) && c.node.Bounds().Contains({x, y})) {
    found = NodeAtPoint(c.node, {x, y});
    // NodeAtPoint falls back to the node it started from, which is not a descendant; it is turned
    // into no result here.
    if (found == &c.node) found = nullptr;
  }
  return c.bridge.AppendReference(reply, found);
}

// The four numbers go as one struct, "(iiii)", unlike the text extents further down, which are
// four separate integers. The two forms are not interchangeable for a client.
int GetExtents(Call& c, sd_bus_message* reply, uint32_t type) {
  Rect e = InCoordinates(c, c.node.Bounds(), type);
  return sd_bus_message_append(reply, "(iiii)", e.x, e.y, e.w, e.h);
}

int GetPosition(Call& c, sd_bus_message* reply, uint32_t type) {
  Rect e = InCoordinates(c, c.node.Bounds(), type);
  return sd_bus_message_append(reply, "ii", e.x, e.y);
}

// No coordinate type is needed: the conversions move a box but leave its size alone.
int GetSize(Call& c, sd_bus_message* reply) {
  Rect e = c.node.Bounds();
  return sd_bus_message_append(reply, "ii", e.w, e.h);
}

int GetLayer(Call& c, sd_bus_message* reply) {
  // The protocol's layers: 3 for widgets, 7 for windows.
  return sd_bus_message_append(reply, "u", c.node.GetRole() == tk::a11y::Role::Frame ? 7u : 3u);
}

int GetMDIZOrder(Call&, sd_bus_message* reply) { return sd_bus_message_append(reply, "n", int16_t{0}); }
int GrabFocus(Call& c, sd_bus_message* reply) { return AppendBool(reply, c.node.GrabFocus()); }
int GetAlpha(Call&, sd_bus_message* reply) { return sd_bus_message_append(reply, "d", 1.0); }

// Nothing moves or resizes on a client's word, nor scrolls, nor is deselected (one page always shows).
template <class... Args>
int Refuse(Call&, sd_bus_message* reply, Args...) {
  // The argument types serve just to give each table entry a function of the right shape; the
  // values are ignored. The client gets a normal answer of false, not an error, and the node is
  // not touched.
  return AppendBool(reply, false);
}

// The types given to Refuse are the arguments of the call it stands in for, in their order, so
// SetExtents takes four ints and a coordinate type. They have to follow the protocol even though
// nobody reads the values.
const sd_bus_vtable kComponentTable[] = {
    SD_BUS_VTABLE_START(0),
    ATSPI_METHOD("Contains", "b", Contains),
    ATSPI_METHOD("GetAccessibleAtPoint", "(so)", GetAccessibleAtPoint),
    ATSPI_METHOD("GetExtents", "(iiii)", GetExtents),
    ATSPI_METHOD("GetPosition", "ii", GetPosition),
    ATSPI_METHOD("GetSize", "ii", GetSize),
    ATSPI_METHOD("GetLayer", "u", GetLayer),
    ATSPI_METHOD("GetMDIZOrder", "n", GetMDIZOrder),
    ATSPI_METHOD("GrabFocus", "b", GrabFocus),
    ATSPI_METHOD("GetAlpha", "d", GetAlpha),
    ATSPI_METHOD("SetExtents", "b", Refuse<int, int, int, int, uint32_t>),
    ATSPI_METHOD("SetPosition", "b", Refuse<int, int, uint32_t>),
    ATSPI_METHOD("SetSize", "b", Refuse<int, int>),
    ATSPI_METHOD("ScrollTo", "b", Refuse<uint32_t>),
    ATSPI_METHOD("ScrollToPoint", "b", Refuse<uint32_t, int, int>),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Action

int GetNActions(Call& c, sd_bus_message* reply) { return AppendInt(reply, c.node.ActionCount()); }
// Empty for an index out of range.
int GetActionName(Call& c, sd_bus_message* reply, int index) { return AppendString(reply, c.node.ActionName(index)); }
// Answers for both the description and the key binding of an action, whatever the index.
int GetActionEmpty(Call&, sd_bus_message* reply, int) { return AppendString(reply, ""); }

// Each action goes out as three strings. The two empty ones agree with what GetActionEmpty answers
// when a client asks for them one by one.
int GetActions(Call& c, sd_bus_message* reply) {
  int r = sd_bus_message_open_container(reply, 'a', "(sss)");
  for (int i = 0, n = c.node.ActionCount(); r >= 0 && i < n; ++i)
    r = sd_bus_message_append(reply, "(sss)", c.node.ActionName(i).c_str(), "", "");
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

// The index is checked before the node is asked to act: with two actions, -1 and 2 both give false
// and nothing runs. This handler does not use c.node again once DoAction has been called, and
// should stay that way given what an action may do.
int DoAction(Call& c, sd_bus_message* reply, int index) {
  // Runs the control's own code (a handler may hide the node's control, or close the window); the
  // events it causes go out with the next flush, after this answer.
  return AppendBool(reply, index >= 0 && index < c.node.ActionCount() && c.node.DoAction(index));
}

// Served for nodes with at least one action, by HasActions, so NActions is not expected to be 0
// here. The name and the localized name share one handler.
const sd_bus_vtable kActionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", Property<GetNActions>, 0, 0),
    ATSPI_METHOD("GetDescription", "s", GetActionEmpty),
    ATSPI_METHOD("GetName", "s", GetActionName),
    ATSPI_METHOD("GetLocalizedName", "s", GetActionName),
    ATSPI_METHOD("GetKeyBinding", "s", GetActionEmpty),
    ATSPI_METHOD("GetActions", "a(sss)", GetActions),
    ATSPI_METHOD("DoAction", "b", DoAction),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Application

int GetToolkitName(Call&, sd_bus_message* reply) { return AppendString(reply, "tk"); }
int GetVersion(Call&, sd_bus_message* reply) { return AppendString(reply, "1.0"); }
int GetAtspiVersion(Call&, sd_bus_message* reply) { return AppendString(reply, "2.1"); }
// Gives back the number SetId stored last, so the registry reads what it wrote.
int GetId(Call& c, sd_bus_message* reply) { return AppendInt(reply, c.bridge.ApplicationId()); }
// The registry numbers the applications it knows.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* bridge, sd_bus_error*) {
  // A property setter gets sd-bus's raw arguments, not a Call. The cast to AtspiBridge holds
  // because Find hands sd-bus the bridge, not the node, as the object found.
  int id = 0;
  int r = sd_bus_message_read(value, "i", &id);
  if (r >= 0) static_cast<AtspiBridge*>(bridge)->SetApplicationId(id);
  return r;
}
int GetLocale(Call&, sd_bus_message* reply, uint32_t) { return AppendString(reply, ""); }
// No private bus of our own: clients stay on the accessibility bus.
int GetApplicationBusAddress(Call&, sd_bus_message* reply) { return AppendString(reply, ""); }

// The first three properties are marked constant, so a client may read them once and keep them;
// they must not start to vary during a run. Id is the one that can be written, and its
// unprivileged flag lets the registry write it without sd-bus first checking the sender's
// credentials.
const sd_bus_vtable kApplicationTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", Property<GetToolkitName>, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", Property<GetVersion>, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", Property<GetAtspiVersion>, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", Property<GetId>, SetId, 0, SD_BUS_VTABLE_UNPRIVILEGED),
    ATSPI_METHOD("GetLocale", "s", GetLocale),
    ATSPI_METHOD("GetApplicationBusAddress", "s", GetApplicationBusAddress),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Selection

int GetNSelected(Call& c, sd_bus_message* reply) { return AppendInt(reply, c.node.SelectedChild() >= 0 ? 1 : 0); }

// The index counts the selected children, not all children, and at most one is selected. If the
// child at place 2 is selected, index 0 returns it and index 2 is an error. With nothing selected
// SelectedChild is negative, and Child has to give null for that.
int GetSelectedChild(Call& c, sd_bus_message* reply, int index) {
  Node* child = index == 0 ? c.node.Child(c.node.SelectedChild()) : nullptr;
  return child ? c.bridge.AppendReference(reply, child) : NoSuchChild(c);
}

// Here the index is a place among all the children, unlike the one GetSelectedChild takes.
int SelectChild(Call& c, sd_bus_message* reply, int index) { return AppendBool(reply, c.node.SelectChild(index)); }

// The test for a negative index matters when nothing is selected: SelectedChild is then negative
// too, and a client asking about -1 could otherwise be told yes.
int IsChildSelected(Call& c, sd_bus_message* reply, int index) {
  return AppendBool(reply, index >= 0 && c.node.SelectedChild() == index);
}

const sd_bus_vtable kSelectionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", Property<GetNSelected>, 0, 0),
    ATSPI_METHOD("GetSelectedChild", "(so)", GetSelectedChild),
    ATSPI_METHOD("SelectChild", "b", SelectChild),
    ATSPI_METHOD("DeselectSelectedChild", "b", Refuse<int>),
    ATSPI_METHOD("IsChildSelected", "b", IsChildSelected),
    ATSPI_METHOD("SelectAll", "b", Refuse<>),
    ATSPI_METHOD("ClearSelection", "b", Refuse<>),
    ATSPI_METHOD("DeselectChild", "b", Refuse<int>),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Text: a label's words, read-only, with no caret of their own

int AppendRange(sd_bus_message* reply, const TextView& text, TextView::Range r) {
  // The string and its two offsets come from the same range, so a client can go on from the
  // returned end without measuring the text itself.
  return sd_bus_message_append(reply, "sii", text.Slice(r.start, r.end).c_str(), r.start, r.end);
}

// The text is the node's name, and a new TextView is made from it for each call. No offsets are
// kept between calls: if the name changes, a client's old offsets apply to the new words.
int GetCharacterCount(Call& c, sd_bus_message* reply) { return AppendInt(reply, TextView(c.node.Name()).Length()); }
int GetCaretOffset(Call&, sd_bus_message* reply) { return AppendInt(reply, 0); }

int GetText(Call& c, sd_bus_message* reply, int start, int end) {
  return AppendString(reply, TextView(c.node.Name()).Slice(start, end));
}

int GetCharacterAtOffset(Call& c, sd_bus_message* reply, int offset) {
  return AppendInt(reply, static_cast<int>(TextView(c.node.Name()).CharAt(offset)));
}

// One body for the three calls "at", "before" and "after". The TextView method is a template
// argument, so each instance is a plain function that the table can point to.
template <TextView::Range (TextView::*Find)(int, Boundary) const>
int TextAround(Call& c, sd_bus_message* reply, int offset, uint32_t boundary) {
  TextView text(c.node.Name());
  // The number comes from the client, so it is compared with the last known boundary before the
  // cast to the enum; a larger one gets a default range instead of an error.
  TextView::Range r = boundary <= kLineEnd ? (text.*Find)(offset, static_cast<Boundary>(boundary)) : TextView::Range{};
  return AppendRange(reply, text, r);
}

int GetStringAtOffset(Call& c, sd_bus_message* reply, int offset, uint32_t granularity) {
  // Held in a variable because it is used twice: to find the range and then, in AppendRange, to
  // cut the string from the same text.
  TextView text(c.node.Name());
  TextView::Range r =
      granularity <= kGranularParagraph ? text.StringAt(offset, static_cast<Granularity>(granularity)) : TextView::Range{};
  return AppendRange(reply, text, r);
}

// Where the characters lie: the label's box, shared out evenly (the glyphs' own places are the
// toolkit's to know; a reader only needs to point near them).
Rect CharacterBox(Call& c, int start, int end) {
  // With a box at x 10, 100 wide, and 8 characters, the range 2 to 5 runs from 10 + 200 / 8 = 35
  // to 10 + 500 / 8 = 72 (rounded down), so it is 37 wide.
  Rect b = c.node.Bounds();
  int n = TextView(c.node.Name()).Length();
  // An empty name is caught first, as n divides below. A range that is empty, reversed or past the
  // end gives an empty box.
  if (n <= 0 || start < 0 || end > n || start >= end) return {};
  // Both edges are computed from the label's left side, not by adding up character widths, so
  // rounding does not pile up and one character ends exactly where the next begins. The product is
  // taken in long long because width times offset may not fit an int.
  int x0 = b.x + static_cast<int>(static_cast<long long>(b.w) * start / n);
  int x1 = b.x + static_cast<int>(static_cast<long long>(b.w) * end / n);
  return {x0, b.y, x1 - x0, b.h};
}

int GetCharacterExtents(Call& c, sd_bus_message* reply, int offset, uint32_t type) {
  // offset + 1 would overflow for the largest int, so that value is answered before CharacterBox
  // is asked. Other offsets outside the text are left to its own check.
  Rect r = offset < INT_MAX ? InCoordinates(c, CharacterBox(c, offset, offset + 1), type) : Rect{};
  return sd_bus_message_append(reply, "iiii", r.x, r.y, r.w, r.h);
}

int GetRangeExtents(Call& c, sd_bus_message* reply, int start, int end, uint32_t type) {
  Rect r = InCoordinates(c, CharacterBox(c, start, end), type);
  return sd_bus_message_append(reply, "iiii", r.x, r.y, r.w, r.h);
}

int GetOffsetAtPoint(Call& c, sd_bus_message* reply, int x, int y, uint32_t type) {
  Rect b = c.node.Bounds();
  int n = TextView(c.node.Name()).Length();
  // ToWindow comes first, as it converts x and y for everything after it. The division below
  // relies on Contains having refused a box without width. A label without text answers -1 like a
  // point outside.
  if (!ToWindow(c, x, y, type) || !b.Contains({x, y}) || n == 0) return AppendInt(reply, -1);
  // The inverse of CharacterBox: in a box at x 10, 100 wide, with 8 characters, the point x = 35
  // gives 25 * 8 / 100 = 2.
  return AppendInt(reply, static_cast<int>(static_cast<long long>(x - b.x) * n / b.w));
}

int GetNSelections(Call&, sd_bus_message* reply) { return AppendInt(reply, 0); }
// There is no selection to describe, so any selection number gets the empty range 0 to 0, in
// keeping with the count of 0 above.
int GetSelection(Call&, sd_bus_message* reply, int) { return sd_bus_message_append(reply, "ii", 0, 0); }

// No runs of differing attributes: the whole text is one run with none.
int GetAttributeRun(Call& c, sd_bus_message* reply, int, Flag) {
  // The reply is the empty attribute set followed by the run's bounds, 0 and the text's length.
  // The offset and the flag do not matter, since each position lies in the same run.
  int r = AppendAttributes(reply, {});
  return r < 0 ? r : sd_bus_message_append(reply, "ii", 0, TextView(c.node.Name()).Length());
}
// The older form of the same question, without the flag; a default one is passed on, which
// GetAttributeRun does not read.
int GetTextAttributes(Call& c, sd_bus_message* reply, int offset) { return GetAttributeRun(c, reply, offset, {}); }
int GetDefaultAttributes(Call&, sd_bus_message* reply) { return AppendAttributes(reply, {}); }
int GetTextAttributeValue(Call&, sd_bus_message* reply, int, const char*) { return AppendString(reply, ""); }

// Served for labels, by IsText. The calls that would move the caret or change a selection are
// refused, which agrees with the fixed caret at 0 and the count of no selections.
const sd_bus_vtable kTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", Property<GetCharacterCount>, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", Property<GetCaretOffset>, 0, 0),
    ATSPI_METHOD("GetText", "s", GetText),
    ATSPI_METHOD("GetCharacterAtOffset", "i", GetCharacterAtOffset),
    ATSPI_METHOD("GetTextAtOffset", "sii", TextAround<&TextView::At>),
    ATSPI_METHOD("GetTextBeforeOffset", "sii", TextAround<&TextView::Before>),
    ATSPI_METHOD("GetTextAfterOffset", "sii", TextAround<&TextView::After>),
    ATSPI_METHOD("GetStringAtOffset", "sii", GetStringAtOffset),
    ATSPI_METHOD("SetCaretOffset", "b", Refuse<int>),
    ATSPI_METHOD("GetCharacterExtents", "iiii", GetCharacterExtents),
    ATSPI_METHOD("GetRangeExtents", "iiii", GetRangeExtents),
    ATSPI_METHOD("GetOffsetAtPoint", "i", GetOffsetAtPoint),
    ATSPI_METHOD("GetNSelections", "i", GetNSelections),
    ATSPI_METHOD("GetSelection", "ii", GetSelection),
    ATSPI_METHOD("AddSelection", "b", Refuse<int, int>),
    ATSPI_METHOD("RemoveSelection", "b", Refuse<int>),
    ATSPI_METHOD("SetSelection", "b", Refuse<int, int, int>),
    ATSPI_METHOD("GetAttributes", "a{ss}ii", GetTextAttributes),
    ATSPI_METHOD("GetAttributeRun", "a{ss}ii", GetAttributeRun),
    ATSPI_METHOD("GetDefaultAttributes", "a{ss}", GetDefaultAttributes),
    ATSPI_METHOD("GetDefaultAttributeSet", "a{ss}", GetDefaultAttributes),
    ATSPI_METHOD("GetAttributeValue", "s", GetTextAttributeValue),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Collection: the nodes under a container that match a rule (atspi_collection.h)

Members InterfacesOf(const Node& node);  // [SECTION] registration: from the table of interfaces
int InterfaceIndex(std::string_view name);

// An empty list becomes an empty array: a search without matches is a valid answer, not an error.
int AppendReferences(Call& c, sd_bus_message* reply, const std::vector<Node*>& nodes) {
  int r = sd_bus_message_open_container(reply, 'a', "(so)");
  for (Node* node : nodes)
    if (r >= 0) r = c.bridge.AppendReference(reply, node);
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

int NoSuchNode(Call& c) { return sd_bus_error_set(c.error, SD_BUS_ERROR_INVALID_ARGS, "No such object"); }

// InterfacesOf is passed along as a function, so the search can ask which interfaces a node has
// without knowing the table in this file. The flag arrives as a number, and anything but 0 means
// true.
int GetMatches(Call& c, sd_bus_message* reply, const MatchRule& rule, uint32_t sort, int count, Flag traverse) {
  return AppendReferences(c, reply, MatchesUnder(c.node, {rule, sort, count, traverse.value != 0, InterfacesOf}));
}

int GetMatchesFrom(Call& c, sd_bus_message* reply, ObjectPath current, const MatchRule& rule, uint32_t sort,
                   uint32_t tree, int count, Flag traverse) {
  // Two nodes take part: c.node is the container being searched, and the path names the node the
  // search starts from. The path is the client's and may name nothing we know, so it is looked up
  // and refused before a search is set up.
  Node* from = c.bridge.NodeAt(current.value);
  if (!from) return NoSuchNode(c);
  Search search{rule, sort, count, traverse.value != 0, InterfacesOf};
  return AppendReferences(c, reply, MatchesFrom(c.node, *from, tree, search));
}

int GetMatchesTo(Call& c, sd_bus_message* reply, ObjectPath current, const MatchRule& rule, uint32_t sort,
                 uint32_t tree, Flag limit_scope, int count, Flag traverse) {
  // As in GetMatchesFrom, but the path names where the search ends, and the client may also limit
  // its scope. The extra flag stands before the count because the parameters follow the order of
  // the call's arguments.
  Node* to = c.bridge.NodeAt(current.value);
  if (!to) return NoSuchNode(c);
  Search search{rule, sort, count, traverse.value != 0, InterfacesOf};
  return AppendReferences(c, reply, MatchesTo(c.node, *to, tree, limit_scope.value != 0, search));
}

// No control here keeps a focus of its own among its descendants.
int GetActiveDescendant(Call& c, sd_bus_message* reply) { return c.bridge.AppendReference(reply, nullptr); }

// Served for the kinds of node IsContainer lists. The rule argument of the searches is taken apart
// by serve::Read, near the end.
const sd_bus_vtable kCollectionTable[] = {
    SD_BUS_VTABLE_START(0),
    ATSPI_METHOD("GetMatches", "a(so)", GetMatches),
    ATSPI_METHOD("GetMatchesFrom", "a(so)", GetMatchesFrom),
    ATSPI_METHOD("GetMatchesTo", "a(so)", GetMatchesTo),
    ATSPI_METHOD("GetActiveDescendant", "(so)", GetActiveDescendant),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Cache

// Clients ask for it first; an empty one sends them to the Accessible interface for each node.
int GetItems(sd_bus_message* m, void*, sd_bus_error*) {
  // The 0 is the number of elements in the array. The full element signature is still needed, so
  // that the empty reply has the type clients expect.
  return sd_bus_reply_method_return(m, "a((so)(so)(so)iiassusau)", 0);
}

// Declared with sd-bus's own macro, as GetItems concerns no node and so needs no Call.
const sd_bus_vtable kCacheTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// ---- [SECTION] registration

bool Always(const Node&) { return true; }
bool IsApplication(const Node& n) { return n.GetRole() == tk::a11y::Role::Application; }
// The application is the one node left out: it stands for the whole program and has no box of its
// own to report.
bool IsComponent(const Node& n) { return !IsApplication(n); }
// Asked anew for each call, so a node gains or loses the interface as its actions come and go.
bool HasActions(const Node& n) { return n.ActionCount() > 0; }
bool HasSelection(const Node& n) { return n.HasSelection(); }
bool IsText(const Node& n) { return n.GetRole() == tk::a11y::Role::Label; }
// The kinds of node that hold others (a tile, a panel without children, is still one).
bool IsContainer(const Node& n) {
  using tk::a11y::Role;
  // Decided by role and not by ChildCount, so a node does not lose the interface when its last
  // child goes.
  switch (n.GetRole()) {
    case Role::Application: case Role::Frame: case Role::PageTabList: case Role::PageTab: case Role::Panel:
    case Role::Filler: case Role::Notification:
      return true;
    default:
      return false;
  }
}

// Each interface, what it serves, and which nodes have it.
struct Interface {
  const char* name;
  // sd-bus keeps the pointer and does not copy the table, so the tables must live as long as any
  // connection; being constants of the file, they do.
  const sd_bus_vtable* table;
  // Asked when a node's interfaces are listed or matched against a rule.
  bool (*has)(const Node&);
  // The same test in the form sd-bus calls, starting from a path. It is a plain function pointer
  // whose userdata is already taken by the bridge, which is why the test is built in as a template
  // argument.
  sd_bus_object_find_t find;
};

// sd-bus asks before each call whether the path has the interface; the handlers then get the bridge.
template <bool (*Has)(const Node&)>
int Find(sd_bus*, const char* path, const char*, void* bridge, void** found, sd_bus_error*) {
  Node* node = serve::Resolve(bridge, path);
  // Returning 0 tells sd-bus that the path does not have this interface, and it answers the client
  // itself. A path that names no node and a node without the interface are treated alike.
  if (!node || !Has(*node)) return 0;
  *found = bridge;
  return 1;
}

// A row's place is its interface's number, used both for the bits InterfacesOf sets and for what
// InterfaceIndex returns, so a rule and a node agree on it. In each row the test must be the same
// one given to Find; otherwise a node would list an interface it does not serve, or serve one it
// does not list.
const Interface kInterfaces[] = {
    {kAccessible, kAccessibleTable, Always, Find<Always>},
    {kApplication, kApplicationTable, IsApplication, Find<IsApplication>},
    {kComponent, kComponentTable, IsComponent, Find<IsComponent>},
    {kAction, kActionTable, HasActions, Find<HasActions>},
    {kSelection, kSelectionTable, HasSelection, Find<HasSelection>},
    {kText, kTextTable, IsText, Find<IsText>},
    {kCollection, kCollectionTable, IsContainer, Find<IsContainer>},
};

// Bit i stands for row i of kInterfaces, the numbering ReadInterfaces uses for the rule's side.
Members InterfacesOf(const Node& node) {
  Members has;
  for (size_t i = 0; i < std::size(kInterfaces); ++i)
    if (kInterfaces[i].has(node)) has.set(i);
  return has;
}

// An interface as a rule names it: in full, or by its last part ("action"), in any case; -1 for none.
int InterfaceIndex(std::string_view name) {
  for (size_t i = 0; i < std::size(kInterfaces); ++i) {
    // The last part begins after the last dot, so "a.b.Action" gives "Action". In a name without a
    // dot rfind returns npos, which plus 1 is 0, and the whole name is taken.
    std::string_view full = kInterfaces[i].name, last = full.substr(full.rfind('.') + 1);
    for (std::string_view known : {full, last})
      if (name.size() == known.size() && strncasecmp(name.data(), known.data(), known.size()) == 0)
        return static_cast<int>(i);
  }
  return -1;
}

// Uses the same tests as Find, so a client is told of the interfaces its calls will actually
// reach.
int GetInterfaces(Call& c, sd_bus_message* reply) {
  int r = sd_bus_message_open_container(reply, 'a', "s");
  for (const Interface& i : kInterfaces)
    if (r >= 0 && i.has(c.node)) r = sd_bus_message_append(reply, "s", i.name);
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

// A rule's sets of states or roles: 32 to a word, as many words as the client sends.
int ReadMembers(sd_bus_message* m, Criterion& c) {
  // data points into the message itself and size counts bytes, not words; an empty array just adds
  // no members.
  const void* data = nullptr;
  size_t size = 0;
  int r = sd_bus_message_read_array(m, 'i', &data, &size);
  for (size_t i = 0; r >= 0 && i + sizeof(uint32_t) <= size; i += sizeof(uint32_t)) {
    uint32_t word = 0;
    // Copied out rather than read through a cast pointer, so nothing depends on the type or
    // alignment of the message's bytes.
    std::memcpy(&word, static_cast<const char*>(data) + i, sizeof word);
    // Each turn takes the lowest set bit and then clears it with word & (word - 1). In the second
    // word (i = 4) the value 5 adds 32 and 34. The loop stops at 0, for which __builtin_ctz has no
    // defined result.
    for (; word; word &= word - 1) c.Add(i / sizeof word * 32 + static_cast<unsigned>(__builtin_ctz(word)));
  }
  // The way to match follows its set on the wire, so it can be read only after the array has been.
  return r < 0 ? r : sd_bus_message_read_basic(m, 'i', &c.match);
}

int ReadAttributes(sd_bus_message* m, AttributeCriterion& a) {
  int r = sd_bus_message_enter_container(m, 'a', "{ss}");
  // Entering an entry gives 0 at the end of the array, which ends the loop without an error; a
  // negative result ends it too and passes through the steps below untouched.
  while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "ss")) > 0) {
    const char *name = nullptr, *value = nullptr;
    r = sd_bus_message_read(m, "ss", &name, &value);
    if (r >= 0) a.Add(name, value);
    if (r >= 0) r = sd_bus_message_exit_container(m);
  }
  if (r >= 0) r = sd_bus_message_exit_container(m);
  // Comes after the last Add, and also when reading failed; the error in r still goes back to the
  // caller.
  a.Seal();
  return r < 0 ? r : sd_bus_message_read_basic(m, 'i', &a.match);
}

int ReadInterfaces(sd_bus_message* m, Criterion& c) {
  int r = sd_bus_message_enter_container(m, 'a', "s");
  const char* name = nullptr;
  while (r >= 0 && (r = sd_bus_message_read_basic(m, 's', &name)) > 0) {
    int index = InterfaceIndex(name);
    // A name we do not know is not dropped: it is added as kMembers, so that a rule asking for an
    // unknown interface is not taken for one that asks for none.
    c.Add(index >= 0 ? static_cast<uint64_t>(index) : kMembers);
  }
  if (r >= 0) r = sd_bus_message_exit_container(m);
  return r < 0 ? r : sd_bus_message_read_basic(m, 'i', &c.match);
}

}  // namespace

// (aiia{ss}iaiiasib): states and how to match them, attributes, roles, interfaces, each so; invert.
int serve::Read(sd_bus_message* m, MatchRule& rule) {
  // The fields are read strictly in the order of the signature, as each read moves the message on.
  // After a failure the rest are skipped and the rule is only partly filled, so a caller must look
  // at the result before using it.
  int r = sd_bus_message_enter_container(m, 'r', "aiia{ss}iaiiasib");
  if (r >= 0) r = ReadMembers(m, rule.states);
  if (r >= 0) r = ReadAttributes(m, rule.attributes);
  if (r >= 0) r = ReadMembers(m, rule.roles);
  if (r >= 0) r = ReadInterfaces(m, rule.interfaces);
  Flag invert;
  if (r >= 0) r = serve::Read(m, invert);
  rule.invert = invert.value != 0;
  return r < 0 ? r : sd_bus_message_exit_container(m);
}

// Has to be given the bus before any client can call: Serve does it ahead of sd_bus_start. The
// bridge goes in as a bare pointer, so it must outlive the connection.
int RegisterInterfaces(sd_bus* bus, AtspiBridge& bridge) {
  int r = 0;
  // A fallback table covers each path under the prefix, so nodes can come and go without being
  // registered one by one; Find decides at each call. The first failure stops the rest and is
  // returned.
  for (const Interface& i : kInterfaces)
    if (r >= 0) r = sd_bus_add_fallback_vtable(bus, nullptr, kObjectPrefix, i.name, i.table, i.find, &bridge);
  // The cache is a single object at a fixed path, so it is registered directly and needs no find
  // function.
  if (r >= 0) r = sd_bus_add_object_vtable(bus, nullptr, kCachePath, kCache, kCacheTable, &bridge);
  return r;
}

// Reads the very tables that are registered, so what the visitor sees cannot drift from what is
// served.
void ForEachMember(const std::function<void(const Member&)>& visit) {
  auto read = [&](const char* interface, const sd_bus_vtable* v) {
    // An sd-bus table has no length, only an end marker. Entries that are neither methods nor
    // properties, such as the start marker, are passed over; the type must be checked first, as it
    // says which part of the union x is valid.
    for (; v->type != _SD_BUS_VTABLE_END; ++v) {
      if (v->type == _SD_BUS_VTABLE_METHOD)
        visit({interface, v->x.method.member, v->x.method.signature, false});
      else if (v->type == _SD_BUS_VTABLE_PROPERTY || v->type == _SD_BUS_VTABLE_WRITABLE_PROPERTY)
        visit({interface, v->x.property.member, v->x.property.signature, true});
    }
  };
  for (const Interface& i : kInterfaces) read(i.name, i.table);
  // The cache is not among kInterfaces, since no node has it, so its table is read separately.
  read(kCache, kCacheTable);
}

}  // namespace atspi
