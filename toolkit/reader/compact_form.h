#pragma once
// The compact form of a window description: its tree (json_tree.h) written out at build time, every
// value with its place in the source text, so that reading it at start-up needs no JSON parsing and
// errors still name the source's lines. The text stays the source; this is only its encoding.
//
//   form   := signature node                      signature: the four bytes 89 'T' 'K' 'F'
//   node   := type:u8 line column payload         line, column, counts, lengths: unsigned LEB128
//   Null, Float: nothing   Boolean: u8 0|1   Integer: in-range:u8 0|1, zigzag LEB128
//   String: length bytes   Array: count node*   Object: count (length key-bytes line column node)*
#include <string>

#include "toolkit/base/resources.h"
#include "toolkit/reader/json_tree.h"

namespace tk::json {

bool IsCompactForm(Bytes bytes);

std::string EncodeCompactForm(const Node& root);

// Throws std::runtime_error on anything that is not a whole, well-made compact form: cut short,
// bytes left over, an unknown type, a count larger than the bytes left, nesting beyond kMaxDepth.
Node DecodeCompactForm(Bytes bytes, int max_depth = kMaxDepth);

}  // namespace tk::json
