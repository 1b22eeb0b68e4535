#include "bench/latency_link.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Walks the server's side of the protocol: the set-up reply (8 bytes and its additional length), then
// 32-byte units, of which replies and generic events carry an extra length. Little-endian: the byte
// order the clients on this machine ask for.
class ServerStream {
 public:
  // The sequence numbers of the replies that end in these bytes (the set-up's as 0).
  std::vector<uint16_t> Feed(const unsigned char* p, size_t n) {
    std::vector<uint16_t> replies;
    while (n > 0) {
      if (skip_ > 0) {
        size_t k = std::min(skip_, n);
        skip_ -= k, p += k, n -= k;
        continue;
      }
      size_t want = set_up_ ? 32 : 8;
      size_t k = std::min(want - have_, n);
      std::memcpy(head_ + have_, p, k);
      have_ += k, p += k, n -= k;
      if (have_ < want) break;
      have_ = 0;
      if (!set_up_) {
        set_up_ = true;
        skip_ = 4 * static_cast<size_t>(head_[6] | head_[7] << 8);
        replies.push_back(0);
      } else if (head_[0] == 1 || (head_[0] & 0x7F) == 35) {
        uint32_t extra;
        std::memcpy(&extra, head_ + 4, 4);
        skip_ = 4 * static_cast<size_t>(extra);
        if (head_[0] == 1) replies.push_back(static_cast<uint16_t>(head_[2] | head_[3] << 8));
      }
    }
    return replies;
  }

 private:
  bool set_up_ = false;
  unsigned char head_[32];
  size_t have_ = 0, skip_ = 0;
};

// Walks the client's side: the set-up request, then requests (a 16-bit length in 4-byte units, or 0
// and a 32-bit one after it with BIG-REQUESTS), numbering them as the server does, so that a reply's
// sequence number tells which request waited. Little-endian, as the server's side.
class ClientStream {
 public:
  // The major opcode of every request, in order: the n-th request is number n (mod 65536).
  std::vector<unsigned char> opcodes;

  void Feed(const unsigned char* p, size_t n) {
    while (n > 0) {
      if (skip_ > 0) {
        size_t k = std::min(skip_, n);
        skip_ -= k, p += k, n -= k;
        continue;
      }
      size_t want = !set_up_ ? 12 : have_ >= 4 && head_[2] == 0 && head_[3] == 0 ? 8 : 4;
      size_t k = std::min(want - have_, n);
      std::memcpy(head_ + have_, p, k);
      have_ += k, p += k, n -= k;
      if (have_ < want) continue;
      if (!set_up_) {
        set_up_ = true;
        size_t name = head_[6] | head_[7] << 8, data = head_[8] | head_[9] << 8;
        skip_ = (name + 3) / 4 * 4 + (data + 3) / 4 * 4;
      } else if (want == 4 && head_[2] == 0 && head_[3] == 0) {
        continue;  // a big request: its length follows
      } else {
        uint32_t length = head_[2] | head_[3] << 8;
        if (want == 8) std::memcpy(&length, head_ + 4, 4);
        skip_ = length * size_t{4} > want ? length * size_t{4} - want : 0;
        opcodes.push_back(head_[0]);
      }
      have_ = 0;
    }
  }

 private:
  bool set_up_ = false;
  unsigned char head_[12];
  size_t have_ = 0, skip_ = 0;
};

// One direction of a connection: what is read from `from` is written to `to` `delay` later.
class DelayedPipe {
 public:
  using Seen = std::function<void(const unsigned char*, size_t)>;
  DelayedPipe(int from, int to, std::chrono::milliseconds delay, Seen seen)
      : from_(from), to_(to), delay_(delay), seen_(std::move(seen)) {
    reader_ = std::thread([this] { Read(); });
    writer_ = std::thread([this] { Write(); });
  }
  ~DelayedPipe() {
    reader_.join();
    writer_.join();
  }

 private:
  struct Chunk {
    Clock::time_point due;
    std::vector<unsigned char> bytes;  // empty: the end
  };

  void Read() {
    unsigned char buffer[65536];
    for (;;) {
      ssize_t n = read(from_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) seen_(buffer, static_cast<size_t>(n));
      std::lock_guard lock(mutex_);
      queue_.push_back({Clock::now() + delay_, n > 0 ? std::vector<unsigned char>(buffer, buffer + n)
                                                      : std::vector<unsigned char>{}});
      ready_.notify_one();
      if (n <= 0) return;
    }
  }

