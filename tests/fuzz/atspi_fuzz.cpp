// libFuzzer entry for the accessibility bridge's handlers: whatever a process on the accessibility bus
// sends must be answered (a reply or an error) without crashing, hanging or leaking. Each input is one
// method call built from its bytes (interface, method, object path, signature and body), sent by a
// client connection to the bridge's own connection over a socket pair: no bus daemon, but the same
// sd-bus dispatch, signature checks and property machinery as on a real bus. Bodies hold containers too
// (arrays, structs, dictionaries), so that the Collection interface's match rules, of any size and
// shape, reach the bridge. The tree served is a small
// window of every control kind with an answering handler, built afresh for each input. (What the
// bridge tells afterwards goes to its own accessibility bus, which it has none of here: the
// comparison behind it is tested on its own, without a bus.)
#include <systemd/sd-bus.h>
#include <systemd/sd-id128.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/atspi/atspi_bridge.h"
#include "backend/atspi/atspi_interfaces.h"
#include "backend/headless/headless_platform.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/page_control.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/tab_sheet.h"
#include "toolkit/core/core_state.h"
#include "toolkit/core/notify.h"
#include "toolkit/reader/form_reader.h"

extern const unsigned char fuzz_picture[];
extern const unsigned long fuzz_picture_size;

namespace {

using tk::a11y::Node;

constexpr char kWindow[] = R"({"PixelsPerInch": 96, "TextHeight": 13, "Form": {"class": "TFuzzForm", "name": "F",
  "Width": 400, "Height": 300, "Caption": "Окно", "children": [
  {"class": "TImage", "name": "Image1", "Left": 200, "Top": 10, "Width": 16, "Height": 16, "Picture": "picture.jpg"},
  {"class": "TLabel", "name": "Label1", "Left": 8, "Top": 4, "Caption": "Автор: ё"},
  {"class": "TPanel", "name": "Panel1", "Left": 200, "Top": 10, "Width": 8, "Height": 8, "Caption": "1"},
  {"class": "TPageControl", "name": "PageControl1", "Left": 8, "Top": 30, "Width": 180, "Height": 200,
   "ActivePage": "TabSheet1", "TabOrder": 1, "children": [
    {"class": "TTabSheet", "name": "TabSheet1", "Caption": "Вопрос 1", "children": [
      {"class": "TRadioGroup", "name": "RadioGroup1", "Left": 4, "Top": 4, "Width": 160, "Height": 120,
       "Caption": "Что?", "Items": ["да", "нет", "не знаю"], "TabOrder": 0, "OnClick": "RadioGroup1Click"}]},
    {"class": "TTabSheet", "name": "TabSheet2", "Caption": "Вопрос 2", "children": [
      {"class": "TRadioGroup", "name": "RadioGroup2", "Left": 4, "Top": 4, "Width": 160, "Height": 120,
       "Caption": "", "Items": ["а", "б"], "TabOrder": 0, "OnClick": "RadioGroup1Click"}]}]},
  {"class": "TButton", "name": "Button1", "Left": 250, "Top": 250, "Width": 60, "Height": 24, "Caption": "Выход",
   "TabOrder": 2, "OnClick": "Button1Click"}]}})";

class TFuzzForm : public tk::TForm {
 public:
  tk::TPanel* Panel1 = nullptr;
  tk::TImage* Image1 = nullptr;
  // An answer: the group goes, and for the first option the tile; the page is described.
  void RadioGroup1Click(tk::TComponent* sender) {
    auto* group = static_cast<tk::TRadioGroup*>(sender);
    if (group->ItemIndex() == 0) Panel1->SetVisible(false);
    group->Parent()->SetHint("Ответ дан");
    Image1->SetHint("Открыто: 1");
    group->SetVisible(false);
  }
  void Button1Click(tk::TComponent*) { Close(); }

  std::string_view ClassName() const override { return "TFuzzForm"; }
  std::string_view DescriptionName() const override { return "fuzz.json"; }
  const tk::FormBindings& Bindings() const override {
    static const tk::FormBindings b = std::move(tk::FormBindings()
                                                    .Field("Panel1", &TFuzzForm::Panel1)
                                                    .Field("Image1", &TFuzzForm::Image1)
                                                    .Handler("RadioGroup1Click", &TFuzzForm::RadioGroup1Click)
                                                    .Handler("Button1Click", &TFuzzForm::Button1Click));
    return b;
  }
};

