/*
 * Gives a test its own accessibility bus, in one of two shapes: a private session bus on which the
 * at-spi launcher makes the accessibility bus, or a bare dbus-daemon that is published directly.
 * Clients find the bus through the AT_SPI_BUS property on the X root window, so that property is
 * cleared, set and read along with the processes. Sockets lie in a temporary folder that lives as
 * long as the object. Questions to the buses go through dbus-send, whose printed answers are
 * searched as text. The destructor takes down whatever was started, including after a start that
 * failed halfway.
 */
#include "accessibility_bus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

constexpr char kLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kBusConfig[] = "/usr/share/defaults/at-spi2/accessibility.conf";

// Asks a process we started to end, and waits; killed if it does not.
void Stop(ChildProcess& process) {
  if (!process.Running()) return;
  kill(process.pid(), SIGTERM);
  if (!process.WaitForExit(std::chrono::seconds(5))) process.Kill();
}

// Runs dbus-send on the bus at `address` with `args`; its printed answer, nullopt when the call failed.
std::optional<std::string> Send(const std::string& address, const std::vector<std::string>& args) {
  // The command goes through a shell, and the single quotes keep each argument whole; neither the
  // address nor an argument may hold a single quote itself.
  std::string command = "dbus-send --bus='" + address + "' --print-reply --reply-timeout=5000";
  for (const std::string& arg : args) command += " '" + arg + "'";
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) text += line;
  // The exit status tells an error reply from a real answer, so text printed before a failure is
  // dropped.
  if (pclose(pipe) != 0) return std::nullopt;
  return text;
}

// The registry's process on the accessibility bus at `address`, 0 when none answers. The bus starts it
// on first use, so it is ours to stop; it may outlive its bus, and must not outlive the test.
pid_t RegistryPid(const std::string& address) {
  // The question goes to the bus daemon itself, which answers with an error when nobody owns the
  // registry's name; asking therefore does not start a registry.
  std::string command = "dbus-send --bus='" + address +
                        "' --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                        "org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.atspi.Registry 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  char line[256];
  long pid = 0;
  // The pid follows "uint32 ", seven characters: "uint32 4711" gives 4711. Without such a line it
  // stays 0.
  while (std::fgets(line, sizeof line, pipe))
    if (const char* at = std::strstr(line, "uint32 ")) pid = std::atol(at + 7);
  pclose(pipe);
  return static_cast<pid_t>(pid);
}

}  // namespace

// Gives nullopt when the display cannot be opened, the property is absent or it is not made of
// 8-bit items. A property that exists but is empty gives an empty string instead, so callers have
// to tell the two apart. The length asked for counts 32-bit units, so up to 256 KiB are read.
std::optional<std::string> RootString(const char* name) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> value;
  if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1 << 16, False,
                         AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
      type != None && data && format == 8)
    value.emplace(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  XCloseDisplay(display);
  return value;
}

// Without a value the property is deleted, not set to an empty string. Nothing reports a display
// that could not be opened.
void SetRootString(const char* name, const std::optional<std::string>& value) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Atom atom = XInternAtom(display, name, False);
  if (value)
    XChangeProperty(display, DefaultRootWindow(display), atom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value->data()), static_cast<int>(value->size()));
  else
    XDeleteProperty(display, DefaultRootWindow(display), atom);
  XCloseDisplay(display);  // flushes
}

AccessibilityBus::AccessibilityBus() {
  char dir[] = "/tmp/quiz-a11y-XXXXXX";
  // On failure dir_ stays empty; the factories check for that, and the destructor then removes
  // nothing.
  if (mkdtemp(dir)) dir_ = dir;
}

// The order matters. The sandbox's proxy is a client of the bus and goes first; KillBus needs the
// bus still answering and the launcher still running to find their processes. The session daemon,
// on which the launcher depends, ends after it. The property is cleared once nobody is left to
// publish it, and the folder with the sockets goes last.
AccessibilityBus::~AccessibilityBus() {
  if (sandbox_) Stop(*sandbox_);
  KillBus();
  if (launcher_) Stop(*launcher_);
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) Stop(*it);
  SetRootString("AT_SPI_BUS", std::nullopt);
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

