#pragma once
// What UI Automation raises for each event of the one policy of what readers are told
// (toolkit/accessibility/telling.h), as plain values: the module raises them in this order, and a
// test reads them without Windows.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/uia/uia_ids.h"
#include "toolkit/accessibility/telling.h"

namespace backend::uia {

struct Raise {
  enum Kind {
    kEvent,            // id: an EventId
    kPropertyChanged,  // id: a PropertyId; value (a bool or an int) or text, the new one
    kStructureChanged, // id: a StructureChangeType; child: whose runtime id, under `node`
    kNotification,     // text: the words, said once, wherever the focus is (Said turns it into
                       // what the system has)
  };
  Kind kind = kEvent;
  tk::a11y::Node* node = nullptr;
  int id = 0;
  int value = 0;
  std::string text;
  std::uint64_t child = 0;
  bool operator==(const Raise&) const = default;
};

// What is raised for `event`; nothing for what Windows tells itself (a window's activation) or what
// another event already says (a container's selection: its item is told it was selected).
std::vector<Raise> Translate(const tk::a11y::Event& event);

// How a system's core says words wherever the focus is, the best it has: a notification (Windows 10
// 1709 and later); a live region (Windows 8 and later, Wine 8), the element `notice` whose name is the
// words, raised as changed; before both (Windows 7), a change of the focused element's help text,
// which readers there say of the focus.
enum class Saying { kNotification, kLiveRegion, kFocusHelpText };

// What is raised for `raise` on a system of `way`: the raise itself unless it is a notification;
// nothing of it where nothing can say it (help text with nothing of ours focused). `notice` is to
// show the words by the time they are raised.
std::vector<Raise> Said(const Raise& raise, Saying way, tk::a11y::Node* notice, tk::a11y::Node* focus);

}  // namespace backend::uia