  void Write() {
    for (;;) {
      Chunk chunk;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !queue_.empty(); });
        chunk = std::move(queue_.front());
        queue_.pop_front();
      }
      std::this_thread::sleep_until(chunk.due);
      if (chunk.bytes.empty()) {
        shutdown(to_, SHUT_WR);
        return;
      }
      for (size_t at = 0; at < chunk.bytes.size();) {
        ssize_t n = write(to_, chunk.bytes.data() + at, chunk.bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the other end went; the reader finds out too
        at += static_cast<size_t>(n);
      }
    }
  }

  int from_, to_;
  std::chrono::milliseconds delay_;
  Seen seen_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Chunk> queue_;
  std::thread reader_, writer_;
};

}  // namespace

struct LatencyLink::Connection {
  Connection(LatencyLink& link, int client, int server) : client_fd(client), server_fd(server) {
    up = std::make_unique<DelayedPipe>(client, server, link.one_way_, [this, &link](const unsigned char* p, size_t n) {
      std::lock_guard lock(mutex);
      requests.Feed(p, n);
      client_sent = true;
      link.Touch();
    });
    down = std::make_unique<DelayedPipe>(server, client, link.one_way_, [this, &link](const unsigned char* p, size_t n) {
      std::vector<uint16_t> replies = replies_stream.Feed(p, n);
      std::lock_guard lock(mutex);
      bool trip = !replies.empty() && client_sent;
      if (trip) client_sent = false;
      link.Note(static_cast<long>(replies.size()), trip ? 1 : 0);
      if (link.trace_ && !replies.empty()) Trace(trip, replies);
      link.Touch();
    });
  }
  ~Connection() {
    shutdown(client_fd, SHUT_RDWR);
    shutdown(server_fd, SHUT_RDWR);
    up.reset();
    down.reset();
    close(client_fd);
    close(server_fd);
  }
  // Which requests the replies answer, by major opcode, on standard error.
  void Trace(bool trip, const std::vector<uint16_t>& replies) {
    std::string line = trip ? "round trip:" : "  replies without a wait:";
    for (uint16_t sequence : replies) {
      if (sequence == 0) {
        line += " set-up";
        continue;
      }
      while (answered < requests.opcodes.size() && static_cast<uint16_t>(answered + 1) != sequence) ++answered;
      line += " " + (answered < requests.opcodes.size() ? std::to_string(requests.opcodes[answered]) : "?");
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  int client_fd, server_fd;
  std::mutex mutex;
  bool client_sent = false;
  ClientStream requests;
  size_t answered = 0;  // how far the requests have been matched with replies
  ServerStream replies_stream;
  std::unique_ptr<DelayedPipe> up, down;
};

bool LatencyLink::Start(const std::string& server_socket, std::chrono::milliseconds one_way) {
  server_socket_ = server_socket;
  one_way_ = one_way;
  for (int n = 50; n < 100 && number_ < 0; ++n) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + n));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // the loopback only
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(listener_, 8) == 0) {
      number_ = n;
    } else {
      close(listener_);
      listener_ = -1;
    }
  }
  if (number_ < 0) return false;
  acceptor_ = std::thread([this] { Accept(); });
  return true;
}

void LatencyLink::Accept() {
  for (;;) {
    int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR) continue;
      return;  // the link is closing
    }
    int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server_socket_.c_str(), sizeof address.sun_path - 1);
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(server);
      close(client);
      continue;
    }
    std::lock_guard lock(connections_mutex_);
    connections_.push_back(std::make_unique<Connection>(*this, client, server));
  }
}

LatencyLink::LatencyLink() = default;

LatencyLink::~LatencyLink() {
  if (listener_ < 0) return;
  shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  close(listener_);
  std::lock_guard lock(connections_mutex_);
  connections_.clear();
}

void LatencyLink::Note(long replies, long round_trips) {
  replies_ += replies;
  round_trips_ += round_trips;
}

void LatencyLink::Touch() { last_traffic_ = Clock::now().time_since_epoch().count(); }

Clock::time_point LatencyLink::LastTraffic() const { return Clock::time_point(Clock::duration(last_traffic_.load())); }

}  // namespace bench
