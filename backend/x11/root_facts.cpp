/*
 * The constructor only queues two property requests on Xlib's own xcb connection; Await collects
 * both replies at its first call and keeps the result. Later calls return those same facts, even
 * if the properties have changed since.
 */
#include "backend/x11/root_facts.h"

#include <X11/Xlib-xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "backend/x11/x11_atoms.h"

namespace backend {

RootFacts::RootFacts(Display* display, const X11Atoms& atoms)
    : display_(display), connection_(XGetXCBConnection(display)) {
  xcb_window_t root = static_cast<xcb_window_t>(DefaultRootWindow(display));
  work_area_ = xcb_get_property(connection_, 0, root, static_cast<xcb_atom_t>(atoms[AtomName::kNetWorkArea]),
                                XCB_ATOM_CARDINAL, 0, 4);
  wm_check_ = xcb_get_property(connection_, 0, root, static_cast<xcb_atom_t>(atoms[AtomName::kWmCheck]),
                               XCB_ATOM_WINDOW, 0, 1);
}

RootFacts::~RootFacts() {
  // Replies nobody collected would stay queued in xcb, so it is told to drop them; after Await
  // both cookies are spent.
  if (awaited_) return;
  xcb_discard_reply(connection_, work_area_.sequence);
  xcb_discard_reply(connection_, wm_check_.sequence);
}

const RootFacts::Facts& RootFacts::Await() {
  if (awaited_) return facts_;
  awaited_ = true;
  int screen = DefaultScreen(display_);
  tk::Rect whole{0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  Facts& facts = facts_;
  xcb_get_property_reply_t* area = xcb_get_property_reply(connection_, work_area_, nullptr);
  // Four 32-bit items make 16 bytes; an absent, mistyped or shorter value is passed over.
  if (area && area->type == XCB_ATOM_CARDINAL && area->format == 32 && xcb_get_property_value_length(area) == 16) {
    uint32_t v[4];
    std::memcpy(v, xcb_get_property_value(area), sizeof v);
    facts.work_area =
        tk::Rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])}
            .Intersect(whole);
  }
  std::free(area);
  // Also the case when the published area lies wholly outside the screen.
  if (facts.work_area.Empty()) facts.work_area = whole;
  xcb_get_property_reply_t* check = xcb_get_property_reply(connection_, wm_check_, nullptr);
  // An absent property comes back with format 0 and so counts as no manager.
  facts.window_manager = check && check->format == 32 && xcb_get_property_value_length(check) == 4;
  std::free(check);
  return facts;
}

}  // namespace backend