// Returns true only once the socket exists, so callers may hand out the address at once.
// `accessibility` decides who owns the daemon: bus_, which KillBus can end on its own, or
// processes_, which lasts until the destructor. `error` must not be null.
bool AccessibilityBus::StartDaemon(const std::vector<std::string>& args, const std::string& socket,
                                   bool accessibility, std::string* error) {
  LaunchOptions options;
  options.args = args;
  options.args.push_back("--address=unix:path=" + socket);
  // In the foreground the daemon keeps the pid we launched, which is the one Stop signals and
  // waits for.
  options.args.push_back("--nofork");
  options.args.push_back("--nopidfile");
  // Captured, so that neither it nor what it starts holds the test's output open after the test.
  options.capture_stdout = true;
  options.capture_stderr = true;
  auto daemon = ChildProcess::Launch("dbus-daemon", options, error);
  if (!daemon) return false;
  if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
    *error = "dbus-daemon made no socket " + socket;
    return false;
  }
  if (accessibility)
    bus_ = std::move(daemon);
  else
    processes_.push_back(std::move(*daemon));
  return true;
}

// The old property goes first, so that a client cannot pick up an earlier bus. The session's
// address must be set before the launcher starts, because the launcher gets it through
// Environment(). On any failure the half-built object is destroyed on return, and its destructor
// stops what had started.
std::unique_ptr<AccessibilityBus> AccessibilityBus::WithSession(std::string* error, Launcher launcher) {
  std::unique_ptr<AccessibilityBus> bus(new AccessibilityBus());
  if (bus->dir_.empty()) {
    *error = "no temporary folder";
    return nullptr;
  }
  SetRootString("AT_SPI_BUS", std::nullopt);
  std::string socket = bus->dir_ + "/session";
  if (!bus->StartDaemon({"--session"}, socket, false, error)) return nullptr;
  bus->session_address_ = "unix:path=" + socket;
  if (launcher != Launcher::kNone && !bus->StartLauncher(launcher == Launcher::kOn, error)) return nullptr;
  return bus;
}

bool AccessibilityBus::StartLauncher(bool enabled, std::string* error) {
  LaunchOptions options;
  options.args = {"--launch-immediately", enabled ? "--a11y=1" : "--a11y=0"};
  options.env = Environment();
  options.capture_stdout = true;
  options.capture_stderr = true;
  launcher_ = ChildProcess::Launch(kLauncher, options, error);
  if (!launcher_) return false;
  // Published, and what the launcher itself answers: the display may still show the address of the
  // launcher before (the server may not have got to its deleting it yet), and a client believes the
  // display.
  if (!WaitUntil([&] {
        // The published address is searched for with its quotes in the printed answer, so it has
        // to match whole: "unix:path=/tmp/a" is not found in an answer of "unix:path=/tmp/ab".
        auto published = RootString("AT_SPI_BUS");
        std::string answer;
        // Asked only once it has the name: dbus-send would have the session start another.
        return published && !published->empty() && BusHasOwner() &&
               SessionCall({"--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"}, &answer) &&
               answer.find("\"" + *published + "\"") != std::string::npos;
      })) {
    *error = "the launcher published no accessibility bus";
    return false;
  }
  address_ = *RootString("AT_SPI_BUS");
  return true;
}

// There is no session bus here: session_address_ stays empty, and Environment() then gives no
// session address. With `started` false nothing runs and nothing is published until StartBare is
// called.
std::unique_ptr<AccessibilityBus> AccessibilityBus::Bare(std::string* error, bool started) {
  std::unique_ptr<AccessibilityBus> bus(new AccessibilityBus());
  if (bus->dir_.empty()) {
    *error = "no temporary folder";
    return nullptr;
  }
  if (started && !bus->StartBare(error)) return nullptr;
  return bus;
}

// Each start takes a fresh socket name, a11y-1, then a11y-2, so a socket file left by an earlier
// bus cannot satisfy the wait in StartDaemon. The address is published only after that wait, when
// the socket is there.
bool AccessibilityBus::StartBare(std::string* error) {
  std::string socket = dir_ + "/a11y-" + std::to_string(++bare_buses_);
  if (!StartDaemon({"--config-file=" + std::string(kBusConfig)}, socket, true, error)) return false;
  address_ = "unix:path=" + socket;
  SetRootString("AT_SPI_BUS", address_);
  return true;
}

