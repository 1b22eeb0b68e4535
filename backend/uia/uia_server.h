#pragma once
// UI Automation for one window. Nothing is loaded or built until a client asks for the window's
// provider (WM_GETOBJECT with UiaRootObjectId); from then on the window's procedure hands this server
// each message first (Handle), and the server answers the ones that are its own.
//
// Implemented: providers for every accessible node (uia_provider.h), their control types and patterns
// (uia_control_types.h), calls carried to the window's thread (uia_tree.h).
// Missing: events (focus, selection, names and states, structure, the notice).
#include <memory>

#include "backend/uia/uia_tree.h"

namespace backend::uia {

class UiaServer {
 public:
  // `root` is the window's accessible node; it outlives the server.
  UiaServer(HWND window, tk::a11y::Node& root) : window_(window), root_(root) {}
  // Every provider a client still holds finds its node gone from then on.
  ~UiaServer();
  UiaServer(const UiaServer&) = delete;
  UiaServer& operator=(const UiaServer&) = delete;

  // True when `message` was ours, with `*result` its answer; false leaves it to the window.
  bool Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // A new reference to the window's provider, serving from now on; null where UI Automation is not
  // to be had.
  IRawElementProviderSimple* RootProvider();
  bool Serving() const { return tree_ != nullptr; }

 private:
  bool Start();

  HWND window_;
  tk::a11y::Node& root_;
  std::shared_ptr<UiaTree> tree_;
  bool failed_ = false;  // the core could not be loaded: not tried again
};

}  // namespace backend::uia
