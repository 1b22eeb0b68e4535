// A UI Automation client in another process, as a screen reader is one: it finds the window's element
// through the core's flat node functions (UiaNodeFromHandle, UiaNavigate, UiaGetPropertyValue) and
// walks down the tree that a server process (this program, started again with "serve") serves from
// a tree shaped as the quiz's window; with "program PATH", the tree the quiz itself serves. The walk
// is made by a third process, the walker, which the driver waits for. Run under Wine.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/uia/uia_server.h"
#include "tests/windows/fake_tree.h"
#include "tests/windows/wine_check.h"

namespace {

constexpr wchar_t kClass[] = L"UiaClientTestServer";
constexpr wchar_t kReady[] = L"Local\\logic-quiz-uia-client-test-ready";
constexpr wchar_t kWalking[] = L"Local\\logic-quiz-uia-client-test-walking";

// Sent by the client: the first question is answered (its group goes) and a tile is removed.
constexpr UINT kAnswer = WM_APP + 1;

backend::uia::UiaServer* g_server = nullptr;
wine_test::FakeQuiz* g_quiz = nullptr;
std::vector<std::unique_ptr<wine_test::FakeNode>> g_gone;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (g_server && g_server->Handle(message, wparam, lparam, &result)) return result;
  if (message == WM_CLOSE) PostQuitMessage(0);
  if (message == kAnswer && g_quiz) {
    g_gone.push_back(g_quiz->notebook->At(0).Remove(*g_quiz->group));
    g_gone.push_back(g_quiz->form->Remove(*g_quiz->tiles[11]));
    g_quiz->picture->SetName("Картинка: открыто 1 из 20");
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The server: the window, its tree, and the message loop until it is closed.
int Serve() {
  wine_test::FakeQuiz quiz;
  WNDCLASSW c{};
  c.lpfnWndProc = Procedure;
  c.hInstance = GetModuleHandleW(nullptr);
  c.lpszClassName = kClass;
  RegisterClassW(&c);
  HWND window = CreateWindowExW(0, kClass, L"Тест", WS_OVERLAPPEDWINDOW, 100, 80, 640, 480, nullptr, nullptr, c.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  backend::uia::UiaServer server(window, *quiz.form);
  g_server = &server;
  g_quiz = &quiz;
  HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, kReady);
  if (ready) SetEvent(ready);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  g_server = nullptr;
  g_quiz = nullptr;
  DestroyWindow(window);
  return 0;
}

// [SECTION] The client's side: the core's flat functions, declared from their documentation.

DECLARE_HANDLE(HUIANODE);
struct UiaCondition {
  int condition_type;  // ConditionType_True: 0
};
struct UiaCacheRequest {
  UiaCondition* view_condition;
  int scope;  // TreeScope_Element: 1
  PROPERTYID* properties;
  int property_count;
  PATTERNID* patterns;
  int pattern_count;
  int element_mode;  // AutomationElementMode_Full: 1
};
using NodeFromHandleFn = HRESULT(WINAPI*)(HWND, HUIANODE*);
using GetPropertyValueFn = HRESULT(WINAPI*)(HUIANODE, PROPERTYID, VARIANT*);
using NavigateFn = HRESULT(WINAPI*)(HUIANODE, NavigateDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*);
using NodeReleaseFn = BOOL(WINAPI*)(HUIANODE);

struct Client {
  NodeFromHandleFn node_from_handle;
  GetPropertyValueFn get_property_value;
  NavigateFn navigate;
  NodeReleaseFn node_release;

  std::wstring Text(HUIANODE node, PROPERTYID id) const {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(get_property_value(node, id, &v)) || v.vt != VT_BSTR) return L"<none>";
    std::wstring s(v.bstrVal, SysStringLen(v.bstrVal));
    VariantClear(&v);
    return s;
  }
  int Int(HUIANODE node, PROPERTYID id) const {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(get_property_value(node, id, &v))) return -1;
    return v.vt == VT_I4 ? v.lVal : v.vt == VT_BOOL ? (v.boolVal ? 1 : 0) : -1;
  }
  // The node in `direction` from `node`, or null; the core hands it back as the first of its data.
  HUIANODE Go(HUIANODE node, NavigateDirection direction) const {
    UiaCondition all{0};
    UiaCacheRequest request{&all, 1, nullptr, 0, nullptr, 0, 1};
    SAFEARRAY* data = nullptr;
    BSTR structure = nullptr;
    HUIANODE found = nullptr;
    if (SUCCEEDED(navigate(node, direction, &all, &request, &data, &structure)) && data) {
      VARIANT v;
      VariantInit(&v);
      LONG at[2] = {0, 0};
      if (SUCCEEDED(SafeArrayGetElement(data, at, &v))) {
        if (v.vt == VT_I4) found = reinterpret_cast<HUIANODE>(static_cast<INT_PTR>(v.lVal));
        if (v.vt == VT_I8) found = reinterpret_cast<HUIANODE>(static_cast<INT_PTR>(v.llVal));
      }
      SafeArrayDestroy(data);
    }
    SysFreeString(structure);
    return found;
  }
};

