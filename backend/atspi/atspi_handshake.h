#pragma once
// A connection whose handshake with the bus goes one step at a time. sd-bus sends AUTH, its answer and
// BEGIN in one write, without waiting; the filtering proxy a sandbox puts in front of its bus
// (xdg-dbus-proxy, up to 0.1.4 at least) takes the client's BEGIN as the end of the handshake and
// reads the bus's OK that follows as a message, and closes the connection. So the bus is asked here,
// and sd-bus does its handshake with us over a socket pair; once the bus has said OK, BEGIN and what
// sd-bus has written since go to the bus, and the bus's socket takes the place of sd-bus's end of the
// pair (same descriptor number), so that sd-bus talks to the bus from then on. Nothing waits: the
// bus's answer is read when the loop finds it ready.
#include <systemd/sd-bus.h>

#include <string>

namespace atspi {

class Handshake {
 public:
  Handshake() = default;
  Handshake(const Handshake&) = delete;
  Handshake& operator=(const Handshake&) = delete;
  ~Handshake() { Reset(); }

  // Connects to the Unix socket `address` names and asks the bus; `bus` (not started) is given its end
  // of the pair. False when the address names no Unix socket or it cannot be reached.
  bool Start(const char* address, sd_bus* bus);
  // The bus's side, to wait on while its answer is awaited; -1 once handed over or not started.
  int Fd() const { return bus_fd_; }
  // Reads what the bus has answered: 1 handed over to sd-bus, 0 still waiting, -1 refused or gone.
  int Advance(sd_bus* bus);
  void Reset();

 private:
  int bus_fd_ = -1;  // to the bus, until handed over
  int ours_ = -1;    // our end of the pair sd-bus talks on
  int theirs_ = -1;  // sd-bus's end, which becomes the bus's socket
  std::string answer_;
};

}  // namespace atspi