// Puts a filtering proxy in front of the bus at address_, which must already be set. With --filter
// the rules name the calls to the registry that may pass, each as name=interface.method@path, for
// instance org.a11y.atspi.Registry=org.a11y.atspi.Socket.Embed@/org/a11y/atspi/accessible/root.
// kController brings its own @, so it is appended straight to a method's name.
bool AccessibilityBus::StartSandbox(std::string* error) {
  constexpr char kRegistry[] = "org.a11y.atspi.Registry";
  constexpr char kController[] = "@/org/a11y/atspi/registry/deviceeventcontroller";
  std::string call = std::string("--call=") + kRegistry + "=org.a11y.atspi.";
  std::string socket = dir_ + "/sandbox";
  LaunchOptions options;
  options.args = {address_, socket, "--filter", "--sloppy-names",
                  call + "Socket.Embed@/org/a11y/atspi/accessible/root",
                  call + "Socket.Unembed@/org/a11y/atspi/accessible/root",
                  call + "Registry.GetRegisteredEvents@/org/a11y/atspi/registry",
                  call + "DeviceEventController.GetKeystrokeListeners" + kController,
                  call + "DeviceEventController.GetDeviceEventListeners" + kController,
                  call + "DeviceEventController.NotifyListenersSync" + kController,
                  call + "DeviceEventController.NotifyListenersAsync" + kController};
  options.capture_stdout = true;
  options.capture_stderr = true;
  sandbox_ = ChildProcess::Launch("xdg-dbus-proxy", options, error);
  if (!sandbox_) return false;
  if (!WaitUntil([&] { return std::filesystem::exists(socket); })) {
    *error = "xdg-dbus-proxy made no socket " + socket;
    return false;
  }
  sandbox_address_ = "unix:path=" + socket;
  return true;
}