std::string Narrow(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

template <class Fn>
void Find(HMODULE core, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(core, name)));
}

// Walks what the server serves, element by element, against the tree it serves.
void Walk(const Client& client, HWND window) {
  wine_test::FakeQuiz quiz;  // the same tree as the server's, for the names
  HUIANODE root = nullptr;
  CHECK(SUCCEEDED(client.node_from_handle(window, &root)) && root);
  if (!root) return;
  CHECK(Narrow(client.Text(root, UIA_AutomationIdPropertyId)) == "Form1");  // ours, not only the host's
  HUIANODE notebook = client.Go(root, NavigateDirection_FirstChild);
  CHECK(notebook);
  if (!notebook) return;
  CHECK(Narrow(client.Text(notebook, UIA_AutomationIdPropertyId)) == "PageControl1");
  CHECK(client.Int(notebook, UIA_ControlTypePropertyId) == backend::uia::kTabControl);
  // The twenty pages, by their names exactly, one after the other.
  int pages = 0;
  for (HUIANODE tab = client.Go(notebook, NavigateDirection_FirstChild); tab;) {
    ++pages;
    CHECK_IN(Narrow(client.Text(tab, UIA_NamePropertyId)) == quiz.notebook->At(pages - 1).Name(), std::to_string(pages).c_str());
    CHECK(client.Int(tab, UIA_ControlTypePropertyId) == backend::uia::kTabItemControl);
    if (pages == 1) {
      // The open question's group and its options, by their words.
      HUIANODE group = client.Go(tab, NavigateDirection_FirstChild);
      CHECK(group && client.Int(group, UIA_ControlTypePropertyId) == backend::uia::kGroupControl);
      HUIANODE option = group ? client.Go(client.Go(group, NavigateDirection_FirstChild), NavigateDirection_NextSibling) : nullptr;
      CHECK(option && Narrow(client.Text(option, UIA_NamePropertyId)) == quiz.options[0]->Name());
      CHECK(option && client.Int(option, UIA_ControlTypePropertyId) == backend::uia::kRadioButtonControl);
    }
    HUIANODE next = client.Go(tab, NavigateDirection_NextSibling);
    client.node_release(tab);
    tab = next;
  }
  CHECK(pages == 20);
  HUIANODE last = client.Go(root, NavigateDirection_LastChild);
  CHECK(last && Narrow(client.Text(last, UIA_NamePropertyId)) == quiz.author->Name());
  HUIANODE button = last ? client.Go(last, NavigateDirection_PreviousSibling) : nullptr;
  CHECK(button && client.Int(button, UIA_ControlTypePropertyId) == backend::uia::kButtonControl);
  client.node_release(notebook);
  client.node_release(root);
}

// After an answer the tree is read as it is now: the group gone from its page, the picture's new
// name, one tile fewer.
void WalkAfterAnswer(const Client& client, HWND window) {
  CHECK(SendMessageW(window, kAnswer, 0, 0) == 1);
  HUIANODE root = nullptr;
  CHECK(SUCCEEDED(client.node_from_handle(window, &root)) && root);
  if (!root) return;
  HUIANODE notebook = client.Go(root, NavigateDirection_FirstChild);
  CHECK(notebook);
  if (!notebook) return;
  HUIANODE first_page = client.Go(notebook, NavigateDirection_FirstChild);
  CHECK(first_page && !client.Go(first_page, NavigateDirection_FirstChild));
  if (first_page) client.node_release(first_page);
  int tiles = 0;
  for (HUIANODE e = client.Go(notebook, NavigateDirection_NextSibling); e;) {
    int type = client.Int(e, UIA_ControlTypePropertyId);
    if (type == backend::uia::kImageControl) CHECK(Narrow(client.Text(e, UIA_NamePropertyId)) == "Картинка: открыто 1 из 20");
    if (type == backend::uia::kPaneControl) ++tiles;
    CHECK(Narrow(client.Text(e, UIA_AutomationIdPropertyId)) != "Panel12");
    HUIANODE next = client.Go(e, NavigateDirection_NextSibling);
    client.node_release(e);
    e = next;
  }
  CHECK(tiles == 19);
  client.node_release(root);
}

