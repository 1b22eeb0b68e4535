#pragma once
// The accessibility protocol's names and numbers, as its interface definitions (at-spi2-core's xml/
// and atspi-constants.h) give them, and how our roles and states map onto them.
#include <cstdint>
#include <string_view>

#include "toolkit/accessibility/accessible.h"

namespace atspi {

inline constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
inline constexpr char kObjectPrefix[] = "/org/a11y/atspi/accessible";
inline constexpr char kNullPath[] = "/org/a11y/atspi/null";
// The bridge's own notice and its words (atspi_notice.h), beside the nodes' numbered paths.
inline constexpr char kNoticePath[] = "/org/a11y/atspi/accessible/notice";
inline constexpr char kNoticeTextPath[] = "/org/a11y/atspi/accessible/notice/words";
inline constexpr char kCachePath[] = "/org/a11y/atspi/cache";

inline constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
inline constexpr char kComponent[] = "org.a11y.atspi.Component";
inline constexpr char kAction[] = "org.a11y.atspi.Action";
inline constexpr char kApplication[] = "org.a11y.atspi.Application";
inline constexpr char kSelection[] = "org.a11y.atspi.Selection";
inline constexpr char kText[] = "org.a11y.atspi.Text";
inline constexpr char kCollection[] = "org.a11y.atspi.Collection";
inline constexpr char kCache[] = "org.a11y.atspi.Cache";
inline constexpr char kEventObject[] = "org.a11y.atspi.Event.Object";
inline constexpr char kEventFocus[] = "org.a11y.atspi.Event.Focus";
inline constexpr char kEventWindow[] = "org.a11y.atspi.Event.Window";

inline constexpr char kRegistry[] = "org.a11y.atspi.Registry";
inline constexpr char kSocket[] = "org.a11y.atspi.Socket";

// Coordinate types of the Component interface.
enum CoordType : std::uint32_t { kScreen = 0, kWindow = 1, kParent = 2 };

struct RoleInfo {
  std::uint32_t number;
  const char* name;
};

inline RoleInfo RoleOf(tk::a11y::Role role) {
  using tk::a11y::Role;
  switch (role) {
    case Role::Application: return {75, "application"};
    case Role::Frame: return {23, "frame"};
    case Role::Label: return {29, "label"};
    case Role::PageTabList: return {38, "page tab list"};
    case Role::PageTab: return {37, "page tab"};
    case Role::Panel: return {39, "panel"};
    case Role::RadioButton: return {44, "radio button"};
    case Role::PushButton: return {43, "push button"};
    case Role::Image: return {27, "image"};
    case Role::Filler: return {20, "filler"};
    case Role::Notification: return {101, "notification"};
  }
  return {67, "unknown"};
}

// The protocol's relation numbers.
inline std::uint32_t RelationNumber(tk::a11y::RelationType type) {
  switch (type) {
    case tk::a11y::RelationType::LabelFor: return 1;
    case tk::a11y::RelationType::LabelledBy: return 2;
    case tk::a11y::RelationType::MemberOf: return 5;
  }
  return 0;
}

// Each of our states, the protocol's state numbers it stands for, and their names in events.
struct StateInfo {
  tk::a11y::State state;
  std::uint32_t number;
  const char* name;
};
inline constexpr StateInfo kStates[] = {
    {tk::a11y::kEnabled, 8, "enabled"},      {tk::a11y::kEnabled, 24, "sensitive"},
    {tk::a11y::kVisible, 30, "visible"},     {tk::a11y::kShowing, 25, "showing"},
    {tk::a11y::kFocusable, 11, "focusable"}, {tk::a11y::kFocused, 12, "focused"},
    {tk::a11y::kSelectable, 22, "selectable"}, {tk::a11y::kSelected, 23, "selected"},
    {tk::a11y::kCheckable, 41, "checkable"}, {tk::a11y::kChecked, 4, "checked"},
    {tk::a11y::kPressed, 20, "pressed"},     {tk::a11y::kActive, 1, "active"},
    {tk::a11y::kResizable, 21, "resizable"},
};

// The protocol's state set: 64 bits sent as two 32-bit words.
inline std::uint64_t StateBits(tk::a11y::States states) {
  std::uint64_t bits = 0;
  for (const StateInfo& s : kStates)
    if (states & s.state) bits |= std::uint64_t{1} << s.number;
  return bits;
}

}  // namespace atspi
