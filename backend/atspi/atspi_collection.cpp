/*
 * Turns the tree into a flat list with depths, cuts that list at the current node where a search
 * has one, and filters the rest through the rule. The three searches differ in the list they build
 * and the side they keep; Matching then applies depth limit, count and order for all of them. A
 * rule's attributes must be sealed before a search, since their lookup relies on sorted pairs.
 */
#include "backend/atspi/atspi_collection.h"

#include <algorithm>

#include "backend/atspi/atspi_protocol.h"

namespace atspi {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A node under the root of a search, and how deep: 1 for the root's children.
struct Placed {
  Node* node;
  int depth;
};

// Every node under `root`, in canonical order, without `root`: walked with a stack of its own, so that
// a deep tree costs no call stack.
std::vector<Placed> Flatten(Node& root) {
  std::vector<Placed> out;
  std::vector<std::pair<Node*, int>> stack{{&root, 0}};  // a node and its next child to visit
  while (!stack.empty()) {
    // Copied out, not referenced: the push_back below may move the stack's elements.
    Node* node = stack.back().first;
    int next = stack.back().second++;
    if (next >= node->ChildCount()) {
      stack.pop_back();
      continue;
    }
    if (Node* child = node->Child(next)) {
      // The stack holds the path from `root` down to `node`, so its size before the push is the
      // child's depth: 1 under the root, 2 one level further down.
      out.push_back({child, static_cast<int>(stack.size())});
      stack.push_back({child, 0});
    }
  }
  return out;
}

// A node counts as inside itself, so callers treat the collection as `current` separately.
bool Inside(const Node& node, const Node& collection) {
  for (const Node* n = &node; n; n = n->Parent())
    if (n == &collection) return true;
  return false;
}

// Where `current` lies in `nodes`; -1 for nowhere.
long IndexOf(const std::vector<Placed>& nodes, const Node& current) {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].node == &current) return static_cast<long>(i);
  return -1;
}

// The matches among `nodes`, in the order given, up to the count; then in the order asked for.
std::vector<Node*> Matching(const std::vector<Placed>& nodes, bool children_only, const Search& s) {
  std::vector<Node*> out;
  if (s.sort != kSortCanonical && s.sort != kSortReverseCanonical) return out;
  for (const Placed& p : nodes) {
    if (s.count > 0 && out.size() >= static_cast<size_t>(s.count)) break;
    if ((!children_only || p.depth == 1) && Matches(s.rule, *p.node, s.interfaces)) out.push_back(p.node);
  }
  // Reversed only after the count has cut: matches A, B, C with a count of 2 give B, A.
  if (s.sort == kSortReverseCanonical) std::reverse(out.begin(), out.end());
  return out;
}

// The part of `nodes` after (or before, nearest first) `current`; none where it is not among them.
std::vector<Placed> After(std::vector<Placed> nodes, const Node& current) {
  long at = IndexOf(nodes, current);
  if (at < 0) return {};
  // The descendants of `current` directly follow it in the list, so they stay in.
  nodes.erase(nodes.begin(), nodes.begin() + at + 1);
  return nodes;
}

// Ancestors precede their descendants in the list, so those below the flattened root are kept too.
std::vector<Placed> Before(std::vector<Placed> nodes, const Node& current) {
  long at = IndexOf(nodes, current);
  if (at < 0) return {};
  nodes.resize(static_cast<size_t>(at));
  std::reverse(nodes.begin(), nodes.end());
  return nodes;
}

}  // namespace

void Criterion::Add(std::uint64_t member) {
  // The bitset's set() throws for a position past its end.
  if (member < kMembers) set.set(member);
  else beyond = true;
}

bool Criterion::Matches(const Members& has) const {
  bool empty = set.none() && !beyond;
  switch (match) {
    case kMatchAll: return !beyond && (set & ~has).none();
    case kMatchAny: return empty || (set & has).any();
    case kMatchNone: return (set & has).none();
    // An empty rule asks for a node with no members; otherwise this is kMatchAll, where rule {1,
    // 3} accepts {1, 2, 3} but not {1, 2}.
    case kMatchEmpty: return empty ? has.none() : !beyond && (set & ~has).none();
    default: return false;
  }
}

