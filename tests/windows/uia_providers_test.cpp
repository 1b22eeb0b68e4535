// The UI Automation providers, called directly in the process that serves them, on a tree shaped as
// the quiz's window: what each element is, its patterns, what is at a point, the focus, nodes that
// have gone, arguments no client should send, and calls from other threads. Run under Wine.
#include <cmath>
#include <string>
#include <thread>

#include "backend/uia/uia_provider.h"
#include "backend/uia/uia_server.h"
#include "backend/uia/uia_values.h"
#include "tests/windows/fake_tree.h"
#include "tests/windows/uia_element.h"
#include "tests/windows/wine_check.h"

namespace {

using namespace backend::uia;
using wine_test::FakeNode;
using wine_test::FakeQuiz;
using wine_test::Element;
using wine_test::Narrow;

backend::uia::UiaServer* g_server = nullptr;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (g_server && g_server->Handle(message, wparam, lparam, &result)) return result;
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeWindow() {
  WNDCLASSW c{};
  c.lpfnWndProc = Procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = L"UiaProvidersTest";
  RegisterClassW(&c);
  HWND w = CreateWindowExW(0, c.lpszClassName, L"Тест", WS_OVERLAPPEDWINDOW, 100, 80, 640, 480, nullptr, nullptr,
                           c.hInstance, nullptr);
  ShowWindow(w, SW_SHOWNORMAL);
  return w;
}

void Pump() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

// Every element, walked from the root as a client walks it, is what the node says it is.
void TreeWalkedAsNodesSay(FakeQuiz& quiz, Element& root) {
  struct Expect { const FakeNode* node; int type; };
  std::vector<Expect> table = {{quiz.notebook, kTabControl}, {&quiz.notebook->At(0), kTabItemControl},
                               {&quiz.notebook->At(19), kTabItemControl}, {quiz.group, kGroupControl},
                               {&quiz.group->At(0), kTextControl}, {quiz.options[0], kRadioButtonControl},
                               {quiz.options[2], kRadioButtonControl}, {quiz.picture, kImageControl},
                               {quiz.tiles[4], kPaneControl}, {quiz.button, kButtonControl},
                               {quiz.author, kTextControl}};
  // Depth first, by FirstChild and NextSibling only; each element's parent leads back.
  std::vector<Element> stack;
  stack.emplace_back(root.Go(NavigateDirection_FirstChild));
  int count = 0;
  while (!stack.empty()) {
    Element e = std::move(stack.back());
    stack.pop_back();
    if (!e) continue;
    ++count;
    Element next = e.Go(NavigateDirection_NextSibling);
    Element first = e.Go(NavigateDirection_FirstChild);
    Element parent = e.Go(NavigateDirection_Parent);
    CHECK(parent);
    for (const Expect& x : table)
      if (x.node->Id() == e.Id()) {
        std::string what = x.node->Name();
        CHECK_IN(e.Int(UIA_ControlTypePropertyId) == x.type, what.c_str());
        CHECK_IN(Narrow(e.Text(UIA_NamePropertyId)) == x.node->Name(), what.c_str());
        if (!x.node->Identifier().empty()) CHECK_IN(Narrow(e.Text(UIA_AutomationIdPropertyId)) == x.node->Identifier(), what.c_str());
      }
    stack.push_back(std::move(next));
    stack.push_back(std::move(first));
  }
  // The notebook, its 20 pages, the group, its title and 3 options, the picture, 20 tiles, the button,
  // the author line.
  CHECK(count == 1 + 20 + 1 + 4 + 1 + 20 + 1 + 1);
  CHECK(!root.Go(NavigateDirection_Parent));  // the window's parent is its host's to say
  CHECK(root.Go(NavigateDirection_LastChild).Id() == quiz.author->Id());
  CHECK(Element(root.Go(NavigateDirection_FirstChild)).Go(NavigateDirection_PreviousSibling).simple == nullptr);
}

// The element of the node with `id`, found as a client finds it: down from `from`.
Element Find(const Element& from, std::uint64_t id) {
  for (Element c = from.Go(NavigateDirection_FirstChild); c; c = c.Go(NavigateDirection_NextSibling)) {
    if (c.Id() == id) return c;
    if (Element below = Find(c, id)) return below;
  }
  return Element();
}

// The centre of a node's place, on the screen.
POINT CentreOnScreen(HWND window, tk::Rect r) {
  POINT p{r.x + r.w / 2, r.y + r.h / 2};
  ClientToScreen(window, &p);
  return p;
}

void StatesAndPlaces(FakeQuiz& quiz, Element& root, HWND window) {
  Element tab = Find(root, quiz.notebook->At(0).Id());
  CHECK(tab.Int(UIA_IsKeyboardFocusablePropertyId) == 1);
  CHECK(tab.Int(UIA_IsEnabledPropertyId) == 1);
  CHECK(tab.Int(kPositionInSetProperty) == 1 && tab.Int(kSizeOfSetProperty) == 20);
  CHECK(tab.Int(UIA_HasKeyboardFocusPropertyId) == 0);
  quiz.notebook->At(0).states |= tk::a11y::kFocused;
  CHECK(tab.Int(UIA_HasKeyboardFocusPropertyId) == 1);  // asked again, not remembered
  quiz.notebook->At(0).states &= ~tk::a11y::kFocused;
  Element last = Find(root, quiz.notebook->At(19).Id());
  CHECK(last.Int(kPositionInSetProperty) == 20);
  CHECK(last.Int(UIA_IsOffscreenPropertyId) == 1);  // scrolled out of the row
  CHECK(Find(root, quiz.picture->Id()).Int(UIA_IsKeyboardFocusablePropertyId) == 0);

  // On the screen: the node's place in the client area, moved by where the client area lies.
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  UiaRect r{};
  CHECK(Find(root, quiz.button->Id()).Fragment()->get_BoundingRectangle(&r) == S_OK);
  CHECK(r.left == origin.x + 420 && r.top == origin.y + 10 && r.width == 80 && r.height == 25);
  CHECK(last.Fragment()->get_BoundingRectangle(&r) == S_OK && r.width == 0 && r.height == 0);

  // Runtime ids differ between nodes and stay for one node; the window's is its host's.
  SAFEARRAY *a = nullptr, *b = nullptr, *none = reinterpret_cast<SAFEARRAY*>(1);
  CHECK(tab.Fragment()->GetRuntimeId(&a) == S_OK && last.Fragment()->GetRuntimeId(&b) == S_OK && a && b);
  LONG i1 = 1;
  int ida = 0, idb = 0, first = 0;
  SafeArrayGetElement(a, &i1, &ida);
  SafeArrayGetElement(b, &i1, &idb);
  LONG i0 = 0;
  SafeArrayGetElement(a, &i0, &first);
  CHECK(first == kAppendRuntimeId && ida != idb);
  SafeArrayDestroy(a);
  SafeArrayDestroy(b);
  CHECK(root.Fragment()->GetRuntimeId(&none) == S_OK && none == nullptr);
}

void Patterns(FakeQuiz& quiz, Element& root) {
  struct Row { FakeNode* node; bool invoke, selection, item; };
  const Row table[] = {{quiz.button, true, false, false}, {quiz.notebook, false, true, false},
                       {&quiz.notebook->At(4), false, false, true}, {quiz.options[1], false, false, true},
                       {quiz.group, false, false, false}, {quiz.picture, false, false, false},
                       {quiz.tiles[11], false, false, false}, {quiz.author, false, false, false}};
  for (const Row& row : table) {
    Element e = Find(root, row.node->Id());
    std::string what = row.node->Identifier() + " " + row.node->Name();
    for (auto [id, want] : {std::pair{UIA_InvokePatternId, row.invoke}, {UIA_SelectionPatternId, row.selection},
                            {UIA_SelectionItemPatternId, row.item}, {UIA_TogglePatternId, false},
                            {UIA_ValuePatternId, false}}) {
      IUnknown* p = e.Get<IUnknown>(id);
      CHECK_IN((p != nullptr) == want, (what + " pattern " + std::to_string(id)).c_str());
      if (!p) continue;
      // The core asks the pattern object for the pattern's own interface.
      const IID& iid = id == UIA_InvokePatternId ? kIIDInvokeProvider
                       : id == UIA_SelectionPatternId ? kIIDSelectionProvider : kIIDSelectionItemProvider;
      IUnknown* pattern = nullptr;
      CHECK_IN(p->QueryInterface(iid, reinterpret_cast<void**>(&pattern)) == S_OK && pattern, what.c_str());
      if (pattern) pattern->Release();
      p->Release();
    }
  }
}

void InvokeAndSelect(FakeQuiz& quiz, Element& root) {
  // Invoke returns first and clicks in the window's turn.
  IInvokeProvider* invoke = Find(root, quiz.button->Id()).Get<IInvokeProvider>(UIA_InvokePatternId);
  CHECK(invoke && invoke->Invoke() == S_OK);
  CHECK(quiz.button->actions == 0);
  Pump();
  CHECK(quiz.button->actions == 1);
  invoke->Release();

  // Select on an option answers with it; the option is selected, the others not.
  for (FakeNode* option : quiz.options)
    option->on_action = [&quiz](FakeNode& chosen) {
      for (FakeNode* o : quiz.options) o->states &= ~tk::a11y::kChecked;
      chosen.states |= tk::a11y::kChecked;
    };
  ISelectionItemProvider* second = Find(root, quiz.options[1]->Id()).Get<ISelectionItemProvider>(UIA_SelectionItemPatternId);
  ISelectionItemProvider* third = Find(root, quiz.options[2]->Id()).Get<ISelectionItemProvider>(UIA_SelectionItemPatternId);
  BOOL selected = TRUE;
  CHECK(second->get_IsSelected(&selected) == S_OK && !selected);
  CHECK(second->AddToSelection() == kInvalidOperation);  // one at a time
  CHECK(second->Select() == S_OK && quiz.options[1]->actions == 1);
  CHECK(second->get_IsSelected(&selected) == S_OK && selected);
  CHECK(third->get_IsSelected(&selected) == S_OK && !selected);
  CHECK(Find(root, quiz.options[1]->Id()).Int(kSelectionItemIsSelectedProperty) == 1);
  CHECK(second->RemoveFromSelection() == kInvalidOperation && third->RemoveFromSelection() == S_OK);
  IRawElementProviderSimple* container = reinterpret_cast<IRawElementProviderSimple*>(1);
  CHECK(second->get_SelectionContainer(&container) == S_OK && container == nullptr);  // as Windows' own
  second->Release();
  third->Release();
}

// The notebook's selection is its shown page; choosing a page, even one scrolled away, shows it.
void NotebookSelection(FakeQuiz& quiz, Element& root) {
  ISelectionProvider* notebook = Find(root, quiz.notebook->Id()).Get<ISelectionProvider>(UIA_SelectionPatternId);
  auto shown = [&] {
    SAFEARRAY* pages = nullptr;
    std::uint64_t id = 0;
    LONG upper = -1, i0 = 0;
    if (notebook->GetSelection(&pages) == S_OK && pages && SafeArrayGetUBound(pages, 1, &upper) == S_OK && upper == 0) {
      IUnknown* page = nullptr;
      SafeArrayGetElement(pages, &i0, &page);
      id = static_cast<NodeProvider*>(static_cast<IRawElementProviderSimple*>(page))->NodeId();
      page->Release();
    }
    if (pages) SafeArrayDestroy(pages);
    return id;
  };
  CHECK(shown() == quiz.notebook->At(0).Id());
  BOOL multiple = TRUE, required = FALSE;
  CHECK(notebook->get_CanSelectMultiple(&multiple) == S_OK && !multiple);
  CHECK(notebook->get_IsSelectionRequired(&required) == S_OK && required);
  ISelectionItemProvider* page12 = Find(root, quiz.notebook->At(11).Id()).Get<ISelectionItemProvider>(UIA_SelectionItemPatternId);
  CHECK(page12->Select() == S_OK && quiz.notebook->selected == 11);
  CHECK(shown() == quiz.notebook->At(11).Id());
  IRawElementProviderSimple* box = nullptr;
  CHECK(page12->get_SelectionContainer(&box) == S_OK && box);
  if (box) {
    CHECK(static_cast<NodeProvider*>(box)->NodeId() == quiz.notebook->Id());
    box->Release();
  }
  quiz.notebook->selected = 0;
  page12->Release();
  notebook->Release();
}

void WhatIsAtAPoint(FakeQuiz& quiz, Element& root, HWND window) {
  IRawElementProviderFragmentRoot* fragment_root = nullptr;
  CHECK(root.simple->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(&fragment_root)) == S_OK);
  auto at = [&](POINT p) {
    IRawElementProviderFragment* found = nullptr;
    HRESULT hr = fragment_root->ElementProviderFromPoint(p.x + 0.5, p.y + 0.5, &found);
    Element e(found);
    return SUCCEEDED(hr) && e ? e.Id() : 0;
  };
  // A tile where a tile lies, above the picture.
  for (int k : {5, 12, 20}) CHECK_IN(at(CentreOnScreen(window, FakeQuiz::TileRect(k))) == quiz.tiles[k - 1]->Id(), std::to_string(k).c_str());
  // Where a removed tile uncovered it, the picture.
  std::unique_ptr<FakeNode> removed = quiz.form->Remove(*quiz.tiles[7]);
  CHECK(at(CentreOnScreen(window, FakeQuiz::TileRect(8))) == quiz.picture->Id());
  // An option inside its group, inside its page; the button; nothing of ours outside the window.
  CHECK(at(CentreOnScreen(window, {20, 80, 200, 20})) == quiz.options[1]->Id());
  CHECK(at(CentreOnScreen(window, {420, 10, 80, 25})) == quiz.button->Id());
  POINT outside{-5000, -5000};
  CHECK(at(outside) == 0);
  // A point no screen has is refused.
  IRawElementProviderFragment* found = nullptr;
  CHECK(fragment_root->ElementProviderFromPoint(NAN, 10, &found) == E_INVALIDARG && !found);
  CHECK(fragment_root->ElementProviderFromPoint(10, INFINITY, &found) == E_INVALIDARG && !found);
  CHECK(fragment_root->ElementProviderFromPoint(10, 10, nullptr) == E_INVALIDARG);
  quiz.form->Add(std::move(removed));

