#include "toolkit/reader/json_tree.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tk::json {
namespace {

// An iterator over the text that records how far the parser has read, so that each SAX event can
// be given the place where its token ends.
struct TrackingIterator {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* p = nullptr;
  const char* begin = nullptr;
  std::size_t* consumed = nullptr;

  reference operator*() const { return *p; }
  TrackingIterator& operator++() {
    ++p;
    *consumed = static_cast<std::size_t>(p - begin);
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const TrackingIterator& o) const { return p == o.p; }
};

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  TreeBuilder(const std::size_t* consumed, int max_depth) : consumed_(consumed), max_depth_(max_depth) {}

  Node root;
  std::string error;
  std::size_t error_offset = 0;

  bool null() override { return Value(Node{}); }
  bool boolean(bool v) override {
    Node n;
    n.type = Node::Type::Boolean;
    n.boolean = v;
    return Value(std::move(n));
  }
  bool number_integer(number_integer_t v) override {
    Node n;
    n.type = Node::Type::Integer;
    n.integer = v;
    return Value(std::move(n));
  }
  bool number_unsigned(number_unsigned_t v) override {
    Node n;
    n.type = Node::Type::Integer;
    n.integer_in_range = v <= static_cast<number_unsigned_t>(INT64_MAX);
    n.integer = n.integer_in_range ? static_cast<std::int64_t>(v) : 0;
    return Value(std::move(n));
  }
  bool number_float(number_float_t, const string_t&) override {
    Node n;
    n.type = Node::Type::Float;
    return Value(std::move(n));
  }
  bool string(string_t& v) override {
    Node n;
    n.type = Node::Type::String;
    n.string = std::move(v);
    return Value(std::move(n));
  }
  bool binary(binary_t&) override { return Fail("binary values are not JSON"); }

  bool start_object(std::size_t) override { return Open(Node::Type::Object); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Node::Type::Array); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    Node& object = *stack_.back();
    for (const auto& [name, value] : object.members)
      if (name == k) return Fail("duplicate key \"" + k + "\"");
    pending_key_ = std::move(k);
    pending_key_offset_ = *consumed_;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    if (auto at = error.find("parse error"); at != std::string::npos) error = error.substr(at);
    error_offset = position;
    return false;
  }

 private:
  bool Fail(std::string message) {
    error = std::move(message);
    error_offset = *consumed_;
    return false;
  }

  // Places a finished value where it belongs and returns it.
  Node* Place(Node n) {
    n.offset = *consumed_;
    if (stack_.empty()) {
      root = std::move(n);
      return &root;
    }
    Node& parent = *stack_.back();
    if (parent.type == Node::Type::Array) {
      parent.items.push_back(std::move(n));
      return &parent.items.back();
    }
    parent.members.emplace_back(std::move(pending_key_), std::move(n));
    parent.key_offsets.push_back(pending_key_offset_);
    return &parent.members.back().second;
  }
  bool Value(Node n) {
    Place(std::move(n));
    return true;
  }
  bool Open(Node::Type type) {
    if (static_cast<int>(stack_.size()) >= max_depth_) return Fail("nested too deeply");
    Node n;
    n.type = type;
    // Children are appended to the node in place; vectors of its ancestors do not move meanwhile,
    // because an ancestor only grows once this node is closed.
    stack_.push_back(Place(std::move(n)));
    return true;
  }
  bool Close() {
    stack_.back()->offset = *consumed_;
    stack_.pop_back();
    return true;
  }

  const std::size_t* consumed_;
  int max_depth_;
  std::vector<Node*> stack_;
  std::string pending_key_;
  std::size_t pending_key_offset_ = 0;
};

}  // namespace

Node::Node() = default;
Node::Node(const Node&) = default;
Node::Node(Node&&) noexcept = default;
Node& Node::operator=(const Node&) = default;
Node& Node::operator=(Node&&) noexcept = default;
Node::~Node() = default;

const Node* Node::Member(std::string_view key) const {
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

Place Document::PlaceOf(std::size_t offset) const {
  offset = std::min(offset, text.size());
  Place place{1, 1};
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++place.column;  // count characters, not the continuation bytes of UTF-8
    }
  }
  return place;
}

Document Parse(std::string_view text, int max_depth) {
  std::size_t consumed = 0;
  TrackingIterator first{text.data(), text.data(), &consumed};
  TrackingIterator last{text.data() + text.size(), text.data(), &consumed};
  TreeBuilder builder(&consumed, max_depth);
  Document doc{text, {}};
  bool ok = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true);
  if (!ok) {
    Place p = doc.PlaceOf(builder.error_offset);
    if (builder.error.rfind("parse error", 0) == 0) throw std::runtime_error(builder.error);
    throw std::runtime_error("line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                             ": " + builder.error);
  }
  doc.root = std::move(builder.root);
  return doc;
}

std::string_view TypeName(Node::Type type) {
  switch (type) {
    case Node::Type::Null: return "null";
    case Node::Type::Boolean: return "a boolean";
    case Node::Type::Integer: return "an integer";
    case Node::Type::Float: return "a fractional number";
    case Node::Type::String: return "a string";
    case Node::Type::Array: return "a list";
    case Node::Type::Object: return "an object";
  }
  return "?";
}

}  // namespace tk::json
