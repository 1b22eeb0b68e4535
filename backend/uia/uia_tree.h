#pragma once
// The accessible tree of one window as UI Automation's providers reach it. Clients call providers on
// threads of the core's own (free-threaded providers), while the toolkit's nodes belong to the
// window's thread: every call is carried there and answered there (OnWindowThread), and a provider
// names its node by id, found again on each call, so that a node that has gone is found gone rather
// than read after it was freed. Shared by every provider and the server; detached when the window goes.
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "backend/uia/uia_core.h"
#include "toolkit/accessibility/accessible.h"

namespace backend::uia {

class UiaTree {
 public:
  UiaTree(HWND window, tk::a11y::Node& root, UiaCore core);
  ~UiaTree();
  UiaTree(const UiaTree&) = delete;
  UiaTree& operator=(const UiaTree&) = delete;

  HWND Window() const { return window_; }
  const UiaCore& Core() const { return core_; }

  // Runs `work` on the window's thread and returns what it returns; on that thread at once. Waits
  // no longer than a busy window could keep a client waiting: a window that has gone, or does not
  // answer in time, answers for the work.
  HRESULT OnWindowThread(const std::function<HRESULT()>& work);
  // Queues `work` for the window's thread, to run in its turn after the caller has its answer (what
  // a client asks to be done must not keep it waiting). False when the window takes no more messages.
  bool Post(std::function<void()> work);
  // The window procedure's part: true, with its result, when `message` is a call carried here.
  bool HandleCall(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

  // [SECTION] On the window's thread only

  // Nothing is found from now on: the window is going.
  void Detach() {
    root_ = nullptr;
    own_ = nullptr;
  }
  // A node of the module's own outside the toolkit's tree (the live region), found as ours while it
  // has a parent.
  void AlsoFind(tk::a11y::Node& node) { own_ = &node; }
  tk::a11y::Node* Root() const { return root_; }
  // The node with `id` as the tree shows it now; null when it is gone (or the window is).
  tk::a11y::Node* Find(std::uint64_t id) const;
  // Where the client area's origin lies on the screen, in physical pixels.
  tk::Point ClientOrigin() const;
  // Whether `node` is ours: the root or under it.
  bool Holds(const tk::a11y::Node& node) const;
  // A client is handed a provider for `node`: from now on it can hear of it.
  void Handed(tk::a11y::Node& node) {
    if (on_handed_) on_handed_(node);
  }
  void OnHanded(std::function<void(tk::a11y::Node&)> f) { on_handed_ = std::move(f); }

 private:
  struct Call;

  HWND window_;
  DWORD thread_;
  UINT call_message_;
  tk::a11y::Node* root_;
  tk::a11y::Node* own_ = nullptr;
  UiaCore core_;
  std::function<void(tk::a11y::Node&)> on_handed_;
  std::mutex pending_mutex_;
  std::unordered_set<Call*> waited_;  // calls carried here and not taken yet
  std::unordered_set<void*> posted_;  // work posted and not run yet
};

}  // namespace backend::uia
