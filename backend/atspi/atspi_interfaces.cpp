// The protocol's interfaces, served from the nodes: each object path under the accessible prefix
// names a node a client has been told of. sd-bus checks every call's signature before it reaches a
// handler and answers unknown paths, interfaces and methods itself.
//
// [SECTION] lookup  [SECTION] Accessible  [SECTION] Component  [SECTION] Action
// [SECTION] Application  [SECTION] Selection  [SECTION] Cache  [SECTION] registration
#include <climits>
#include <cmath>
#include <cstring>

#include "backend/atspi/atspi_bridge.h"
#include "backend/atspi/atspi_protocol.h"

namespace atspi {
namespace {

using tk::Rect;

// One bridge per process: the handlers reach it here, the node they serve comes as their userdata.
AtspiBridge* g_bridge = nullptr;

Node& NodeOf(void* userdata) { return *static_cast<Node*>(userdata); }

int NoSuchChild(sd_bus_error* error) {
  return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "No child with that index");
}

// ---- [SECTION] lookup

int FindAny(sd_bus*, const char* path, const char*, void*, void** found, sd_bus_error*) {
  Node* node = g_bridge->NodeAt(path);
  if (!node) return 0;
  *found = node;
  return 1;
}

int FindComponent(sd_bus* bus, const char* path, const char* i, void* u, void** found, sd_bus_error* e) {
  int r = FindAny(bus, path, i, u, found, e);
  return r > 0 && NodeOf(*found).GetRole() != tk::a11y::Role::Application ? 1 : 0;
}

int FindAction(sd_bus* bus, const char* path, const char* i, void* u, void** found, sd_bus_error* e) {
  int r = FindAny(bus, path, i, u, found, e);
  return r > 0 && NodeOf(*found).ActionCount() > 0 ? 1 : 0;
}

int FindApplication(sd_bus*, const char* path, const char*, void*, void** found, sd_bus_error*) {
  if (std::strcmp(path, kRootPath) != 0) return 0;
  *found = &g_bridge->host().Root();
  return 1;
}

int FindSelection(sd_bus* bus, const char* path, const char* i, void* u, void** found, sd_bus_error* e) {
  int r = FindAny(bus, path, i, u, found, e);
  return r > 0 && NodeOf(*found).HasSelection() ? 1 : 0;
}

// ---- [SECTION] Accessible

int GetName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* u, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", NodeOf(u).Name().c_str());
}

int GetEmptyString(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "");
}

int GetParent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* u, sd_bus_error*) {
  Node* parent = NodeOf(u).Parent();
  return parent ? g_bridge->AppendReference(reply, parent) : g_bridge->AppendDesktop(reply);
}

int GetChildCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* u, sd_bus_error*) {
  return sd_bus_message_append(reply, "i", NodeOf(u).ChildCount());
}

int GetAccessibleId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* u, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", g_bridge->PathOf(NodeOf(u)).c_str());
}

// Starts a method's reply, lets `fill` append to it, sends it.
template <class F>
int Reply(sd_bus_message* call, F&& fill) {
  sd_bus_message* reply = nullptr;
  int r = sd_bus_message_new_method_return(call, &reply);
  if (r >= 0) r = fill(reply);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int GetChildAtIndex(sd_bus_message* m, void* u, sd_bus_error* error) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  if (r < 0) return r;
  Node* child = NodeOf(u).Child(index);
  if (!child) return NoSuchChild(error);
  return Reply(m, [&](sd_bus_message* reply) { return g_bridge->AppendReference(reply, child); });
}

int GetChildren(sd_bus_message* m, void* u, sd_bus_error*) {
  Node& node = NodeOf(u);
  return Reply(m, [&](sd_bus_message* reply) {
    int r = sd_bus_message_open_container(reply, 'a', "(so)");
    for (int i = 0, n = node.ChildCount(); r >= 0 && i < n; ++i) r = g_bridge->AppendReference(reply, node.Child(i));
    return r < 0 ? r : sd_bus_message_close_container(reply);
  });
}

