/*
 * Builds the node tree from JSON text, giving each value and key its line and column. Parse runs
 * nlohmann's SAX parser over an iterator that counts the characters read; TreeBuilder receives the
 * events, reads that shared count and turns it into a place through a forward-only cursor. Open
 * containers are kept on a stack of pointers into the tree, so nodes grow where they stand. A
 * callback that returns false stops the parse, and Parse then throws the stored error.
 */
#include "toolkit/reader/json_tree.h"

#include <algorithm>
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
  // Shared by all copies, since the parser takes its iterators by value; the counter belongs to
  // Parse and must outlive them.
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

// Line and column of offsets into a text, asked for in increasing order: one pass over the text in all.
class PlaceCursor {
 public:
  explicit PlaceCursor(std::string_view text) : text_(text) {}

  Place At(std::size_t offset) {
    offset = std::min(offset, text_.size());
    for (; offset_ < offset; ++offset_) {
      if (text_[offset_] == '\n') {
        ++place_.line;
        place_.column = 1;
      } else if ((static_cast<unsigned char>(text_[offset_]) & 0xC0) != 0x80) {
        ++place_.column;  // count characters, not the continuation bytes of UTF-8
      }
    }
    return place_;
  }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  Place place_{1, 1};
};

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  TreeBuilder(std::string_view text, const std::size_t* consumed, int max_depth)
      : places_(text), consumed_(consumed), max_depth_(max_depth) {}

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
  // nlohmann reports non-negative integers here and negative ones through number_integer.
  // 9223372036854775808 is one too large for int64, so it is stored as 0 with integer_in_range
  // false; readers must test the flag before the number.
  bool number_unsigned(number_unsigned_t v) override {
    Node n;
    n.type = Node::Type::Integer;
    n.integer_in_range = v <= static_cast<number_unsigned_t>(INT64_MAX);
    n.integer = n.integer_in_range ? static_cast<std::int64_t>(v) : 0;
    return Value(std::move(n));
  }
  // Only the type is kept, not the number, so a consumer can refuse a Float but cannot use it.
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

  // Earlier members, even containers, are already in the object, so comparing with them finds
  // every repeat. One pending key is enough for all levels: Put takes it when the value begins,
  // before a nested object can bring its own key.
  bool key(string_t& k) override {
    Node& object = *stack_.back();
    for (const auto& [name, value] : object.members)
      if (name == k) return Fail("duplicate key \"" + k + "\"");
    pending_key_ = std::move(k);
    pending_key_place_ = places_.At(*consumed_);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    // The search passes over "parse_error" in the bracketed prefix because of its underscore. A
    // message without the phrase, such as that for a number overflow, stays whole, and Parse adds
    // the place from `position`.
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
  Node* Put(Node n) {
    n.place = places_.At(*consumed_);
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
    // Kept in step with members: key_places[i] belongs to members[i], and the form reader indexes
    // both with one counter.
    parent.key_places.push_back(pending_key_place_);
    return &parent.members.back().second;
  }
  bool Value(Node n) {
    Put(std::move(n));
    return true;
  }
  bool Open(Node::Type type) {
    // Counts open containers only. With max_depth 2, "[[" is accepted and a third bracket fails,
    // while a plain value inside the second list is fine.
    if (static_cast<int>(stack_.size()) >= max_depth_) return Fail("nested too deeply");
    Node n;
    n.type = type;
    // Children are appended to the node in place; vectors of its ancestors do not move meanwhile,
    // because an ancestor only grows once this node is closed.
    stack_.push_back(Put(std::move(n)));
    return true;
  }
  bool Close() {
    // Put gave the node the place of its opening bracket; this replaces it with that of the
    // closing one.
    stack_.back()->place = places_.At(*consumed_);
    stack_.pop_back();
    return true;
  }

  PlaceCursor places_;
  const std::size_t* consumed_;
  int max_depth_;
  std::vector<Node*> stack_;
  std::string pending_key_;
  Place pending_key_place_;
};

}  // namespace

Node::Node() = default;
Node::Node(const Node&) = default;
// Being noexcept, the moves let a growing vector shift whole subtrees instead of copying them.
Node::Node(Node&&) noexcept = default;
Node& Node::operator=(const Node&) = default;
Node& Node::operator=(Node&&) noexcept = default;
Node::~Node() = default;

// A linear search that returns null for an absent key and for a node that is not an object. The
// pointer leads into `members` and lasts only as long as that vector is unchanged.
const Node* Node::Member(std::string_view key) const {
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

Node Parse(std::string_view text, int max_depth) {
  std::size_t consumed = 0;
  TrackingIterator first{text.data(), text.data(), &consumed};
  TrackingIterator last{text.data() + text.size(), text.data(), &consumed};
  TreeBuilder builder(text, &consumed, max_depth);
  // The final true makes the parser refuse anything but white space after the document.
  bool ok = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true);
  if (!ok) {
    // The library's syntax errors already name line and column; the others get theirs from a new
    // cursor that starts at the top of the text.
    if (builder.error.rfind("parse error", 0) == 0) throw std::runtime_error(builder.error);
    Place p = PlaceCursor(text).At(builder.error_offset);
    throw std::runtime_error("line " + std::to_string(p.line) + ", column " + std::to_string(p.column) +
                             ": " + builder.error);
  }
  // The move is written out because a member of a local object would otherwise be copied.
  return std::move(builder.root);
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
