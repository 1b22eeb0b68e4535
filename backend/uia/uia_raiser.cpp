// Raising what the policy tells (uia_event_translation.h) through the core, on the window's thread.
#include "backend/uia/uia_server.h"

#include "backend/uia/uia_event_translation.h"
#include "backend/uia/uia_provider.h"
#include "backend/uia/uia_values.h"
#include "backend/utf16/utf16.h"

namespace backend::uia {
namespace {

// What a reader hears of a notification, and how it is grouped: the verdict, each one said.
constexpr wchar_t kVerdictActivity[] = L"logic-quiz.verdict";

std::vector<int> RuntimeIdOf(std::uint64_t id) {
  return {kAppendRuntimeId, static_cast<int>(id & 0xffffffffu), static_cast<int>(id >> 32)};
}

}  // namespace

void UiaServer::RaiseOne(const backend::uia::Raise& r) {
  const UiaCore& core = tree_->Core();
  tk::a11y::Node* node = r.node;
  if (r.kind == Raise::kStructureChanged && r.id == kChildAdded) node = tree_->Find(r.child);
  if (!node || !tree_->Holds(*node)) return;
  IRawElementProviderSimple* provider = NodeProvider::Create(tree_, *node);
  switch (r.kind) {
    case Raise::kEvent:
      if (core.raise_automation_event) core.raise_automation_event(provider, r.id);
      break;
    case Raise::kPropertyChanged: RaiseProperty(provider, r.id, r.value, r.text); break;
    case Raise::kStructureChanged:
      if (core.raise_structure_changed_event) {
        std::vector<int> id = RuntimeIdOf(r.child);
        core.raise_structure_changed_event(provider, r.id, id.data(), static_cast<int>(id.size()));
      }
      break;
    case Raise::kNotification: Notify(provider, r.text); break;
  }
  provider->Release();
}

void UiaServer::RaiseProperty(IRawElementProviderSimple* provider, int id, int value, const std::string& text) {
  const UiaCore& core = tree_->Core();
  if (!core.raise_property_changed_event) return;
  VARIANT was, now;
  VariantInit(&was);
  VariantInit(&now);
  if (id == kNameProperty || id == kHelpTextProperty)
    SetString(&now, text);
  else if (id != kBoundingRectangleProperty)  // a place is asked again, not sent
    SetBool(&now, value != 0);
  core.raise_property_changed_event(provider, id, was, now);
  VariantClear(&now);
}

void UiaServer::Notify(IRawElementProviderSimple* window, const std::string& words) {
  const UiaCore& core = tree_->Core();
  if (!core.raise_notification_event) return;  // Said chose another way where there is none
  std::wstring text = Utf16(words);
  BSTR said = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  BSTR activity = SysAllocString(kVerdictActivity);
  if (said && activity) core.raise_notification_event(window, kNotifyActionCompleted, kProcessImportantAll, said, activity);
  SysFreeString(said);
  SysFreeString(activity);
}

}  // namespace backend::uia