int GetIndexInParent(sd_bus_message* m, void* u, sd_bus_error*) {
  Node& node = NodeOf(u);
  // The application's place is among the desktop's children, which the registry knows, not us.
  return sd_bus_reply_method_return(m, "i", node.Parent() ? node.IndexInParent() : -1);
}

int GetRelationSet(sd_bus_message* m, void*, sd_bus_error*) {
  return Reply(m, [](sd_bus_message* reply) { return sd_bus_message_append(reply, "a(ua(so))", 0); });
}

int GetRole(sd_bus_message* m, void* u, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "u", RoleOf(NodeOf(u).GetRole()).number);
}

int GetRoleName(sd_bus_message* m, void* u, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "s", RoleOf(NodeOf(u).GetRole()).name);
}

int GetState(sd_bus_message* m, void* u, sd_bus_error*) {
  uint64_t bits = StateBits(NodeOf(u).GetStates());
  return Reply(m, [&](sd_bus_message* reply) {
    return sd_bus_message_append(reply, "au", 2, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32));
  });
}

int GetAttributes(sd_bus_message* m, void*, sd_bus_error*) {
  return Reply(m, [](sd_bus_message* reply) { return sd_bus_message_append(reply, "a{ss}", 0); });
}

int GetApplication(sd_bus_message* m, void*, sd_bus_error*) {
  return Reply(m, [](sd_bus_message* reply) { return g_bridge->AppendReference(reply, &g_bridge->host().Root()); });
}

int GetInterfaces(sd_bus_message* m, void* u, sd_bus_error*) {
  Node& node = NodeOf(u);
  return Reply(m, [&](sd_bus_message* reply) {
    int r = sd_bus_message_open_container(reply, 'a', "s");
    auto add = [&](const char* name) {
      if (r >= 0) r = sd_bus_message_append(reply, "s", name);
    };
    add(kAccessible);
    if (node.GetRole() == tk::a11y::Role::Application)
      add(kApplication);
    else
      add(kComponent);
    if (node.ActionCount() > 0) add(kAction);
    if (node.HasSelection()) add(kSelection);
    return r < 0 ? r : sd_bus_message_close_container(reply);
  });
}

const sd_bus_vtable kAccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetAccessibleId, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetState", "", "au", GetState, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Component

// A point given in `coord_type` as window (client area) coordinates; false for a point no window
// coordinate can hold (a client may send any int).
bool ToWindow(Node& node, int& x, int& y, uint32_t coord_type) {
  long long dx = 0, dy = 0;
  if (coord_type == kScreen) {
    tk::Point origin = g_bridge->host().ClientOriginOnScreen(node);
    dx = -static_cast<long long>(origin.x);
    dy = -static_cast<long long>(origin.y);
  } else if (coord_type == kParent) {
    Node* parent = node.Parent();
    Rect p = parent ? parent->Bounds() : Rect{};
    dx = p.x;
    dy = p.y;
  } else if (coord_type != kWindow) {
    return false;
  }
  long long wx = x + dx, wy = y + dy;
  if (wx < INT_MIN || wx > INT_MAX || wy < INT_MIN || wy > INT_MAX) return false;
  x = static_cast<int>(wx);
  y = static_cast<int>(wy);
  return true;
}

Rect Extents(Node& node, uint32_t coord_type) {
  if (coord_type == kScreen) return g_bridge->ScreenBounds(node);
  Rect r = node.Bounds();
  if (coord_type == kParent) {
    Node* parent = node.Parent();
    Rect p = parent ? parent->Bounds() : Rect{};
    r = r.Offset(-p.x, -p.y);
  }
  return r;
}

bool Showing(Node& node) { return (node.GetStates() & tk::a11y::kShowing) != 0; }

// The deepest showing node under `node` that holds the point; later children lie above earlier ones.
Node* NodeAtPoint(Node& node, tk::Point p) {
  for (int i = node.ChildCount() - 1; i >= 0; --i) {
    Node* child = node.Child(i);
    if (child && Showing(*child) && child->Bounds().Contains(p)) return NodeAtPoint(*child, p);
  }
  return &node;
}