  // The focus: the option the group's mark is on, not the group; none while nothing has it.
  CHECK(fragment_root->GetFocus(&found) == S_OK && !found);
  quiz.group->states |= tk::a11y::kFocused;
  quiz.options[2]->states |= tk::a11y::kFocused;
  CHECK(fragment_root->GetFocus(&found) == S_OK && Element(found).Id() == quiz.options[2]->Id());
  quiz.group->states &= ~tk::a11y::kFocused;
  quiz.options[2]->states &= ~tk::a11y::kFocused;
  fragment_root->Release();
  // Only the window's element is a root.
  IUnknown* not_root = nullptr;
  CHECK(Find(root, quiz.button->Id()).simple->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(&not_root)) == E_NOINTERFACE);
}

void GoneAndBadArguments(FakeQuiz& quiz, Element& root) {
  // A group taken out of the tree (answered): what a client still holds of it answers "not available".
  Element group = Find(root, quiz.group->Id());
  Element option = Find(root, quiz.options[0]->Id());
  ISelectionItemProvider* item = option.Get<ISelectionItemProvider>(UIA_SelectionItemPatternId);
  std::unique_ptr<FakeNode> gone = quiz.notebook->At(0).Remove(*quiz.group);
  VARIANT v;
  IRawElementProviderFragment* next = nullptr;
  UiaRect r;
  SAFEARRAY* id = nullptr;
  CHECK(group.simple->GetPropertyValue(UIA_NamePropertyId, &v) == kElementNotAvailable && v.vt == VT_EMPTY);
  CHECK(option.Fragment()->Navigate(NavigateDirection_Parent, &next) == kElementNotAvailable && !next);
  CHECK(option.Fragment()->get_BoundingRectangle(&r) == kElementNotAvailable);
  CHECK(option.Fragment()->GetRuntimeId(&id) == kElementNotAvailable && !id);
  CHECK(item->Select() == kElementNotAvailable && gone->At(1).actions == 0);
  item->Release();
  quiz.notebook->At(0).Add(std::move(gone));
  CHECK(option.Fragment()->Navigate(NavigateDirection_Parent, &next) == S_OK && Element(next).Id() == quiz.group->Id());

  // Out-pointers that are null, a direction no client has; a pattern asked of a node without it.
  Element button = Find(root, quiz.button->Id());
  CHECK(button.simple->GetPropertyValue(UIA_NamePropertyId, nullptr) == E_INVALIDARG);
  CHECK(button.simple->GetPatternProvider(UIA_InvokePatternId, nullptr) == E_INVALIDARG);
  CHECK(button.simple->get_ProviderOptions(nullptr) == E_INVALIDARG);
  CHECK(button.Fragment()->Navigate(static_cast<NavigateDirection>(7), &next) == E_INVALIDARG && !next);
  CHECK(button.Fragment()->Navigate(NavigateDirection_Parent, nullptr) == E_INVALIDARG);
  CHECK(button.Fragment()->get_BoundingRectangle(nullptr) == E_INVALIDARG);
  CHECK(button.simple->GetPropertyValue(123456, &v) == S_OK && v.vt == VT_EMPTY);
  IInvokeProvider* invoke = button.Get<IInvokeProvider>(UIA_InvokePatternId);
  // The provider answers each pattern only for a node that has it, whatever a client casts it to.
  CHECK(static_cast<ISelectionItemProvider*>(static_cast<NodeProvider*>(button.simple))->Select() == kNotSupported);
  invoke->Release();
  ProviderOptions options{};
  CHECK(button.simple->get_ProviderOptions(&options) == S_OK && !(options & ProviderOptions_UseComThreading));
}

