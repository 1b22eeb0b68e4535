// UI Automation on the quiz's own window, in its own process: the real program (its description, its
// handlers, the Windows backend) runs its loop on the main thread while a second thread, as the core's
// threads do, asks the window for its provider (WM_GETOBJECT) and calls each provider's patterns
// directly (Wine 8's core gives a client no pattern). It prints the places it was given
// ("client X Y", "rect ID LEFT TOP WIDTH HEIGHT") for the test that runs it
// (tests/wine/uia_on_the_quiz_wine_test.cpp) to compare with a headless copy at the prefix's density,
// then invokes the exit button. The exit code is 0 when every check held and the quiz ended with 0.
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/run_quiz.h"
#include "backend/uia/uia_server.h"
#include "backend/win32/win32_window.h"
#include "tests/support/quiz_facts.h"
#include "tests/windows/uia_element.h"
#include "tests/windows/wine_check.h"

namespace {

using namespace backend::uia;
using wine_test::Element;
using wine_test::Narrow;

using testing_support::kRightOption;
const std::string kPictureWithOneOpen = [] {
  char words[160];
  std::snprintf(words, sizeof words, testing_support::kPictureWords, 1);
  return std::string(words);
}();

HWND g_window = nullptr;
std::atomic<IRawElementProviderSimple*> g_root{nullptr};

// On the window's thread, right after its procedure answered a client's request for the window's
// provider: the provider the module serves, from the module's own entry (a client in this process
// gets the core's node, not our provider).
LRESULT CALLBACK AfterProcedure(int code, WPARAM wparam, LPARAM lparam) {
  const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
  if (code == HC_ACTION && m->hwnd == g_window && m->message == WM_GETOBJECT &&
      static_cast<LONG>(m->lParam) == kRootObjectId && !g_root)
    if (backend::Win32Window* window = backend::Win32Window::Of(m->hwnd))
      if (UiaServer* server = window->Accessibility()) g_root = server->RootProvider();
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::string IdOf(const Element& e) { return e ? Narrow(e.Text(UIA_AutomationIdPropertyId)) : ""; }

Element FindId(const Element& from, const std::string& id) {
  for (Element c = from.Go(NavigateDirection_FirstChild); c; c = c.Go(NavigateDirection_NextSibling)) {
    if (IdOf(c) == id) return c;
    if (Element below = FindId(c, id)) return below;
  }
  return Element();
}

std::vector<Element> Children(const Element& of, int control_type = 0) {
  std::vector<Element> out;
  if (!of) return out;
  for (Element c = of.Go(NavigateDirection_FirstChild); c;) {
    Element next = c.Go(NavigateDirection_NextSibling);
    if (!control_type || c.Int(UIA_ControlTypePropertyId) == control_type) out.push_back(std::move(c));
    c = std::move(next);
  }
  return out;
}

UiaRect Place(const Element& e) {
  UiaRect r{-1, -1, -1, -1};
  if (e) e.Fragment()->get_BoundingRectangle(&r);
  return r;
}

// What is at a point of the screen, by automation id; "" for nothing of ours.
std::string IdAt(const Element& root, double x, double y) {
  IRawElementProviderFragmentRoot* fragment_root = nullptr;
  root.simple->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(&fragment_root));
  if (!fragment_root) return "<no root>";
  IRawElementProviderFragment* found = nullptr;
  HRESULT hr = fragment_root->ElementProviderFromPoint(x, y, &found);
  fragment_root->Release();
  return FAILED(hr) ? "<failed>" : IdOf(Element(found));
}
std::string IdAtCentre(const Element& root, const UiaRect& r) { return IdAt(root, r.left + r.width / 2, r.top + r.height / 2); }

// The pattern as a client holds it once given, also after its node went.
ISelectionItemProvider* Item(const Element& e) { return static_cast<ISelectionItemProvider*>(static_cast<NodeProvider*>(e.simple)); }
HRESULT Select(const Element& e) { return Item(e)->Select(); }
BOOL Selected(const Element& e) {
  BOOL selected = -1;
  return Item(e)->get_IsSelected(&selected) == S_OK ? selected : -1;
}

// The notebook's selection, by the page's name.
std::string Shown(const Element& notebook) {
  auto* selection = notebook.Get<ISelectionProvider>(UIA_SelectionPatternId);
  if (!selection) return "<no pattern>";
  SAFEARRAY* pages = nullptr;
  std::string name = "<none>";
  LONG upper = -1, first = 0;
  if (selection->GetSelection(&pages) == S_OK && pages && SafeArrayGetUBound(pages, 1, &upper) == S_OK && upper == 0) {
    IUnknown* page = nullptr;
    SafeArrayGetElement(pages, &first, &page);
    name = Narrow(Element(static_cast<IRawElementProviderSimple*>(page)).Text(UIA_NamePropertyId));
  }
  if (pages) SafeArrayDestroy(pages);
  selection->Release();
  return name;
}

// [SECTION] The checks, in the order a pupil meets the window

void Places(HWND window, const Element& root) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::printf("client %ld %ld\n", origin.x, origin.y);
  for (const char* id : {"PageControl1", "Image1", "Panel5", "Panel12", "Panel20", "Button1"}) {
    UiaRect r = Place(FindId(root, id));
    CHECK_IN(r.width > 0 && r.height > 0, id);
    std::printf("rect %s %g %g %g %g\n", id, r.left, r.top, r.width, r.height);
  }
  // A tile where a tile lies (above the picture), the button, nothing of ours outside the window.
  for (const char* id : {"Panel5", "Panel12", "Panel20", "Button1"})
    CHECK_IN(IdAtCentre(root, Place(FindId(root, id))) == id, id);
  CHECK(IdAt(root, -5000.5, -5000.5).empty());
}

