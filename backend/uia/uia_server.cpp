#include "backend/uia/uia_server.h"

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
  UiaCore core = LoadUiaCore();
  if (!core.Usable()) {
    failed_ = true;
    return false;
  }
  tree_ = std::make_shared<UiaTree>(window_, root_, core);
  return true;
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
