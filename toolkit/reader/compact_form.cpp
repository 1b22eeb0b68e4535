#include "toolkit/reader/compact_form.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tk::json {
namespace {

constexpr unsigned char kSignature[] = {0x89, 'T', 'K', 'F'};

class Writer {
 public:
  std::string out{reinterpret_cast<const char*>(kSignature), sizeof kSignature};

  void Write(const Node& n) {
    out.push_back(static_cast<char>(n.type));
    WritePlace(n.place);
    switch (n.type) {
      case Node::Type::Null:
      case Node::Type::Float: break;
      case Node::Type::Boolean: out.push_back(n.boolean ? 1 : 0); break;
      case Node::Type::Integer:
        out.push_back(n.integer_in_range ? 1 : 0);
        Unsigned((static_cast<std::uint64_t>(n.integer) << 1) ^ static_cast<std::uint64_t>(n.integer >> 63));
        break;
      case Node::Type::String: String(n.string); break;
      case Node::Type::Array:
        Unsigned(n.items.size());
        for (const Node& item : n.items) Write(item);
        break;
      case Node::Type::Object:
        Unsigned(n.members.size());
        for (std::size_t i = 0; i < n.members.size(); ++i) {
          String(n.members[i].first);
          WritePlace(n.key_places[i]);
          Write(n.members[i].second);
        }
        break;
    }
  }

 private:
  void Unsigned(std::uint64_t v) {
    do {
      unsigned char byte = v & 0x7F;
      v >>= 7;
      out.push_back(static_cast<char>(v ? byte | 0x80 : byte));
    } while (v);
  }
  void String(const std::string& s) {
    Unsigned(s.size());
    out += s;
  }
  void WritePlace(Place p) {
    Unsigned(static_cast<std::uint64_t>(p.line));
    Unsigned(static_cast<std::uint64_t>(p.column));
  }
};

class Decoder {
 public:
  Decoder(Bytes bytes, int max_depth) : p_(bytes.data()), end_(bytes.data() + bytes.size()), max_depth_(max_depth) {}

  Node Document() {
    p_ += sizeof kSignature;
    Node root = Read();
    if (p_ != end_) throw std::runtime_error("bytes after the description's end");
    return root;
  }

 private:
  Node Read() {
    Node n;
    unsigned char type = Byte();
    if (type > static_cast<unsigned char>(Node::Type::Object)) throw std::runtime_error("unknown value type");
    n.type = static_cast<Node::Type>(type);
    // As the text's parser counts: the lists and objects a list or object stands in.
    bool container = n.type == Node::Type::Array || n.type == Node::Type::Object;
    if (container && depth_ >= max_depth_) throw std::runtime_error("nested too deeply");
    // (A member rather than an argument: the compiler would otherwise make a copy of this function
    // for each of the first few depths.)
    if (container) ++depth_;
    n.place = ReadPlace();
    switch (n.type) {
      case Node::Type::Null:
      case Node::Type::Float: break;
      case Node::Type::Boolean: n.boolean = Flag(); break;
      case Node::Type::Integer: {
        n.integer_in_range = Flag();
        std::uint64_t z = Unsigned();
        n.integer = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
        break;
      }
      case Node::Type::String: n.string = String(); break;
      case Node::Type::Array: {
        // Every value takes at least three bytes, so no honest count exceeds what is left.
        std::size_t count = Count(3);
        n.items.reserve(Reservable(count));
        for (std::size_t i = 0; i < count; ++i) n.items.push_back(Read());
        break;
      }
      case Node::Type::Object: {
        std::size_t count = Count(6);  // a key's length and place, and a value
        std::size_t room = Reservable(count);  // one room for both: they hold the same members
        n.members.reserve(room);
        n.key_places.reserve(room);
        for (std::size_t i = 0; i < count; ++i) {
          std::string key = String();
          n.key_places.push_back(ReadPlace());
          n.members.emplace_back(std::move(key), Read());
        }
        break;
      }
    }
    if (container) --depth_;
    return n;
  }

  // Room to reserve for `count` values. Nested lists could each claim all the bytes left before one
  // of their values is read, so room comes from one budget for the whole form: as many values as
  // its bytes can hold, which every honest form stays within.
  std::size_t Reservable(std::size_t count) {
    std::size_t room = std::min(count, reservable_);
    reservable_ -= room;
    return room;
  }

  unsigned char Byte() {
    if (p_ == end_) throw std::runtime_error("cut short");
    return *p_++;
  }
  bool Flag() {
    unsigned char b = Byte();
    if (b > 1) throw std::runtime_error("a flag that is neither 0 nor 1");
    return b == 1;
  }
  std::uint64_t Unsigned() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      unsigned char b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    throw std::runtime_error("a number longer than 64 bits");
  }
  std::size_t Count(std::size_t least_bytes_each) {
    std::uint64_t count = Unsigned();
    if (count > static_cast<std::uint64_t>(end_ - p_) / least_bytes_each) throw std::runtime_error("cut short");
    return static_cast<std::size_t>(count);
  }
  std::string String() {
    std::size_t length = Count(1);
    std::string s(reinterpret_cast<const char*>(p_), length);
    p_ += length;
    return s;
  }
  Place ReadPlace() {
    std::uint64_t line = Unsigned(), column = Unsigned();
    if (line > INT_MAX || column > INT_MAX) throw std::runtime_error("a place beyond any text");
    return {static_cast<int>(line), static_cast<int>(column)};
  }

  const unsigned char* p_;
  const unsigned char* end_;
  int max_depth_;
  int depth_ = 0;  // lists and objects around the value being read
  std::size_t reservable_ = static_cast<std::size_t>(end_ - p_) / 3;
};

}  // namespace

bool IsCompactForm(Bytes bytes) {
  return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

std::string EncodeCompactForm(const Node& root) {
  Writer writer;
  writer.Write(root);
  return std::move(writer.out);
}

Node DecodeCompactForm(Bytes bytes, int max_depth) {
  if (!IsCompactForm(bytes)) throw std::runtime_error("not a compact description");
  return Decoder(bytes, max_depth).Document();
}

}  // namespace tk::json