void Pages(const Element& root) {
  Element notebook = FindId(root, "PageControl1");
  std::vector<Element> pages = Children(notebook, kTabItemControl);
  CHECK(pages.size() == 20);
  if (pages.size() < 2) return;
  CHECK(Shown(notebook) == "Вопрос 1");
  CHECK(Selected(pages[0]) == TRUE && Selected(pages[1]) == FALSE && Selected(pages[19]) == FALSE);
  CHECK(Select(pages[1]) == S_OK);
  CHECK(Shown(notebook) == "Вопрос 2");
  CHECK(Selected(pages[0]) == FALSE && Selected(pages[1]) == TRUE);
  CHECK(Select(pages[0]) == S_OK && Shown(notebook) == "Вопрос 1");
}

// Question 1 answered right: its group goes, its tile goes and uncovers the picture, whose name counts
// one open tile; question 2 answered wrong: the group goes, the tile stays. What a client still holds
// of a group that went answers "not available".
void Answers(const Element& root) {
  Element notebook = FindId(root, "PageControl1");
  std::vector<Element> pages = Children(notebook, kTabItemControl);
  if (pages.size() < 2) return;
  Element group = FindId(pages[0], "RadioGroup1");
  std::vector<Element> options = Children(group, kRadioButtonControl);
  CHECK(options.size() == 3);
  if (options.size() < 3) return;
  for (const Element& o : options) CHECK(Selected(o) == FALSE);
  Element tile = FindId(root, "Panel1");
  UiaRect tile_place = Place(tile);
  CHECK(Select(options[kRightOption[0]]) == S_OK);

  VARIANT v;
  CHECK(group.simple->GetPropertyValue(UIA_NamePropertyId, &v) == kElementNotAvailable && v.vt == VT_EMPTY);
  CHECK(!FindId(pages[0], "RadioGroup1"));
  CHECK(tile.simple->GetPropertyValue(UIA_NamePropertyId, &v) == kElementNotAvailable);
  CHECK(IdAtCentre(root, tile_place) == "Image1");
  CHECK(Narrow(FindId(root, "Image1").Text(UIA_NamePropertyId)) == kPictureWithOneOpen);

  CHECK(Select(pages[1]) == S_OK);
  std::vector<Element> second = Children(FindId(pages[1], "RadioGroup2"), kRadioButtonControl);
  CHECK(second.size() == 3);
  if (second.size() == 3) CHECK(Select(second[(kRightOption[1] + 1) % 3]) == S_OK);
  CHECK(!FindId(pages[1], "RadioGroup2"));
  CHECK(!Narrow(FindId(root, "Panel2").Text(UIA_NamePropertyId)).empty());
  CHECK(Narrow(FindId(root, "Image1").Text(UIA_NamePropertyId)) == kPictureWithOneOpen);

  // Every call on an option that went, whichever interface: not available, nothing done.
  const Element& gone = options[1];
  IRawElementProviderFragment* next = nullptr;
  UiaRect r;
  SAFEARRAY* id = nullptr;
  BOOL selected = FALSE;
  IUnknown* pattern = nullptr;
  struct Call { const char* what; std::function<HRESULT()> call; } calls[] = {
      {"name", [&] { return gone.simple->GetPropertyValue(UIA_NamePropertyId, &v); }},
      {"parent", [&] { return gone.Fragment()->Navigate(NavigateDirection_Parent, &next); }},
      {"place", [&] { return gone.Fragment()->get_BoundingRectangle(&r); }},
      {"runtime id", [&] { return gone.Fragment()->GetRuntimeId(&id); }},
      {"select", [&] { return Select(gone); }},
      {"is selected", [&] { return Item(gone)->get_IsSelected(&selected); }},
      {"pattern", [&] { return gone.simple->GetPatternProvider(UIA_SelectionItemPatternId, &pattern); }},
  };
  for (const Call& c : calls) CHECK_IN(c.call() == kElementNotAvailable, c.what);
  CHECK(!next && !id && !pattern && !selected);
}

