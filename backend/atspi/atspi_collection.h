#pragma once
// The Collection interface's search, pure: which nodes under a collection match a rule, and in which
// order. The bridge reads a rule from the bus (atspi_interfaces.cpp) and sends what comes out. A rule
// is outside input of any size: it is read into sets of fixed size, so that matching a node costs the
// same whatever the rule holds, and each search flattens the tree once, without recursion.
//
// Order, as readers expect it: canonical order is the tree's own (a node before its children, the
// children in turn); GetMatches and GetMatchesFrom go forward from where they start, GetMatchesTo
// backward from its node, nearest first. A count takes the first matches in that direction, and the
// reverse canonical order reverses what was taken. The other orders (flow, tab) find nothing.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/accessibility/accessible.h"

namespace atspi {

using tk::a11y::Node;

// How a criterion's set is to be met, as the protocol numbers them.
enum MatchType : std::int32_t { kMatchInvalid = 0, kMatchAll = 1, kMatchAny = 2, kMatchNone = 3, kMatchEmpty = 4 };
enum SortOrder : std::uint32_t { kSortCanonical = 1, kSortReverseCanonical = 4 };
enum TreeTraversal : std::uint32_t { kRestrictChildren = 0, kRestrictSibling = 1, kInOrder = 2 };

// States, roles or interfaces, each a number below kMembers.
inline constexpr int kMembers = 256;
using Members = std::bitset<kMembers>;

// A set of members and how a node's own must meet it. A member past kMembers, which no node has, is
// only remembered as there.
struct Criterion {
  Members set;
  bool beyond = false;
  std::int32_t match = kMatchAll;
  void Add(std::uint64_t member);
  bool Matches(const Members& has) const;
};

// Name/value pairs, compared without regard to ASCII case: each kept lower-cased as "name\0value" in one
// buffer, and found by binary search once sealed.
class AttributeCriterion {
 public:
  void Add(std::string_view name, std::string_view value);
  void Seal();  // sorts and drops duplicates, once all are added
  bool Matches(const tk::a11y::Attributes& has) const;
  std::int32_t match = kMatchAll;

 private:
  struct Span {
    std::size_t start, size;
  };
  std::string_view At(Span s) const { return std::string_view(text_).substr(s.start, s.size); }
  std::string text_;
  std::vector<Span> pairs_;
};

struct MatchRule {
  Criterion states;  // the protocol's state numbers
  AttributeCriterion attributes;
  Criterion roles;       // the protocol's role numbers
  Criterion interfaces;  // by their place in the bridge's table of interfaces
  bool invert = false;   // the nodes that do not match
};

// The interfaces the bridge serves on a node, by their place in its table.
using InterfacesOf = Members (*)(const Node&);

struct Search {
  const MatchRule& rule;
  std::uint32_t sort = kSortCanonical;
  int count = 0;          // 0 or less: every match
  bool traverse = true;   // false: only the children of where the search looks (kInOrder looks everywhere)
  InterfacesOf interfaces;
};

bool Matches(const MatchRule& rule, const Node& node, InterfacesOf interfaces);

// The matches under `collection`.
std::vector<Node*> MatchesUnder(Node& collection, const Search& search);
// The matches after `current` (a node of the collection): among its descendants (kRestrictChildren),
// after it among its parent's (kRestrictSibling), or after it anywhere in the collection (kInOrder).
std::vector<Node*> MatchesFrom(Node& collection, Node& current, std::uint32_t tree, const Search& search);
// The matches before `current`, nearest first: anywhere in the collection (kInOrder, or either
// restriction without `limit_scope`), or among its parent's descendants.
std::vector<Node*> MatchesTo(Node& collection, Node& current, std::uint32_t tree, bool limit_scope,
                             const Search& search);

}  // namespace atspi