// The application: the root, holding the window.
class Root : public Node {
 public:
  Root() : Node(tk::NewNodeId()) {}
  tk::a11y::Role GetRole() const override { return tk::a11y::Role::Application; }
  std::string Name() const override { return "fuzz"; }
  tk::a11y::States GetStates() const override { return tk::a11y::kEnabled | tk::a11y::kVisible; }
  tk::Rect Bounds() const override { return {}; }
  Node* Parent() const override { return nullptr; }
  int ChildCount() const override { return form ? 1 : 0; }
  Node* Child(int index) const override { return form && index == 0 ? &form->Accessible() : nullptr; }
  TFuzzForm* form = nullptr;
};

class Host : public tk::a11y::Host {
 public:
  Node& Root() override { return root; }
  tk::Point ClientOriginOnScreen(const Node&) override { return {100, 50}; }
  void KeyUnclaimed(const tk::KeyInput&) override {}
  ::Root root;
};

// Two ends of one socket: the client sends what the input says, the server is the bridge's.
struct Connection {
  sd_bus* server = nullptr;
  sd_bus* client = nullptr;
};

[[noreturn]] void Fail(const char* what, int r) {
  std::fprintf(stderr, "atspi_fuzz: %s: %s\n", what, std::strerror(-r));
  std::abort();
}

void Pump(Connection& c, const bool& done, const char* what) {
  // Both ends in this thread, on a socket pair: each round moves whatever is ready. A call still
  // unanswered when neither end has anything left to do was dropped. `done` is set by the reply's
  // handler, inside sd_bus_process.
  int idle = 0;
  while (!done) {
    int a = sd_bus_process(c.server, nullptr), b = sd_bus_process(c.client, nullptr);
    if (a < 0) Fail("the bridge's end failed", a);
    if (b < 0) Fail("the client's end failed", b);
    idle = (a == 0 && b == 0) ? idle + 1 : 0;
    if (idle > 1000) {
      std::fprintf(stderr, "atspi_fuzz: no answer to %s\n", what);
      std::abort();
    }
  }
}

Connection& Connect(atspi::AtspiBridge& bridge) {
  static Connection c;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) < 0) Fail("socketpair", -errno);
  sd_id128_t id;
  int r = sd_id128_randomize(&id);
  if (r >= 0) r = sd_bus_new(&c.server);
  if (r >= 0) r = sd_bus_set_fd(c.server, fds[0], fds[0]);
  if (r >= 0) r = sd_bus_set_server(c.server, 1, id);
  if (r >= 0) r = sd_bus_set_anonymous(c.server, 1);
  if (r >= 0) r = bridge.Serve(c.server);
  if (r >= 0) r = sd_bus_start(c.server);
  if (r >= 0) r = sd_bus_new(&c.client);
  if (r >= 0) r = sd_bus_set_fd(c.client, fds[1], fds[1]);
  if (r >= 0) r = sd_bus_set_anonymous(c.client, 1);
  if (r >= 0) r = sd_bus_start(c.client);
  if (r < 0) Fail("connecting the two ends", r);
  while (sd_bus_is_ready(c.client) <= 0 || sd_bus_is_ready(c.server) <= 0) {
    int a = sd_bus_process(c.server, nullptr), b = sd_bus_process(c.client, nullptr);
    if (a < 0 || b < 0) Fail("authenticating", a < 0 ? a : b);
  }
  return c;
}

struct Method {
  std::string interface;
  std::string member;
  std::string signature;  // what it takes
};

// Every method the bridge serves, read from its own tables, and what sd-bus serves beside them.
const std::vector<Method>& Methods() {
  static const std::vector<Method> methods = [] {
    std::vector<Method> all;
    atspi::ForEachMember([&](const atspi::Member& m) {
      if (!m.property) all.push_back({m.interface, m.name, m.signature});
    });
    constexpr char kProps[] = "org.freedesktop.DBus.Properties";
    all.insert(all.end(), {{kProps, "Get", "ss"},
                           {kProps, "GetAll", "s"},
                           {kProps, "Set", "ssv"},
                           {"org.freedesktop.DBus.Introspectable", "Introspect", ""},
                           {"org.freedesktop.DBus.Peer", "Ping", ""}});
    return all;
  }();
  return methods;
}

