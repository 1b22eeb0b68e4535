#include "backend/uia/uia_server.h"

#include <vector>

#include "backend/uia/uia_provider.h"

namespace backend::uia {

UiaServer::~UiaServer() {
  if (!tree_) return;
  tree_->Detach();
  // Tells the core the window's provider is gone, as documented for a window being destroyed.
  if (IsWindow(window_)) tree_->Core().return_raw_element_provider(window_, 0, 0, nullptr);
}

bool UiaServer::Start() {
  if (tree_) return true;
  if (failed_) return false;
  UiaCore core = load_();
  if (!core.Usable()) {
    failed_ = true;
    return false;
  }
  tree_ = std::make_shared<UiaTree>(window_, root_, core);
  tree_->AlsoFind(notice_);
  // The notice is the module's own: the policy never tells of it.
  tree_->OnHanded([this](tk::a11y::Node& node) {
    if (&node != &notice_) telling_.Know(node, tree_->ClientOrigin());
  });
  return true;
}

void UiaServer::FocusChanged(tk::a11y::Node* focused) {
  focus_ = focused;
  telling_.FocusMoved();
}

void UiaServer::NodeDestroyed(tk::a11y::Node& node) {
  if (focus_ == &node) focus_ = nullptr;
  if (notice_.Parent() == &node) notice_.Hide();
  telling_.Forget(node);
}

tk::a11y::TreeNow UiaServer::Now() {
  // The policy looks for the active window among the application's windows.
  tk::a11y::Node* application = root_.Parent();
  return {application ? *application : root_, focus_, [this](const tk::a11y::Node&) { return tree_->ClientOrigin(); }};
}

void UiaServer::Flush() {
  const UiaCore* core = tree_ ? &tree_->Core() : nullptr;
  if (!core || (core->clients_are_listening && !core->clients_are_listening())) return telling_.Skip();
  Saying way = Way();
  std::vector<tk::a11y::Event> events = telling_.Update(Now());
  tk::a11y::Node* focus = focus_ && tree_->Holds(*focus_) ? focus_ : nullptr;  // raising changes no node
  for (const tk::a11y::Event& event : events)
    for (const Raise& raise : Translate(event)) {
      if (raise.kind == Raise::kNotification && way == Saying::kLiveRegion && raise.node) notice_.Show(*raise.node, raise.text);
      for (const Raise& said : Said(raise, way, &notice_, focus)) RaiseOne(said);
    }
}

Saying UiaServer::Way() const {
  const UiaCore& core = tree_->Core();
  if (core.raise_notification_event) return Saying::kNotification;
  // Live regions came with Windows 8, as did UiaDisconnectProvider: a core that has one has both.
  return core.disconnect_provider ? Saying::kLiveRegion : Saying::kFocusHelpText;
}

IRawElementProviderSimple* UiaServer::RootProvider() {
  if (!Start()) return nullptr;
  return NodeProvider::Create(tree_, root_);
}

bool UiaServer::Handle(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (tree_ && tree_->HandleCall(message, wparam, lparam, result)) return true;
  // Other object ids (MSAA's OBJID_CLIENT and the like) are Windows' own to answer.
  if (message != WM_GETOBJECT || static_cast<LONG>(lparam) != kRootObjectId) return false;
  IRawElementProviderSimple* root = RootProvider();
  if (!root) return false;
  *result = tree_->Core().return_raw_element_provider(window_, wparam, lparam, root);
  root->Release();  // the core holds its own reference
  return true;
}

}  // namespace backend::uia