// Calls from the core's threads are answered on the window's; a window busy past the wait answers
// for itself, and a forged call message from anybody is ignored.
void OtherThreads(FakeQuiz& quiz, Element& root, HWND window) {
  Element button = Find(root, quiz.button->Id());
  std::wstring name;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread client([&] {
    name = button.Text(UIA_NamePropertyId);
    SetEvent(done);
  });
  while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) Pump();
  client.join();
  CHECK(Narrow(name) == quiz.button->Name());

  // The window's thread does not pump: the client's call gives up rather than wait for ever.
  HRESULT busy = S_OK;
  ResetEvent(done);
  std::thread patient([&] {
    VARIANT v;
    busy = button.simple->GetPropertyValue(UIA_NamePropertyId, &v);
    VariantClear(&v);
    SetEvent(done);
  });
  WaitForSingleObject(done, INFINITE);
  patient.join();
  CHECK(busy == kTimedOut);
  Pump();  // the call given up on is still queued: it finds nothing to run

  LRESULT forged = SendMessageW(window, RegisterWindowMessageW(L"logic-quiz.uia-call"), 0, 0x12345678);
  CHECK(forged == 0);
  SendMessageW(window, RegisterWindowMessageW(L"logic-quiz.uia-call"), 1, 0x12345678);
  CloseHandle(done);
}
// [SECTION] The verdict through a core of the test's own, which records what the server raises