// Property calls name real interfaces and properties more often than chance would.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    atspi::ForEachMember([&](const atspi::Member& m) {
      if (all.empty() || all.back() != m.interface) all.push_back(m.interface);
      if (m.property) all.push_back(m.name);
    });
    return all;
  }();
  return names;
}

// Reads the input front to back; past its end everything is zero.
class Input {
 public:
  // `paths`: the nodes' paths, which object path arguments name more often than chance would.
  Input(const std::uint8_t* data, std::size_t size, std::vector<std::string> paths)
      : data_(data), size_(size), paths_(std::move(paths)) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
  // A string of up to 255 bytes, as the input has them (sd-bus refuses invalid UTF-8 and NULs itself).
  std::string String() {
    std::string s;
    for (int n = Byte(); n > 0 && at_ < size_; --n) s += static_cast<char>(Byte());
    return s;
  }
  const char* Name() {
    std::uint8_t b = Byte();
    const std::vector<std::string>& names = Names();
    if (b < 2 * names.size()) return names[b % names.size()].c_str();
    name_ = String();
    return name_.c_str();
  }
  std::string Path() {
    std::uint8_t b = Byte();
    return b < 2 * paths_.size() ? paths_[b % paths_.size()] : String();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
  std::string name_;
  std::vector<std::string> paths_;
};

// The length of the one complete type `signature` starts with; 0 for none.
std::size_t TypeLength(std::string_view signature) {
  if (signature.empty()) return 0;
  if (signature[0] == 'a') {
    std::size_t element = TypeLength(signature.substr(1));
    return element ? element + 1 : 0;
  }
  if (signature[0] != '(' && signature[0] != '{') return 1;
  char close = signature[0] == '(' ? ')' : '}';
  std::size_t at = 1;
  while (at < signature.size() && signature[at] != close) {
    std::size_t inner = TypeLength(signature.substr(at));
    if (!inner) return 0;
    at += inner;
  }
  return at < signature.size() ? at + 1 : 0;
}

bool AppendBody(sd_bus_message* m, std::string_view signature, Input& in);

// Appends one value of the complete type `type` taken from the input: a basic value, a variant of a
// basic type, or a container of such (an array of up to 11 elements, as many as a match rule's sets
// need to reach past every state and role); false when sd-bus refuses one.
bool AppendValue(sd_bus_message* m, std::string_view type, Input& in) {
  char t = type[0];
  int r = 0;
  switch (t) {
    case 'i': case 'u': case 'n': case 'q': case 'y': case 'h': {
      std::uint32_t w = in.Word();
      if (t == 'h') w = 0;  // a descriptor of ours, not one from the input
      return sd_bus_message_append_basic(m, t, &w) >= 0;
    }
    case 'b': {
      int b = in.Byte() & 1;
      return sd_bus_message_append_basic(m, 'b', &b) >= 0;
    }
    case 'x': case 't': case 'd': {
      std::uint64_t q = (std::uint64_t{in.Word()} << 32) | in.Word();
      return sd_bus_message_append_basic(m, t, &q) >= 0;
    }
    case 's': case 'o': case 'g': {
      std::string s = t == 's' ? in.Name() : t == 'o' ? in.Path() : in.String();
      return sd_bus_message_append_basic(m, t, s.c_str()) >= 0;
    }
    case 'v': {
      // A variant of one basic type, chosen by the input.
      static const char kBasic[] = "ibsud";
      char inner[2] = {kBasic[in.Byte() % 5], 0};
      r = sd_bus_message_open_container(m, 'v', inner);
      if (r < 0 || !AppendBody(m, inner, in)) return false;
      return sd_bus_message_close_container(m) >= 0;
    }
    case 'a': {
      std::string element(type.substr(1));
      if (sd_bus_message_open_container(m, 'a', element.c_str()) < 0) return false;
      for (int n = in.Byte() % 12; n > 0; --n)
        if (!AppendValue(m, element, in)) return false;
      return sd_bus_message_close_container(m) >= 0;
    }
    case '(': case '{': {
      std::string inner(type.substr(1, type.size() - 2));
      if (sd_bus_message_open_container(m, t == '(' ? 'r' : 'e', inner.c_str()) < 0) return false;
      return AppendBody(m, inner, in) && sd_bus_message_close_container(m) >= 0;
    }
    default:
      return false;
  }
}

// Appends values of `signature` taken from the input; false when sd-bus refuses one.
bool AppendBody(sd_bus_message* m, std::string_view signature, Input& in) {
  while (!signature.empty()) {
    std::size_t length = TypeLength(signature);
    if (!length || !AppendValue(m, signature.substr(0, length), in)) return false;
    signature.remove_prefix(length);
  }
  return true;
}

// Every node under `root`, made known to the bridge as if a client had walked the tree.
std::vector<Node*> KnowEveryNode(atspi::AtspiBridge& bridge, Connection& c, Node& root) {
  std::vector<Node*> nodes;
  auto walk = [&](auto& self, Node& node) -> void {
    nodes.push_back(&node);
    for (int i = 0; i < node.ChildCount(); ++i)
      if (Node* child = node.Child(i)) self(self, *child);
  };
  walk(walk, root);
  sd_bus_message* scratch = nullptr;
  if (sd_bus_message_new_method_call(c.client, &scratch, nullptr, "/", "x.y", "z") < 0) Fail("a scratch message", -ENOMEM);
  for (Node* node : nodes) bridge.AppendReference(scratch, node);
  sd_bus_message_unref(scratch);
  return nodes;
}

// The object a call goes to: the root, the bridge's other objects, a node's path, or nonsense.
std::string PathOfCall(Input& in, atspi::AtspiBridge& bridge, const std::vector<Node*>& nodes) {
  switch (std::uint8_t p = in.Byte(); p % 8) {
    case 0: return "/org/a11y/atspi/accessible/root";
    case 1: return "/org/a11y/atspi/null";
    case 2: return "/org/a11y/atspi/cache";
    case 3: return "/org/a11y/atspi/accessible/" + in.String();
    case 4: return in.String();
    default: return bridge.PathOf(*nodes[in.Byte() % nodes.size()]);
  }
}

// One method call taken from the input, sent and answered.
void CallOnce(Input& in, atspi::AtspiBridge& bridge, Connection& c, const std::vector<Node*>& nodes) {
  const Method& method = Methods()[in.Byte() % Methods().size()];
  std::string path = PathOfCall(in, bridge, nodes);
  std::string signature = (in.Byte() & 3) == 0 ? in.String() : method.signature;
  sd_bus_message* m = nullptr;
  if (sd_bus_message_new_method_call(c.client, &m, nullptr, path.c_str(), method.interface.c_str(),
                                     method.member.c_str()) < 0)
    return;  // a path sd-bus will not send
  bool done = false;
  auto answered = [](sd_bus_message*, void* flag, sd_bus_error*) {
    *static_cast<bool*>(flag) = true;
    return 0;
  };
  if (AppendBody(m, signature, in) && sd_bus_call_async(c.client, nullptr, m, answered, &done, 0) >= 0)
    Pump(c, done, method.member.c_str());
  sd_bus_message_unref(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  backend::StartHeadlessPlatform(backend::FontChoice::kMadeUp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Host host;
  static atspi::AtspiBridge bridge(host);
  static Connection& c = Connect(bridge);
  tk::a11y::SetObserver(&bridge);

  const tk::ResourceList resources{{{"picture.jpg", {fuzz_picture, fuzz_picture_size}}}};
  auto form = std::make_unique<TFuzzForm>();
  tk::ReadFormText(*form, kWindow, "fuzz.json", resources);
  form->SetAccessibleParent(&host.root);
  form->Show();
  host.root.form = form.get();

  std::vector<Node*> nodes = KnowEveryNode(bridge, c, host.root);

  // Several calls per input: an action may change what the next one finds.
  std::vector<std::string> paths;
  for (Node* node : nodes) paths.push_back(bridge.PathOf(*node));
  Input in(data, size, std::move(paths));
  for (int calls = 1 + in.Byte() % 4; calls > 0; --calls) CallOnce(in, bridge, c, nodes);

  host.root.form = nullptr;
  form.reset();
  tk::a11y::SetObserver(nullptr);
  return 0;
}
