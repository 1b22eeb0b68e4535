#pragma once
// The X11 desktop's side of accessibility. Once the first frame is shown it watches the root window
// for the address the accessibility bus publishes there (AT_SPI_BUS; PropertyNotify costs nothing
// while nothing changes), and loads the protocol bridge (backend/atspi's loader) when there is an
// address or a session bus to follow; the bridge then finds, follows and re-finds the bus by itself
// and adds its descriptors to the loop's wait. An address in AT_SPI_BUS_ADDRESS (a sandbox's) loads it
// too. With none of these, nothing is loaded, connected or asked
// until an address appears.
#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>

#include "backend/x11/descriptor_set.h"
#include "backend/x11/root_events.h"
#include "toolkit/accessibility/bridge.h"
#include "toolkit/app/frame_step.h"
#include "toolkit/core/form.h"

namespace backend {

class X11Accessibility : public tk::a11y::Host, public tk::FrameAccessibility {
 public:
  // `root` is what readers see of the program, the form's window beneath it; `root_events` the
  // display's, which the bus's address is watched through.
  X11Accessibility(Display* display, Window window, tk::TForm& form, tk::a11y::Node& root, RootEvents& root_events)
      : display_(display), window_(window), form_(form), root_(root), root_events_(root_events) {}
  ~X11Accessibility() override;
  X11Accessibility(const X11Accessibility&) = delete;
  X11Accessibility& operator=(const X11Accessibility&) = delete;

  // Called once the first frame is on the screen.
  void Start() override;
  // Before the loop blocks: the bridge tells what changed.
  void Flush() override;
  // The bridge's descriptors for the loop's wait, and its turn when one of them is ready.
  DescriptorSet::Range AddDescriptors(DescriptorSet& set);
  void Dispatch() override;
  // The bridge has read more than it has handled yet: the loop must not block.
  bool Pending() override { return bridge_ && bridge_->Pending(); }
  // Milliseconds the loop may block before the bridge must have its turn; -1: for ever.
  int Timeout() { return bridge_ ? bridge_->Timeout() : -1; }
  // Keys go to the readers that listen for keys first, through the bridge.
  bool TakeKey(const tk::KeyInput& key) override { return bridge_ && bridge_->TakeKey(key); }
  // Where a key taken and not consumed goes on to.
  void OnKeyUnclaimed(std::function<void(const tk::KeyInput&)> act) { key_unclaimed_ = std::move(act); }
  void KeyUnclaimed(const tk::KeyInput& key) override {
    if (key_unclaimed_) key_unclaimed_(key);
  }
  // A property of the root window changed.
  void RootPropertyChanged(const XPropertyEvent& event);
  // The window moved or was resized.
  void WindowMoved();

  tk::a11y::Node& Root() override { return root_; }
  tk::Point ClientOriginOnScreen(const tk::a11y::Node& node) override;

 private:
  std::string PublishedAddress();
  void Load(const std::string& address);

  Display* display_;
  Window window_;
  tk::TForm& form_;
  tk::a11y::Node& root_;
  RootEvents& root_events_;
  bool started_ = false;
  bool load_failed_ = false;
  Atom bus_property_ = None;
  tk::a11y::Bridge* bridge_ = nullptr;
  std::optional<tk::Point> origin_;
  std::function<void(const tk::KeyInput&)> key_unclaimed_;
};

}  // namespace backend