struct Raised {
  std::string what;  // "name", "help", "live region", "notification"
  std::uint64_t node;
  std::wstring text;
  int live = -1;  // the element's LiveSetting when it was raised
};
std::vector<Raised> g_raised;

Raised Record(const char* what, IRawElementProviderSimple* provider, std::wstring text = {}) {
  Element e(provider);
  provider->AddRef();  // the core is lent the provider, not given it
  return {what, e.Id(), std::move(text), e.Int(kLiveSettingProperty)};
}
LRESULT WINAPI FakeReturn(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) { return 1; }
HRESULT WINAPI FakeHost(HWND, IRawElementProviderSimple** out) {
  *out = nullptr;
  return S_OK;
}
HRESULT WINAPI FakeEvent(IRawElementProviderSimple* p, EVENTID id) {
  if (id == kLiveRegionChangedEvent) g_raised.push_back(Record("live region", p));
  return S_OK;
}
HRESULT WINAPI FakeProperty(IRawElementProviderSimple* p, PROPERTYID id, VARIANT, VARIANT now) {
  std::wstring text = now.vt == VT_BSTR ? std::wstring(now.bstrVal, SysStringLen(now.bstrVal)) : L"";
  if (id == kNameProperty || id == kHelpTextProperty) g_raised.push_back(Record(id == kNameProperty ? "name" : "help", p, text));
  return S_OK;
}
HRESULT WINAPI FakeNotification(IRawElementProviderSimple* p, int, int, BSTR text, BSTR) {
  g_raised.push_back(Record("notification", p, std::wstring(text, SysStringLen(text))));
  return S_OK;
}
HRESULT WINAPI FakeDisconnect(IRawElementProviderSimple*) { return S_OK; }
BOOL WINAPI FakeListening() { return TRUE; }
UiaCore FakeCore(bool notifications, bool live_regions) {
  UiaCore core;
  core.return_raw_element_provider = FakeReturn;
  core.host_provider_from_hwnd = FakeHost;
  core.raise_automation_event = FakeEvent;
  core.raise_property_changed_event = FakeProperty;
  core.raise_notification_event = notifications ? FakeNotification : nullptr;
  core.disconnect_provider = live_regions ? FakeDisconnect : nullptr;
  core.clients_are_listening = FakeListening;
  return core;
}
UiaCore Windows10() { return FakeCore(true, true); }
UiaCore Windows8() { return FakeCore(false, true); }
UiaCore Windows7() { return FakeCore(false, false); }