int Contains(sd_bus_message* m, void* u, sd_bus_error*) {
  int x = 0, y = 0;
  uint32_t type = 0;
  int r = sd_bus_message_read(m, "iiu", &x, &y, &type);
  if (r < 0) return r;
  Node& node = NodeOf(u);
  return sd_bus_reply_method_return(m, "b", ToWindow(node, x, y, type) && node.Bounds().Contains({x, y}));
}

int GetAccessibleAtPoint(sd_bus_message* m, void* u, sd_bus_error*) {
  int x = 0, y = 0;
  uint32_t type = 0;
  int r = sd_bus_message_read(m, "iiu", &x, &y, &type);
  if (r < 0) return r;
  Node& node = NodeOf(u);
  Node* found = nullptr;
  if (ToWindow(node, x, y, type) && node.Bounds().Contains({x, y})) {
    found = NodeAtPoint(node, {x, y});
    if (found == &node) found = nullptr;
  }
  return Reply(m, [&](sd_bus_message* reply) { return g_bridge->AppendReference(reply, found); });
}

int GetExtents(sd_bus_message* m, void* u, sd_bus_error*) {
  uint32_t type = 0;
  int r = sd_bus_message_read(m, "u", &type);
  if (r < 0) return r;
  Rect e = Extents(NodeOf(u), type);
  return sd_bus_reply_method_return(m, "(iiii)", e.x, e.y, e.w, e.h);
}

int GetPosition(sd_bus_message* m, void* u, sd_bus_error*) {
  uint32_t type = 0;
  int r = sd_bus_message_read(m, "u", &type);
  if (r < 0) return r;
  Rect e = Extents(NodeOf(u), type);
  return sd_bus_reply_method_return(m, "ii", e.x, e.y);
}

int GetSize(sd_bus_message* m, void* u, sd_bus_error*) {
  Rect e = NodeOf(u).Bounds();
  return sd_bus_reply_method_return(m, "ii", e.w, e.h);
}

int GetLayer(sd_bus_message* m, void* u, sd_bus_error*) {
  // The protocol's layers: 3 for widgets, 7 for windows.
  return sd_bus_reply_method_return(m, "u", NodeOf(u).GetRole() == tk::a11y::Role::Frame ? 7u : 3u);
}

int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "n", int16_t{0}); }

int GrabFocus(sd_bus_message* m, void* u, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "b", NodeOf(u).GrabFocus());
}

int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "d", 1.0); }

// Nothing moves or resizes on a client's word, nor scrolls.
int RefuseB(sd_bus_message* m, void*, sd_bus_error*) { return sd_bus_reply_method_return(m, "b", 0); }

const sd_bus_vtable kComponentTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "iiu", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetSize", "ii", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ScrollTo", "u", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Action

int GetNActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* u, sd_bus_error*) {
  return sd_bus_message_append(reply, "i", NodeOf(u).ActionCount());
}

// The action's name for any of the string questions; empty for an index out of range.
int ActionString(sd_bus_message* m, void* u, sd_bus_error*) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  if (r < 0) return r;
  const char* member = sd_bus_message_get_member(m);
  bool name = member && (std::strcmp(member, "GetName") == 0 || std::strcmp(member, "GetLocalizedName") == 0);
  return sd_bus_reply_method_return(m, "s", name ? NodeOf(u).ActionName(index).c_str() : "");
}

int GetActions(sd_bus_message* m, void* u, sd_bus_error*) {
  Node& node = NodeOf(u);
  return Reply(m, [&](sd_bus_message* reply) {
    int r = sd_bus_message_open_container(reply, 'a', "(sss)");
    for (int i = 0, n = node.ActionCount(); r >= 0 && i < n; ++i) {
      std::string name = node.ActionName(i);
      r = sd_bus_message_append(reply, "(sss)", name.c_str(), "", "");
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
  });
}

int DoAction(sd_bus_message* m, void* u, sd_bus_error*) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  if (r < 0) return r;
  // Runs the control's own code (a handler may hide the node's control, or close the window); the
  // events it causes go out with the next flush, after this answer.
  bool done = index >= 0 && index < NodeOf(u).ActionCount() && NodeOf(u).DoAction(index);
  return sd_bus_reply_method_return(m, "b", done);
}

