#pragma once
// Keys to a screen reader first. While a reader listens for keys (the registry's keystroke listeners,
// followed through its signals as the event listeners are), each key pressed or released in the window
// goes to the registry's device event controller (NotifyListenersSync), which asks every listener in
// turn; the key acts in the program only if none consumed it. Nothing is sent while nobody listens.
//
// The answer is waited for without blocking: the call goes out at once, its answer comes through the
// loop's one wait, and a bounded time (kKeyAnswerBound) ends it unanswered; the key then acts as if not
// consumed. Keys that come meanwhile are sent too and wait behind it: keys act in the order they came,
// each as soon as it and every key before it are answered. A connection lost lets every key waiting act.
//
// Held per connection to the accessibility bus and dropped with it.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <deque>

#include "toolkit/accessibility/bridge.h"

namespace atspi {

// The longest a key waits for the readers: a live reader answers within milliseconds; a hung one is
// given up on by the registry itself only after seconds, far longer than a pupil should wait.
inline constexpr std::uint64_t kKeyAnswerBound = 500'000;  // microseconds

// The keys sent and waiting for their answers, in the order they came. Pure (header only, tested
// without a bus): the bus's part is the caller's.
class KeyOrder {
 public:
  // A key sent as call `call` (its cookie on the bus); 0: not sent, it waits only for those before it.
  void Add(const tk::KeyInput& key, std::uint64_t call) { keys_.push_back({key, call, call == 0, false}); }
  // The answer to `call` came, or its wait ended (not consumed). An unknown call is ignored.
  void Answered(std::uint64_t call, bool consumed) {
    for (Waiting& w : keys_)
      if (call != 0 && w.call == call && !w.answered) {
        w.answered = true;
        w.consumed = consumed;
        return;
      }
  }
  // Hands each key at the front that has its answer and was not consumed to `act`, in order.
  template <class Act>
  void Release(Act&& act) {
    while (!keys_.empty() && keys_.front().answered) {
      Waiting front = std::move(keys_.front());
      keys_.pop_front();
      if (!front.consumed) act(front.key);
    }
  }
  // Every key left, as not consumed: the readers are gone.
  template <class Act>
  void ReleaseAll(Act&& act) {
    for (Waiting& w : keys_) w.answered = true;
    Release(act);
  }
  bool Empty() const { return keys_.empty(); }

 private:
  struct Waiting {
    tk::KeyInput key;
    std::uint64_t call = 0;
    bool answered = false;
    bool consumed = false;
  };
  std::deque<Waiting> keys_;
};

class AtspiKeys {
 public:
  // Follows the registry's keystroke listeners on `bus`; keys not consumed go to `host`.
  AtspiKeys(sd_bus* bus, tk::a11y::Host& host);
  AtspiKeys(const AtspiKeys&) = delete;
  AtspiKeys& operator=(const AtspiKeys&) = delete;

  // Asks the registry who listens; called once the bus has taken us.
  void AskListeners();
  // Sends the key to the readers, when any listens or keys wait; false leaves it to act at once.
  bool Take(const tk::KeyInput& key);
  // The connection is gone: every key waiting acts, in order.
  void Drop();

 private:
  static int OnAnswer(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnRegistered(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnDeregistered(sd_bus_message* m, void* self, sd_bus_error*);
  static int OnListeners(sd_bus_message* m, void* self, sd_bus_error*);
  std::uint64_t Send(const tk::KeyInput& key);

  sd_bus* bus_;
  tk::a11y::Host& host_;
  KeyOrder order_;
  bool listened_ = false;       // as the registry last said
  unsigned registrations_ = 0;  // listeners registered so far: an older answer is not the last word
  unsigned asked_at_ = 0;
};

}  // namespace atspi
