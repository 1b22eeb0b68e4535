#pragma once
// Named blobs of bytes built into a program: the window description, pictures, icons.
#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tk {

using Bytes = std::span<const unsigned char>;

class ResourceList {
 public:
  ResourceList() = default;
  ResourceList(std::map<std::string, Bytes, std::less<>> entries) : entries_(std::move(entries)) {}

  // Empty span when there is no such resource.
  Bytes Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? Bytes{} : it->second;
  }
  void Add(std::string name, Bytes bytes) { entries_[std::move(name)] = bytes; }

 private:
  std::map<std::string, Bytes, std::less<>> entries_;
};

}  // namespace tk