const sd_bus_vtable kActionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", ActionString, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetName", "i", "s", ActionString, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", ActionString, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", ActionString, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Application

int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "tk");
}
int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "1.0");
}
int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "s", "2.1");
}
int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
  return sd_bus_message_append(reply, "i", g_bridge->application_id);
}
// The registry numbers the applications it knows.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*, sd_bus_error*) {
  return sd_bus_message_read(value, "i", &g_bridge->application_id);
}

int GetLocale(sd_bus_message* m, void*, sd_bus_error*) {
  uint32_t type = 0;
  int r = sd_bus_message_read(m, "u", &type);
  return r < 0 ? r : sd_bus_reply_method_return(m, "s", "");
}

// No private bus of our own: clients stay on the accessibility bus.
int GetApplicationBusAddress(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "s", "");
}

const sd_bus_vtable kApplicationTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", GetApplicationBusAddress, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Selection

int GetNSelected(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* u, sd_bus_error*) {
  return sd_bus_message_append(reply, "i", NodeOf(u).SelectedChild() >= 0 ? 1 : 0);
}

int GetSelectedChild(sd_bus_message* m, void* u, sd_bus_error* error) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  if (r < 0) return r;
  Node& node = NodeOf(u);
  Node* child = index == 0 ? node.Child(node.SelectedChild()) : nullptr;
  if (!child) return NoSuchChild(error);
  return Reply(m, [&](sd_bus_message* reply) { return g_bridge->AppendReference(reply, child); });
}

int SelectChild(sd_bus_message* m, void* u, sd_bus_error*) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  if (r < 0) return r;
  return sd_bus_reply_method_return(m, "b", NodeOf(u).SelectChild(index));
}

int IsChildSelected(sd_bus_message* m, void* u, sd_bus_error*) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  if (r < 0) return r;
  return sd_bus_reply_method_return(m, "b", index >= 0 && NodeOf(u).SelectedChild() == index);
}

// One page is always shown: nothing can be deselected, and not all at once.
int RefuseI(sd_bus_message* m, void*, sd_bus_error*) {
  int index = 0;
  int r = sd_bus_message_read(m, "i", &index);
  return r < 0 ? r : sd_bus_reply_method_return(m, "b", 0);
}

const sd_bus_vtable kSelectionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NSelectedChildren", "i", GetNSelected, 0, 0),
    SD_BUS_METHOD("GetSelectedChild", "i", "(so)", GetSelectedChild, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectChild", "i", "b", SelectChild, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeselectSelectedChild", "i", "b", RefuseI, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsChildSelected", "i", "b", IsChildSelected, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SelectAll", "", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClearSelection", "", "b", RefuseB, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeselectChild", "i", "b", RefuseI, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// ---- [SECTION] Cache

// Clients ask for it first; an empty one sends them to the Accessible interface for each node.
int GetItems(sd_bus_message* m, void*, sd_bus_error*) {
  return Reply(m, [](sd_bus_message* reply) {
    return sd_bus_message_append(reply, "a((so)(so)(so)iiassusau)", 0);
  });
}

const sd_bus_vtable kCacheTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

}  // namespace

// ---- [SECTION] registration

int RegisterInterfaces(sd_bus* bus, AtspiBridge& bridge) {
  g_bridge = &bridge;
  int r = 0;
  struct Fallback {
    const char* interface;
    const sd_bus_vtable* table;
    sd_bus_object_find_t find;
  };
  const Fallback fallbacks[] = {{kAccessible, kAccessibleTable, FindAny},
                                {kComponent, kComponentTable, FindComponent},
                                {kAction, kActionTable, FindAction},
                                {kApplication, kApplicationTable, FindApplication},
                                {kSelection, kSelectionTable, FindSelection}};
  for (const Fallback& f : fallbacks)
    if (r >= 0) r = sd_bus_add_fallback_vtable(bus, nullptr, kObjectPrefix, f.interface, f.table, f.find, nullptr);
  if (r >= 0) r = sd_bus_add_object_vtable(bus, nullptr, kCachePath, kCache, kCacheTable, nullptr);
  return r;
}

}  // namespace atspi