// New words on a page (its tab's description) while the focus is on an option: said once, the best
// way each system's core has. The live region is the module's own element, assertive, named with
// the words, whose parent is the window; a client that holds it finds it as long as it shows.
void VerdictSaidAsEachSystemCan(FakeQuiz& quiz, HWND window) {
  const std::wstring words = L"Ответ на вопрос 1 верный";
  const std::uint64_t tab = quiz.notebook->At(0).Id(), option = quiz.options[1]->Id(), form = quiz.form->Id();
  struct Case {
    const char* system;
    UiaCore (*core)();
    std::vector<std::pair<std::string, bool>> raised;  // what, on the module's own element
  } cases[] = {
      {"Windows 10", Windows10, {{"help", false}, {"notification", false}}},
      {"Windows 8", Windows8, {{"help", false}, {"name", true}, {"live region", true}}},
      {"Windows 7", Windows7, {{"help", false}, {"help", false}}},
  };
  for (const Case& c : cases) {
    quiz.notebook->At(0).description.clear();
    UiaServer server(window, *quiz.form, c.core);
    g_server = &server;
    Element root(server.RootProvider());
    Element page = Find(root, tab);  // known to the server from now on
    server.FocusChanged(quiz.options[1]);
    server.Flush();
    g_raised.clear();
    quiz.notebook->At(0).description = Narrow(words);
    server.Changed();
    server.Flush();
    CHECK_IN(g_raised.size() == c.raised.size(), c.system);
    for (std::size_t i = 0; i < g_raised.size() && i < c.raised.size(); ++i) {
      const Raised& r = g_raised[i];
      bool own = r.node != tab && r.node != option && r.node != form;
      CHECK_IN(r.what == c.raised[i].first && own == c.raised[i].second, (std::string(c.system) + " " + r.what).c_str());
      CHECK_IN(r.text == words || r.what == "live region", c.system);
      if (own) CHECK_IN(r.live == kLiveAssertive, c.system);
    }
    // The verdict on Windows 7 goes to the focused option, the page's own words to its tab.
    if (c.core == Windows7 && g_raised.size() == 2) CHECK(g_raised[0].node == tab && g_raised[1].node == option);
    g_server = nullptr;
  }
}

}  // namespace

