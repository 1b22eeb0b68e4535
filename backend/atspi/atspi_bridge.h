#pragma once
// The accessibility protocol over D-Bus (sd-bus), served straight from the toolkit's nodes, built as a
// module the program loads only when the session has an accessibility bus.
//
// Implemented: finding the bus (the session bus's org.a11y.Bus, only when someone runs it and it says
// accessibility is on, and watching for it to be turned on later; else the address the display
// published); registering with the registry (Socket.Embed); the Accessible (with relations and
// attributes), Component, Action, Application, Selection and Text (labels) interfaces, and an empty
// Cache; events for focus, states, names, descriptions, children, bounds, selection and the window's
// activation, worked out by comparing what a client was told with what the nodes say now
// (atspi_diff.h): the toolkit only says that something may have changed. New words on a node the
// focus has not just reached are also announced. Everything runs on the event loop's thread, driven
// by the loop's one wait; nothing blocks. A bus that refuses, dies or sends nonsense costs the
// program nothing: the bridge answers what it can and goes quiet when the connection is gone.
// Missing: Value, Table and Collection interfaces (no control here needs them), reconnecting after
// the accessibility bus restarts.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/atspi/atspi_diff.h"
#include "toolkit/accessibility/bridge.h"

namespace atspi {

using tk::a11y::Node;

class AtspiBridge : public tk::a11y::Bridge {
 public:
  explicit AtspiBridge(tk::a11y::Host& host) : host_(host) {}
  ~AtspiBridge() override;
  // With the address the display published, or null to ask the session bus. False when there is
  // nothing to connect to.
  bool Start(const char* address);

  int PollFds(pollfd* fds, int capacity) override;
  void Dispatch() override;
  void Flush() override;

  void Changed() override { dirty_ = true; }
  void FocusChanged(Node* focused) override;
  void NodeDestroyed(Node& node) override;

  // For the interfaces' handlers (atspi_interfaces.cpp).
  tk::a11y::Host& host() { return host_; }
  std::string PathOf(Node& node) { return PathOf(node.Id()); }
  std::string PathOf(std::uint64_t id);
  Node* NodeAt(const char* path);
  // Appends a reference (so) to `node`, null for none; the node is known from then on.
  int AppendReference(sd_bus_message* m, Node* node);
  // The application's parent: the registry's desktop, once it has told us.
  int AppendDesktop(sd_bus_message* m);
  const char* UniqueName();
  tk::Rect ScreenBounds(const Node& node);
  int application_id = 0;

 private:
  // A node a client has been told of, and what it was told.
  struct Known {
    Node* node;
    Snapshot told;
  };

  // The session bus's answers, one after the other.
  static int OnHasOwner(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnStatus(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnStatusChanged(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnAddress(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnEmbedded(sd_bus_message* m, void* self, sd_bus_error*);
  void AskStatus();
  bool Connect(const char* address);
  void Drop(sd_bus*& bus);

  Known& Remember(Node& node);
  // Tells what differs from what was told.
  void Tell(Known& known);
  void EmitFocus(Node* focused);
  void Emit(Node& node, const char* interface, const char* member, const char* detail, int detail1, int detail2,
            const char* variant_type, ...);

  tk::a11y::Host& host_;
  sd_bus* session_ = nullptr;
  sd_bus* bus_ = nullptr;
  bool session_done_ = false;
  bool embed_sent_ = false;
  std::string desktop_name_, desktop_path_;
  std::unordered_map<std::uint64_t, Known> known_;
  bool dirty_ = false;
  bool focus_pending_ = false;
  Node* focus_ = nullptr;            // as the toolkit last said
  std::uint64_t told_focus_ = 0;     // as a client was last told
  std::vector<std::uint64_t> described_;  // showing nodes whose description changed in this flush
};

}  // namespace atspi
