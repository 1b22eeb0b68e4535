/*
 * Walks the address list through string views and copies out only a value it accepts. An entry
 * that does not fit is passed over and the next one tried. The caller's socket is written only on
 * success, so a failed entry leaves nothing half filled.
 */
#include "backend/atspi/atspi_address.h"

#include <sys/un.h>

#include <string_view>

namespace atspi {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(std::string_view value, std::string* out) {
  out->clear();
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out->push_back(value[i]);
      continue;
    }
    // An escape needs two characters after the percent sign: "%2F" gives 2 * 16 + 15 = 47, a
    // slash, while a value ending in "%2" is refused.
    int high = i + 2 < value.size() ? HexDigit(value[i + 1]) : -1;
    int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

// One entry, "unix:key=value,key=value".
bool EntrySocket(std::string_view entry, UnixSocket* socket) {
  constexpr std::string_view kUnix = "unix:";
  if (entry.substr(0, kUnix.size()) != kUnix) return false;
  entry.remove_prefix(kUnix.size());
  while (!entry.empty()) {
    size_t comma = entry.find(',');
    std::string_view pair = entry.substr(0, comma);
    entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
    size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return false;
    std::string_view key = pair.substr(0, equals);
    // Other keys are skipped; the first path or abstract key decides the entry, good or bad.
    if (key != "path" && key != "abstract") continue;
    std::string name;
    // sun_path holds the path and its NUL, or the abstract name after its leading NUL.
    if (!Unescape(pair.substr(equals + 1), &name) || name.empty() || name.size() >= sizeof(sockaddr_un::sun_path) ||
        name.find('\0') != std::string::npos)
      return false;
    socket->name = std::move(name);
    socket->abstract = key == "abstract";
    return true;
  }
  return false;
}

}  // namespace

// A null address counts as an empty list. In "unix:tmpdir=/tmp;unix:path=/run/bus" the first entry
// has no usable key, so the second gives "/run/bus".
bool UnixSocketOf(const char* address, UnixSocket* socket) {
  std::string_view rest = address ? address : "";
  while (!rest.empty()) {
    size_t semicolon = rest.find(';');
    if (EntrySocket(rest.substr(0, semicolon), socket)) return true;
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
  }
  return false;
}

}  // namespace atspi