// The program's tree as served: the window, the notebook with its twenty pages, the open question's
// options and the button.
void WalkProgram(const Client& client, HWND window) {
  HUIANODE root = nullptr;
  CHECK(SUCCEEDED(client.node_from_handle(window, &root)) && root);
  if (!root) return;
  CHECK(Narrow(client.Text(root, UIA_AutomationIdPropertyId)) == "Form1");
  int pages = 0, options = 0;
  bool button = false;
  for (HUIANODE e = client.Go(root, NavigateDirection_FirstChild); e;) {
    std::string id = Narrow(client.Text(e, UIA_AutomationIdPropertyId));
    if (id == "Button1") button = client.Int(e, UIA_ControlTypePropertyId) == backend::uia::kButtonControl;
    if (id == "PageControl1") {
      CHECK(client.Int(e, UIA_ControlTypePropertyId) == backend::uia::kTabControl);
      for (HUIANODE tab = client.Go(e, NavigateDirection_FirstChild); tab;) {
        ++pages;
        CHECK(client.Int(tab, UIA_ControlTypePropertyId) == backend::uia::kTabItemControl);
        CHECK_IN(!Narrow(client.Text(tab, UIA_NamePropertyId)).empty(), std::to_string(pages).c_str());
        HUIANODE group = pages == 1 ? client.Go(tab, NavigateDirection_FirstChild) : nullptr;
        for (HUIANODE o = group ? client.Go(group, NavigateDirection_FirstChild) : nullptr; o;) {
          options += client.Int(o, UIA_ControlTypePropertyId) == backend::uia::kRadioButtonControl;
          HUIANODE next = client.Go(o, NavigateDirection_NextSibling);
          client.node_release(o);
          o = next;
        }
        if (group) client.node_release(group);
        HUIANODE next = client.Go(tab, NavigateDirection_NextSibling);
        client.node_release(tab);
        tab = next;
      }
    }
    HUIANODE next = client.Go(e, NavigateDirection_NextSibling);
    client.node_release(e);
    e = next;
  }
  CHECK(pages == 20);
  CHECK(options >= 2);  // the open question's choices
  CHECK(button);
  client.node_release(root);
}

// The walker: a process of its own, so that a walk stuck inside Wine can be ended without the server.
int RunWalker(const std::wstring& what, HWND window) {
  HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
  Client client{};
  Find(core, "UiaNodeFromHandle", client.node_from_handle);
  Find(core, "UiaGetPropertyValue", client.get_property_value);
  Find(core, "UiaNavigate", client.navigate);
  Find(core, "UiaNodeRelease", client.node_release);
  CHECK(client.node_from_handle && client.get_property_value && client.navigate && client.node_release);
  if (!client.navigate) return 1;
  bool program = what.starts_with(L"walk-program");
  if (what.ends_with(L"-until-killed")) {
    // Walks again and again, and says so after the first walk: the driver ends it in the next.
    HANDLE walking = OpenEventW(EVENT_MODIFY_STATE, FALSE, kWalking);
    for (;;) {
      program ? WalkProgram(client, window) : Walk(client, window);
      if (walking) SetEvent(walking);
    }
  }
  if (program) {
    WalkProgram(client, window);
  } else {
    Walk(client, window);
    WalkAfterAnswer(client, window);
  }
  return wine_test::Failures() == 0 ? 0 : 1;
}

// [SECTION] The driver: the server started, walked by a walker, closed

