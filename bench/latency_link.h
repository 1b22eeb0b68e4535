#pragma once
// A network link to the X server, simulated on the loopback: clients connect over TCP to
// 127.0.0.1:6000+N (DISPLAY=127.0.0.1:N), and every byte reaches the server's local socket, or comes
// back from it, a fixed delay later. Reading the server's side of the protocol, the link counts the
// replies (requests the client waited on) and the round trips: a group of replies that the client
// sent something before counts once, so that a batch of requests answered together is one trip.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

struct LinkCounts {
  long replies = 0;      // the connection set-up's included
  long round_trips = 0;  // the connection set-up's included
  LinkCounts operator-(const LinkCounts& o) const { return {replies - o.replies, round_trips - o.round_trips}; }
};

class LatencyLink {
 public:
  // Carries connections to the server at `server_socket` (e.g. /tmp/.X11-unix/X5), `one_way` late each
  // way; listens on the first free display number from 50. False when it cannot.
  bool Start(const std::string& server_socket, std::chrono::milliseconds one_way);
  LatencyLink();
  ~LatencyLink();

  // Prints, for each group of replies, the major opcodes of the requests they answer.
  void Trace(bool on) { trace_ = on; }
  bool Tracing() const { return trace_; }
  std::string Display() const { return "127.0.0.1:" + std::to_string(number_); }
  // Over every connection so far.
  LinkCounts Counts() const { return {replies_.load(), round_trips_.load()}; }
  // When a byte last went either way.
  std::chrono::steady_clock::time_point LastTraffic() const;

  struct Connection;

 private:
  void Accept();
  friend struct Connection;
  void Note(long replies, long round_trips);
  void Touch();

  std::string server_socket_;
  std::chrono::milliseconds one_way_{0};
  int listener_ = -1;
  int number_ = -1;
  std::atomic<long> replies_{0}, round_trips_{0};
  std::atomic<bool> trace_{false};
  std::atomic<std::chrono::steady_clock::rep> last_traffic_{0};
  std::thread acceptor_;
  std::mutex connections_mutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace bench
