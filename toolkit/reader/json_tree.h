#pragma once
// A JSON document as a tree whose every value remembers where it stands in the text, so that the
// reader can name the line of whatever it refuses. Parsing is nlohmann-json's; we only keep places.
// The same tree also comes from the description's compact form (compact_form.h), places included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk::json {

struct Place {
  int line = 0;
  int column = 0;
};

struct Node {
  enum class Type { Null, Boolean, Integer, Float, String, Array, Object };
  Type type = Type::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  bool integer_in_range = true;  // false for integers beyond 64 bits
  std::string string;
  std::vector<Node> items;                            // Array
  std::vector<std::pair<std::string, Node>> members;  // Object, in document order
  std::vector<Place> key_places;                      // Object: where each key ends
  Place place;                                        // where the value ends in the text

  // Declared here, defaulted in the .cpp: clang instantiates vector<pair<string, Node>>'s members
  // before Node is complete otherwise.
  Node();
  Node(const Node&);
  Node(Node&&) noexcept;
  Node& operator=(const Node&);
  Node& operator=(Node&&) noexcept;
  ~Node();

  const Node* Member(std::string_view key) const;
};

// How deep a description may nest, in either form.
inline constexpr int kMaxDepth = 64;

// Throws std::runtime_error naming the line and column of the first syntax error or duplicate key.
Node Parse(std::string_view text, int max_depth = kMaxDepth);

std::string_view TypeName(Node::Type type);

}  // namespace tk::json
