#pragma once
// UI Automation for one window. Nothing is loaded or built until a client asks for the window's
// provider (WM_GETOBJECT with UiaRootObjectId); from then on the window's procedure hands this server
// each message first (Handle), and the server answers the ones that are its own.
//
// Implemented: providers for every accessible node (uia_provider.h), their control types and patterns
// (uia_control_types.h), calls carried to the window's thread (uia_tree.h); the events of the one
// policy of what readers are told (toolkit/accessibility/telling.h), raised at each frame (Flush) as
// uia_event_translation.h says; the verdict as the system best says it (Said): a notification, else
// a live region (uia_notice.h), else the focused element's help text.
#include <memory>
#include <string>

#include "backend/uia/uia_event_translation.h"
#include "backend/uia/uia_notice.h"
#include "backend/uia/uia_tree.h"
#include "toolkit/accessibility/telling.h"

namespace backend::uia {

class UiaServer final : public tk::a11y::Observer {
 public:
  // `root` is the window's accessible node; it outlives the server. `load` gives the core's entry
  // points when a client first asks (a test gives a core of its own).
  UiaServer(HWND window, tk::a11y::Node& root, UiaCore (*load)() = LoadUiaCore)
      : window_(window), root_(root), load_(load) {}
  // Every provider a client still holds finds its node gone from then on.
  ~UiaServer() override;
  UiaServer(const UiaServer&) = delete;
  UiaServer& operator=(const UiaServer&) = delete;

  // True when `message` was ours, with `*result` its answer; false leaves it to the window.
  bool Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // A new reference to the window's provider, serving from now on; null where UI Automation is not
  // to be had.
  IRawElementProviderSimple* RootProvider();
  bool Serving() const { return tree_ != nullptr; }

  // What the toolkit says may have changed, where the focus went, what is going.
  void Changed() override { telling_.Changed(); }
  void FocusChanged(tk::a11y::Node* focused) override;
  void NodeDestroyed(tk::a11y::Node& node) override;
  // Before the loop waits: raises what changed since the last call, once a client has asked and while
  // one listens; nothing is kept to tell before that but the focus.
  void Flush();

 private:
  bool Start();
  tk::a11y::TreeNow Now();
  void RaiseOne(const backend::uia::Raise& raise);
  void RaiseProperty(IRawElementProviderSimple* provider, int id, int value, const std::string& text);
  void Notify(IRawElementProviderSimple* window, const std::string& words);
  Saying Way() const;

  HWND window_;
  tk::a11y::Node& root_;
  UiaCore (*load_)();
  std::shared_ptr<UiaTree> tree_;
  tk::a11y::Telling telling_;
  tk::a11y::Node* focus_ = nullptr;
  Notice notice_;  // the tree finds it while it shows, until the tree is detached
  bool failed_ = false;  // the core could not be loaded: not tried again
};

}  // namespace backend::uia
