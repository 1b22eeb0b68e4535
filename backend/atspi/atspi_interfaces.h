#pragma once
// The protocol's interfaces as the bridge serves them on a connection.
#include <systemd/sd-bus.h>

#include <functional>

namespace atspi {

class AtspiBridge;

// Puts every interface on `bus`, each call reaching `bridge`; negative: sd-bus's error.
int RegisterInterfaces(sd_bus* bus, AtspiBridge& bridge);

// Each method and property the interfaces offer, with the interface's name and what it takes (a
// property's type): the served tables read back, so that a list of them cannot fall behind.
struct Member {
  const char* interface;
  const char* name;
  const char* signature;
  bool property;
};
void ForEachMember(const std::function<void(const Member&)>& visit);

}  // namespace atspi