struct Process {
  PROCESS_INFORMATION info{};
  explicit operator bool() const { return info.hProcess != nullptr; }
  DWORD ExitCode() const {
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
  // A process still running is ended, and gone by the time this returns.
  ~Process() {
    if (!info.hProcess) return;
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT && TerminateProcess(info.hProcess, 1))
      WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
};

void Start(std::wstring command, Process& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  CHECK(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process.info));
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// What a server is and how it says it is ready.
struct Served {
  std::wstring command;
  const wchar_t* window_class;
  const wchar_t* walk;  // the walker's mode
  bool signals_ready;   // our own server sets kReady; the quiz is ready once idle
};

// How long one walk may take. It takes about a second on an idle machine, and three on two cores kept
// busy by others; a walk past this is stuck.
constexpr DWORD kWalkMs = 20000;

enum class Attempt { kDone, kStuckInWine };

// A walker on the server's window, waited for until it has ended; or, `dying`, until it is walking
// for the second time, and then ended in the middle of that walk, as a reader that crashes.
Attempt WalkBy(const Served& served, const std::wstring& self, HWND window, bool dying) {
  HANDLE walking = dying ? CreateEventW(nullptr, TRUE, FALSE, kWalking) : nullptr;
  ULONGLONG started = GetTickCount64();
  Process walker;
  Start(Quoted(self) + L" " + served.walk + (dying ? L"-until-killed " : L" ") +
            std::to_wstring(reinterpret_cast<UINT_PTR>(window)),
        walker);
  DWORD waited = WAIT_FAILED;
  if (walker) {
    // The dying one's first walk done, or it ended; the other one ended. (No handle twice in one wait.)
    HANDLE either[2] = {dying ? walking : walker.info.hProcess, walker.info.hProcess};
    waited = WaitForMultipleObjects(dying ? 2 : 1, either, FALSE, kWalkMs);
  }
  if (walking) CloseHandle(walking);
  if (!walker) return Attempt::kDone;
  if (waited == WAIT_TIMEOUT) {
    DWORD_PTR answer = 0;
    bool answers = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
    CHECK_IN(answers, "the server's window stopped answering while a client waited on it");
    if (answers)
      std::printf("the walk was stuck after %lu s while the server's window answered: made again\n", kWalkMs / 1000);
    return answers ? Attempt::kStuckInWine : Attempt::kDone;
  }
  if (dying) {
    CHECK_IN(waited == WAIT_OBJECT_0, "the walker to be ended ended by itself");
    return Attempt::kDone;  // ended here, in the middle of its next walk
  }
  std::printf("walked in %llu ms\n", GetTickCount64() - started);
  CHECK(walker.ExitCode() == 0);
  return Attempt::kDone;
}

// One attempt on a new server: a client that dies in the middle of its walk, then one that walks it
// all, then the window closed as a user closes it, and the server's exit code 0.
//
// Under Wine 8 a walk can stay stuck for good while the server stays well: when the server's last
// stub of an interface is released, Wine's RPC runtime unregisters the interface and waits for the
// calls on it to end, and a call that ends while it makes its event is missed, so the wait and the
// client's release wait for ever (RpcServerUnregisterIf on the server's side, seen in the backtraces
// of both processes; a starved CPU makes the race likely). The server's window still answers then,
// and the attempt is made again; a server whose window does not answer is blocked, and fails.
Attempt WalkOnce(const Served& served, const std::wstring& self) {
  HANDLE ready = served.signals_ready ? CreateEventW(nullptr, TRUE, FALSE, kReady) : nullptr;
  Process server;
  Start(served.command, server);
  if (server && ready) {
    HANDLE either[2] = {ready, server.info.hProcess};
    CHECK(WaitForMultipleObjects(2, either, FALSE, 30000) == WAIT_OBJECT_0);
  } else if (server) {
    CHECK(WaitForInputIdle(server.info.hProcess, 60000) == 0);  // its window is made by then
  }
  if (ready) CloseHandle(ready);
  if (!server) return Attempt::kDone;
  HWND window = FindWindowW(served.window_class, nullptr);
  CHECK(window);
  if (!window) return Attempt::kDone;

  for (bool dying : {true, false})
    if (WalkBy(served, self, window, dying) == Attempt::kStuckInWine) return Attempt::kStuckInWine;
  PostMessageW(window, WM_CLOSE, 0, 0);
  CHECK(WaitForSingleObject(server.info.hProcess, 30000) == WAIT_OBJECT_0);
  CHECK(server.ExitCode() == 0);
  return Attempt::kDone;
}

int Drive(const Served& served, const std::wstring& self) {
  constexpr int kAttempts = 5;
  Attempt attempt = Attempt::kStuckInWine;
  for (int i = 0; i < kAttempts && attempt == Attempt::kStuckInWine && wine_test::Failures() == 0; ++i)
    attempt = WalkOnce(served, self);
  CHECK_IN(attempt == Attempt::kDone, "stuck in every attempt");
  std::printf("%d failures\n", wine_test::Failures());
  return wine_test::Failures() == 0 ? 0 : 1;
}

}  // namespace

// uia_client_test                 walks a tree shaped as the quiz's, served by this program ("serve")
// uia_client_test program PATH    walks the quiz's own, served by the program at PATH (77: not built)
// Each walk is made by a walker process ("walk HWND", "walk-program HWND"), and first by one ended
// in the middle of its walks (the same with "-until-killed").
int wmain(int argc, wchar_t** argv) {
  std::wstring mode = argc > 1 ? argv[1] : L"";
  if (argc == 1) return Drive({Quoted(argv[0]) + L" serve", kClass, L"walk", true}, argv[0]);
  if (mode == L"serve") return Serve();
  if (mode.starts_with(L"walk") && argc > 2)
    return RunWalker(mode, reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[2], nullptr, 10))));
  if (mode == L"program" && argc > 2) {
    std::wstring program = argv[2];
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return 77;
    return Drive({Quoted(program), L"TForm", L"walk-program", false}, argv[0]);
  }
  std::printf("usage: uia_client_test [program PATH]\n");
  return 2;
}