// Replaces two entries of Environment(): the session address is taken out and the proxy's address
// put in. It needs a StartSandbox that succeeded, which is what sets sandbox_address_.
std::map<std::string, std::optional<std::string>> AccessibilityBus::SandboxEnvironment() const {
  auto env = Environment();
  env["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
  env["AT_SPI_BUS_ADDRESS"] = sandbox_address_;
  return env;
}

// `output` may be null, and is left as it was when the call fails.
bool AccessibilityBus::SessionCall(const std::vector<std::string>& args, std::string* output) {
  auto answer = Send(session_address_, args);
  if (answer && output) *output = *answer;
  return answer.has_value();
}

// Lists the names on the bus and asks the daemon for the process behind each, one dbus-send per
// name, until one belongs to `pid`.
bool AccessibilityBus::Connected(const std::string& address, pid_t pid) {
  const std::vector<std::string> ask = {"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus"};
  auto names = Send(address, {ask[0], ask[1], "org.freedesktop.DBus.ListNames"});
  if (!names) return false;
  std::istringstream lines(*names);
  for (std::string line; std::getline(lines, line);) {
    // Only unique names, which begin with a colon, are looked at: every connection has one, so
    // well-known names would add nothing. From string ":1.7" the eight characters up to and
    // including the quote are skipped, leaving :1.7.
    size_t at = line.find("string \":");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 8, line.rfind('"') - at - 8);
    auto owner = Send(address, {ask[0], ask[1], "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name});
    // The newline ends the number, so pid 12 does not match 123. A connection that left since the
    // listing gives no answer and is passed over.
    if (owner && owner->find("uint32 " + std::to_string(pid) + "\n") != std::string::npos) return true;
  }
  return false;
}

bool AccessibilityBus::SetEnabled(bool enabled) {
  return SessionCall({"--dest=org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                      "string:org.a11y.Status", "string:IsEnabled",
                      std::string("variant:boolean:") + (enabled ? "true" : "false")});
}

// Answered by the bus daemon, so asking does not start the launcher's service. A successful call
// is not enough: the reply itself says true or false.
bool AccessibilityBus::BusHasOwner() {
  std::string answer;
  return SessionCall({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                      "string:org.a11y.Bus"},
                     &answer) &&
         answer.find("boolean true") != std::string::npos;
}

std::map<std::string, std::optional<std::string>> AccessibilityBus::Environment() const {
  std::map<std::string, std::optional<std::string>> env;
  // Whatever the started programs put in their runtime folder lands in ours and is removed with
  // it.
  env["XDG_RUNTIME_DIR"] = dir_;
  env["AT_SPI_BUS_ADDRESS"] = std::nullopt;  // only a sandboxed program is given one
  if (session_address_.empty())
    env["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
  else
    env["DBUS_SESSION_BUS_ADDRESS"] = session_address_;
  return env;
}

namespace {

// Each of `pid`'s Unix sockets, with the process and address at its other end (from ss).
std::string SocketPeers(pid_t pid) {
  FILE* pipe = popen("ss -xpn 2>/dev/null", "r");
  if (!pipe) return "no ss\n";
  std::vector<std::vector<std::string>> rows;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream words(line);
    rows.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
  }
  pclose(pipe);
  // Netid State Recv-Q Send-Q Local-Address Port Peer-Address Port Process
  std::string text, mark = "pid=" + std::to_string(pid) + ",";
  for (const auto& row : rows) {
    // Rows without a process have only eight words. The comma in the mark keeps pid=12 from
    // matching pid=123.
    if (row.size() < 9 || row[8].find(mark) == std::string::npos) continue;
    text += "  " + row[1] + " " + row[4] + " -> ";
    // The two ends of a connection name each other by number: a row with local port 501 and peer
    // port 502 belongs with the row whose local port is 502.
    for (const auto& peer : rows)
      if (peer.size() >= 8 && peer[5] == row[7]) text += peer[4] + " " + (peer.size() > 8 ? peer[8] : "");
    text += "\n";
  }
  return text;
}

}  // namespace

// `args` must not be empty: its first word names the client's command in the failure messages. The
// process under test goes before it on the command line, and the client runs in the bus's own
// environment.
testing::AssertionResult RunClient(const AccessibilityBus& bus, pid_t pid, const std::vector<std::string>& args) {
  LaunchOptions options;
  options.args = {std::string(QUIZ_SOURCE_DIR) + "/tests/e2e/atspi_client.py", std::to_string(pid)};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = bus.Environment();
  std::string error;
  auto client = ChildProcess::Launch("/usr/bin/python3", options, &error);
  if (!client) return testing::AssertionFailure() << error;
  auto status = client->WaitForExit(std::chrono::seconds(90));
  if (!status) return testing::AssertionFailure() << "the client did not finish: " << args[0];
  if (!status->Succeeded()) return testing::AssertionFailure() << "the client's " << args[0] << " failed";
  return testing::AssertionSuccess();
}

// Gathers what a failed test needs to know: the published address, the launcher's own answer,
// whether `pid` is on the bus, its state and CPU ticks, and its sockets. The launcher is asked
// only while it owns its name, since the call could otherwise start another.
std::string AccessibilityBus::Describe(pid_t pid) {
  std::string text = "published: " + RootString("AT_SPI_BUS").value_or("(none)") + "\n";
  std::string answer;
  if (!session_address_.empty() && BusHasOwner())
    text += "GetAddress: " +
            (SessionCall({"--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"}, &answer) ? answer
                                                                                                        : "failed\n");
  text += "on " + address_ + ": " + (OnBus(pid) ? "yes" : "no") + "\n";
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 1; stat >> field && i <= 15; ++i)
    if (i == 3 || i == 14 || i == 15) text += (i == 3 ? "state " : i == 14 ? " utime " : " stime ") + field;
  return text + "\nsockets:\n" + SocketPeers(pid);
}

void AccessibilityBus::KillBus() {
  // This must be asked while the bus still runs, as only the bus can tell the registry's pid.
  pid_t registry = address_.empty() ? 0 : RegistryPid(address_);
  if (registry > 0) kill(registry, SIGKILL);  // it does not always heed SIGTERM
  if (bus_) Stop(*bus_);
  // A bus ended here leaves the object usable: StartBare can put a new one in its place.
  bus_.reset();
  if (launcher_ && launcher_->Running()) {
    // The launcher's bus is its child: the launcher notices its end and ends too.
    std::ifstream children("/proc/" + std::to_string(launcher_->pid()) + "/task/" +
                           std::to_string(launcher_->pid()) + "/children");
    for (pid_t child; children >> child;) kill(child, SIGKILL);
    if (!launcher_->WaitForExit(kDeadline)) launcher_->Kill();
  }
}

}  // namespace e2e
