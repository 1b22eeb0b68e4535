#pragma once
// The accessibility protocol over D-Bus (sd-bus), served straight from the toolkit's nodes, built as a
// module the program loads only when the session has an accessibility bus.
//
// Implemented: finding the accessibility bus and following it for the whole run (atspi_connection.cpp: first
// the one a sandbox gives in AT_SPI_BUS_ADDRESS, else the session bus's org.a11y.Bus, its owner coming and
// going and its IsEnabled turning on, else the address the display publishes; never starting the bus by
// asking for it; a Unix socket's handshake step by step, as a sandbox's proxy needs it, atspi_handshake.h);
// coming back to the next bus after the connection is lost, all that belongs to one connection kept in one
// value (Link) that goes with it; registering with the registry (Socket.Embed); the Accessible (with
// relations and attributes), Component, Action, Application, Selection, Text (labels) and Collection
// (containers, atspi_collection.h) interfaces (atspi_interfaces.cpp), and an empty Cache; events for focus,
// states, names, descriptions, children, bounds, selection and the window's activation, as the toolkit's
// policy orders them (toolkit/accessibility/telling.h: what was told against the nodes now); new words on a
// node are shown as a notice that appears (atspi_notice.h), once;
// keys go to the readers that listen for keys before the window acts on them (atspi_keys.h).
// Everything runs on the event loop's thread, driven by the loop's one wait; nothing blocks, nothing polls. A
// bus that refuses, dies or sends nonsense costs the program nothing: the bridge answers what it can and goes
// quiet when the connection is gone.
// Missing: Value and Table interfaces (no control here needs them).
#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/atspi/atspi_handshake.h"
#include "backend/atspi/atspi_keys.h"
#include "backend/atspi/atspi_notice.h"
#include "toolkit/accessibility/bridge.h"
#include "toolkit/accessibility/telling.h"

namespace atspi {

using tk::a11y::Node;

class AtspiBridge : public tk::a11y::Bridge {
 public:
  explicit AtspiBridge(tk::a11y::Host& host) : host_(host) {}
  ~AtspiBridge() override;
  // Opens the session bus when there is one; the search for the accessibility bus begins with the
  // first BusPublished, which the host calls at once.
  void Start();
  // Serves the tree over `bus`, a connection to an accessibility bus made elsewhere (the fuzz target's
  // end of a socket pair), in place of any before; the bridge holds a reference of its own.
  // Negative: sd-bus's error.
  int Serve(sd_bus* bus);

  int PollFds(pollfd* fds, int capacity) override;
  void Dispatch() override;
  bool Pending() override;
  int Timeout() override;
  bool TakeKey(const tk::KeyInput& key) override;
  void Flush() override;
  void BusPublished(const char* address) override;

  void Changed() override;
  void FocusChanged(Node* focused) override;
  void NodeDestroyed(Node& node) override;

  // For the interfaces' handlers (atspi_interfaces.cpp), which run only while a connection is served.
  tk::a11y::Host& host() { return host_; }
  std::string PathOf(Node& node);
  std::string PathOf(std::uint64_t id);
  Node* NodeAt(const char* path);
  // A reader's call is on `node` (news to the policy: Telling::Asked).
  void Asked(const Node& node);
  // Appends a reference (so) to `node`, null for none; the node is known from then on.
  int AppendReference(sd_bus_message* m, Node* node);
  // The application's parent: the registry's desktop, once it has told us.
  int AppendDesktop(sd_bus_message* m);
  const char* UniqueName();
  tk::Rect ScreenBounds(const Node& node);
  // A node's description as a reader is to hear it now (new words held back: Telling::DescriptionOf).
  std::string DescriptionOf(const Node& node);
  // The number the registry gave the application on this connection.
  int ApplicationId() const { return link_ ? link_->application_id : 0; }
  void SetApplicationId(int id) {
    if (link_) link_->application_id = id;
  }

 private:
  // Everything that holds for one connection to the accessibility bus: made as it connects, dropped
  // with it, so that nothing told over one connection outlives it (ConnectionLost is `link_.reset()`).
  struct Link {
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link();  // closes the bus (atspi_connection.cpp)
    sd_bus* bus = nullptr;
    Handshake handshake;  // until the bus has taken us
    bool embed_sent = false;
    std::string desktop_name, desktop_path;
    int application_id = 0;
    bool listened = true;         // until the registry has said, everybody may listen
    unsigned registrations = 0;   // listeners registered so far: an older answer is not the last word
    unsigned asked_at = 0;
    // What this connection's readers were told, and what they are told next (the policy every
    // protocol shares; this module only encodes its events). Readers here may take the events that
    // came together focus first (Orca 48): after a checked change on the node the focus leaves, the
    // focus is held until a reader asks that node something (telling.h).
    tk::a11y::Telling telling{true};
    // The notice is the module's own: its nodes' ids are counted apart from the program's, so it is
    // known by its own paths, never by id.
    Notice notice;
    std::unique_ptr<AtspiKeys> keys;  // keys to the readers, made once the bus runs
  };

  // ---- finding the bus (atspi_connection.cpp)
  bool OpenSession();
  // Looks for the accessibility bus: the session bus's answers, one after the other, else the address
  // the display published.
  void Look();
  void AskBus(const char* interface, const char* member, const char* argument, sd_bus_message_handler_t answer);
  static int OnHasOwner(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnStatus(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnAddress(sd_bus_message* m, void* self, sd_bus_error*);
  // Signals of the session bus: the bus's owner came or went, its status changed.
  static int OnOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnStatusChanged(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnEmbedded(sd_bus_message* m, void* self, sd_bus_error*);
  bool Connect(const char* address);
  int Serve(std::unique_ptr<Link> link);
  // The accessibility bus's connection is gone, and with it everything told over it.
  void ConnectionLost();
  void SessionLost();
  // Something that may mean a new bus: looked into at once, or once the connection is lost.
  void BusMayHaveChanged();
  // Whether anybody listens to events, as the registry says; until it has said, everybody may.
  void AskListeners();
  static int OnListenerRegistered(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnListenerDeregistered(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnListeners(sd_bus_message* m, void* self, sd_bus_error*);

  // ---- telling (atspi_bridge.cpp); each needs a connection
  // Sends one of the policy's events.
  void Send(const tk::a11y::Event& event);
  // Sends an event whose value's D-Bus type follows from its C++ type (atspi_bridge.cpp).
  template <class Value>
  void Emit(Node& node, const char* interface, const char* member, const char* detail, int detail1, int detail2,
            const Value& value);
  void ShowNotice(Node& window, const std::string& words);
  tk::a11y::TreeNow Now();
  bool IsNotice(const Node& node) const {
    return link_ && (&node == &link_->notice || &node == &link_->notice.Text());
  }

  tk::a11y::Host& host_;
  sd_bus* session_ = nullptr;  // followed for the whole run, when there is one
  std::string published_;      // the address on the display
  // A sign of a new bus came while connected: looked into when the connection is lost, and only then,
  // so that a bus that takes us and drops us again is not knocked on in a loop.
  bool look_again_ = false;
  Node* focus_ = nullptr;       // as the toolkit last said
  std::unique_ptr<Link> link_;  // the accessibility bus, while connected
};

}  // namespace atspi
