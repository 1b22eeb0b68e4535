#include "backend/uia/uia_tree.h"

#include <memory>

namespace backend::uia {
namespace {

// How long a client's call waits for a window busy with something else.
constexpr UINT kCallTimeoutMs = 2000;

// WPARAM of the call message: a call waited for, or one posted.
enum CallKind : WPARAM { kWaited = 0, kPosted = 1 };

tk::a11y::Node* FindUnder(tk::a11y::Node& node, std::uint64_t id, int depth) {
  if (node.Id() == id) return &node;
  if (depth > 64) return nullptr;  // no tree of ours is this deep: a cycle would be a fault
  for (int i = 0, n = node.ChildCount(); i < n; ++i)
    if (tk::a11y::Node* child = node.Child(i))
      if (tk::a11y::Node* found = FindUnder(*child, id, depth + 1)) return found;
  return nullptr;
}

}  // namespace

// A call waited for, on the caller's stack. The caller may give up while the message is still queued:
// then it takes the call back out of the pending set, and the window's thread, finding nothing there,
// leaves it alone; once the window's thread has taken it, the caller waits for it to finish.
struct UiaTree::Call {
  explicit Call(const std::function<HRESULT()>& w) : work(w) {}
  const std::function<HRESULT()>& work;
  std::mutex running;
  HRESULT result = kElementNotAvailable;
  bool done = false;
};

UiaTree::UiaTree(HWND window, tk::a11y::Node& root, UiaCore core)
    : window_(window),
      thread_(GetWindowThreadProcessId(window, nullptr)),
      call_message_(RegisterWindowMessageW(L"logic-quiz.uia-call")),
      root_(&root),
      core_(core) {}

UiaTree::~UiaTree() {
  for (void* p : posted_) delete static_cast<std::function<void()>*>(p);
}

HRESULT UiaTree::OnWindowThread(const std::function<HRESULT()>& work) {
  if (GetCurrentThreadId() == thread_) return work();
  if (call_message_ == 0) return kElementNotAvailable;
  Call call{work};
  {
    std::lock_guard lock(pending_mutex_);
    waited_.insert(&call);
  }
  DWORD_PTR answered = 0;
  LRESULT sent = SendMessageTimeoutW(window_, call_message_, kWaited, reinterpret_cast<LPARAM>(&call),
                                     SMTO_NORMAL | SMTO_ABORTIFHUNG, kCallTimeoutMs, &answered);
  bool timed_out = sent == 0 && GetLastError() == ERROR_TIMEOUT;
  {
    std::unique_lock lock(pending_mutex_);
    if (waited_.erase(&call)) return timed_out ? kTimedOut : kElementNotAvailable;  // never taken
  }
  std::lock_guard finished(call.running);  // taken: it finishes (it may be running still)
  return call.done ? call.result : kElementNotAvailable;
}

bool UiaTree::Post(std::function<void()> work) {
  if (call_message_ == 0) return false;
  auto* posted = new std::function<void()>(std::move(work));
  {
    std::lock_guard lock(pending_mutex_);
    posted_.insert(posted);
  }
  if (PostMessageW(window_, call_message_, kPosted, reinterpret_cast<LPARAM>(posted))) return true;
  std::lock_guard lock(pending_mutex_);
  posted_.erase(posted);
  delete posted;
  return false;
}

bool UiaTree::HandleCall(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (message != call_message_ || call_message_ == 0) return false;
  *result = 0;
  // Any program can send a registered message: only a call this tree has pending is run.
  void* key = reinterpret_cast<void*>(lparam);
  std::unique_lock lock(pending_mutex_);
  if (wparam == kPosted && posted_.erase(key)) {
    lock.unlock();
    std::unique_ptr<std::function<void()>> posted(static_cast<std::function<void()>*>(key));
    (*posted)();
  } else if (wparam == kWaited && waited_.erase(static_cast<Call*>(key))) {
    auto* call = static_cast<Call*>(key);
    std::lock_guard running(call->running);
    lock.unlock();
    call->result = call->work();
    call->done = true;
  }
  return true;
}

tk::a11y::Node* UiaTree::Find(std::uint64_t id) const {
  if (!root_) return nullptr;
  if (own_ && own_->Id() == id) return own_->Parent() ? own_ : nullptr;
  return FindUnder(*root_, id, 0);
}

bool UiaTree::Holds(const tk::a11y::Node& node) const { return Find(node.Id()) == &node; }

tk::Point UiaTree::ClientOrigin() const {
  POINT p{0, 0};
  ClientToScreen(window_, &p);
  return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

}  // namespace backend::uia