// Arguments no client should send, on live elements: refused, nothing written, nothing crashed.
void BadArguments(const Element& root) {
  Element button = FindId(root, "Button1");
  Element notebook = FindId(root, "PageControl1");
  std::vector<Element> pages = Children(notebook, kTabItemControl);
  IRawElementProviderFragmentRoot* fragment_root = nullptr;
  root.simple->QueryInterface(IID_IRawElementProviderFragmentRoot, reinterpret_cast<void**>(&fragment_root));
  if (!CHECK(fragment_root && !pages.empty())) return;
  auto* selection = notebook.Get<ISelectionProvider>(UIA_SelectionPatternId);
  auto* item = pages[0].Get<ISelectionItemProvider>(UIA_SelectionItemPatternId);
  IRawElementProviderFragment* found = nullptr;
  struct Call { const char* what; std::function<HRESULT()> call; } calls[] = {
      {"property into null", [&] { return button.simple->GetPropertyValue(UIA_NamePropertyId, nullptr); }},
      {"pattern into null", [&] { return button.simple->GetPatternProvider(UIA_InvokePatternId, nullptr); }},
      {"no such direction", [&] { return button.Fragment()->Navigate(static_cast<NavigateDirection>(7), &found); }},
      {"place into null", [&] { return button.Fragment()->get_BoundingRectangle(nullptr); }},
      {"point not a number", [&] { return fragment_root->ElementProviderFromPoint(NAN, 10, &found); }},
      {"point at infinity", [&] { return fragment_root->ElementProviderFromPoint(10, INFINITY, &found); }},
      {"point beyond any screen", [&] { return fragment_root->ElementProviderFromPoint(1e12, 10, &found); }},
      {"point into null", [&] { return fragment_root->ElementProviderFromPoint(10, 10, nullptr); }},
      {"focus into null", [&] { return fragment_root->GetFocus(nullptr); }},
      {"selection into null", [&] { return selection ? selection->GetSelection(nullptr) : S_OK; }},
      {"is selected into null", [&] { return item ? item->get_IsSelected(nullptr) : S_OK; }},
  };
  for (const Call& c : calls) CHECK_IN(c.call() == E_INVALIDARG && !found, c.what);
  // A pattern the node does not have, whatever a client casts the provider to.
  CHECK(Select(button) == kNotSupported);
  if (selection) selection->Release();
  if (item) item->Release();
  fragment_root->Release();
}

// The client's side of the run, on a thread of its own; ends the run through the exit button.
void Client(HWND window) {
  CHECK(SendMessageW(window, WM_GETOBJECT, 0, kRootObjectId) != 0);
  bool invoked = false;
  {
    Element root(g_root.exchange(nullptr));
    if (CHECK(root)) {
      CHECK(IdOf(root) == "Form1");
      Places(window, root);
      Pages(root);
      Answers(root);
      BadArguments(root);
      auto* invoke = FindId(root, "Button1").Get<IInvokeProvider>(UIA_InvokePatternId);
      invoked = CHECK(invoke && invoke->Invoke() == S_OK);
      if (invoke) invoke->Release();
    }
  }
  if (!invoked) PostMessageW(window, WM_CLOSE, 0, 0);  // the run ends either way
}

}  // namespace

int main() {
  std::thread client;
  HHOOK hook = nullptr;
  app::RunHooks hooks;
  hooks.at_stage = [&](tk::RunStage stage) {
    if (stage == tk::RunStage::kFirstPaint) {
      g_window = FindWindowW(L"TForm", nullptr);
      hook = SetWindowsHookExW(WH_CALLWNDPROCRET, AfterProcedure, nullptr, GetCurrentThreadId());
      if (CHECK(g_window && hook)) client = std::thread(Client, g_window);
    } else if (stage == tk::RunStage::kClosing && hook) {
      UnhookWindowsHookEx(hook);
      hook = nullptr;
    }
  };
  int code = app::RunQuiz(hooks);
  if (client.joinable()) client.join();
  CHECK(code == 0);
  std::printf("%d failures\n", wine_test::Failures());
  return wine_test::Failures() == 0 ? 0 : 1;
}