void AttributeCriterion::Add(std::string_view name, std::string_view value) {
  std::size_t start = text_.size();
  text_.append(name).push_back('\0');
  text_.append(value);
  for (std::size_t i = start; i < text_.size(); ++i) text_[i] = Lower(text_[i]);
  // Kept as offsets, because text_ may reallocate as it grows.
  pairs_.push_back({start, text_.size() - start});
}

// Duplicates must go because Matches compares its hits with the number of pairs: a pair held twice
// would count 2 but be found once.
void AttributeCriterion::Seal() {
  auto less = [this](Span a, Span b) { return At(a) < At(b); };
  std::sort(pairs_.begin(), pairs_.end(), less);
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(), [this](Span a, Span b) { return At(a) == At(b); }),
               pairs_.end());
}

bool AttributeCriterion::Matches(const tk::a11y::Attributes& has) const {
  // A node has few attributes: each is looked up in the rule's, never the other way round.
  std::size_t found = 0;
  std::string key;
  for (const auto& [name, value] : has) {
    key.assign(name).push_back('\0');
    key.append(value);
    for (char& c : key) c = Lower(c);
    auto less = [this](Span a, std::string_view b) { return At(a) < b; };
    auto at = std::lower_bound(pairs_.begin(), pairs_.end(), std::string_view(key), less);
    if (at != pairs_.end() && At(*at) == key) ++found;
  }
  switch (match) {
    case kMatchAll: return found == pairs_.size();
    case kMatchAny: return pairs_.empty() || found > 0;
    case kMatchNone: return found == 0;
    case kMatchEmpty: return pairs_.empty() ? has.empty() : found == pairs_.size();
    default: return false;
  }
}

bool Matches(const MatchRule& rule, const Node& node, InterfacesOf interfaces) {
  Members states(StateBits(node.GetStates())), role;
  // A node has one role, so kMatchAll with two different roles matches nothing; the remainder
  // keeps a large number within the set.
  role.set(RoleOf(node.GetRole()).number % kMembers);
  bool match = rule.states.Matches(states) && rule.roles.Matches(role) &&
               rule.interfaces.Matches(interfaces(node)) && rule.attributes.Matches(node.GetAttributes());
  return match != rule.invert;
}

std::vector<Node*> MatchesUnder(Node& collection, const Search& s) {
  return Matching(Flatten(collection), !s.traverse, s);
}

std::vector<Node*> MatchesFrom(Node& collection, Node& current, std::uint32_t tree, const Search& s) {
  if (!Inside(current, collection)) return {};
  Node* parent = current.Parent();
  switch (tree) {
    case kRestrictChildren: return Matching(Flatten(current), !s.traverse, s);
    case kRestrictSibling:
      // The collection's own siblings lie outside it, hence none.
      return parent && &current != &collection ? Matching(After(Flatten(*parent), current), !s.traverse, s)
                                                : std::vector<Node*>{};
    case kInOrder:
      // The collection is not in its own flattened list, so After would find nothing there.
      return Matching(&current == &collection ? Flatten(collection) : After(Flatten(collection), current), false, s);
    default: return {};
  }
}

std::vector<Node*> MatchesTo(Node& collection, Node& current, std::uint32_t tree, bool limit_scope,
                             const Search& s) {
  // Past this check `current` lies strictly below the collection, so its parent, dereferenced
  // below, exists.
  if (!Inside(current, collection) || &current == &collection) return {};
  switch (tree) {
    case kInOrder: return Matching(Before(Flatten(collection), current), false, s);
    case kRestrictChildren:
    case kRestrictSibling: {
      Node& scope = limit_scope ? *current.Parent() : collection;
      // Without traverse, depth counts from `scope`: siblings of `current` when limited, else the
      // collection's direct children.
      return Matching(Before(Flatten(scope), current), !s.traverse, s);
    }
    default: return {};
  }
}

}  // namespace atspi