int wmain() {
  FakeQuiz quiz;
  HWND window = MakeWindow();
  UiaServer server(window, *quiz.form);
  g_server = &server;
  CHECK(!server.Serving());  // nothing until a client asks
  Pump();
  // A client's request for the window's provider is answered by the core.
  LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, kRootObjectId);
  CHECK(answer != 0);
  CHECK(server.Serving());
  LRESULT result = 0;
  CHECK(!server.Handle(WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT), &result));  // MSAA's: Windows'

  Element root(server.RootProvider());
  CHECK(root);
  TreeWalkedAsNodesSay(quiz, root);
  StatesAndPlaces(quiz, root, window);
  Patterns(quiz, root);
  InvokeAndSelect(quiz, root);
  NotebookSelection(quiz, root);
  WhatIsAtAPoint(quiz, root, window);
  GoneAndBadArguments(quiz, root);
  OtherThreads(quiz, root, window);
  // What changed is raised through the core (whose raising Wine 8 only stubs): nothing may fail.
  std::unique_ptr<FakeNode> tile3 = quiz.form->Remove(*quiz.tiles[2]);
  server.Changed();
  server.FocusChanged(quiz.button);
  server.Flush();
  g_server = nullptr;
  VerdictSaidAsEachSystemCan(quiz, window);
  DestroyWindow(window);
  std::printf("%d failures\n", wine_test::Failures());
  return wine_test::Failures() == 0 ? 0 : 1;
}
