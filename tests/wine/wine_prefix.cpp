/*
 * Gives a test a Wine prefix of its own, runs programs in it and takes it down again. Make has to
 * succeed first: it sets path_, which Options hands to each process as WINEPREFIX and which the
 * destructor needs to stop the wineserver and delete the tree. Start and Run launch through
 * Options too, so all of them reach the same prefix. The time Make records lets the destructor
 * find shared files written since.
 */
#include "wine_prefix.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace wine {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A first start in a fresh prefix sets its registry up; an install unpacks and registers.
constexpr Clock::duration kRunDeadline = 60s;
// No Mono or Gecko (their installers would ask), and no menu entries of Wine's own in the user's
// desktop outside the prefix for what an installer puts in the Start menu.
constexpr char kDllOverrides[] = "mscoree,mshtml=;winemenubuilder.exe=d";

// The files Wine rewrites are copied, not linked: a change must never reach the run's prefix.
testing::AssertionResult CopyLinked(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks,
           error);
  // Each link is removed first: copy_file without an overwrite option fails on an existing target,
  // and writing through the link would change the run's prefix.
  for (const char* registry : {"system.reg", "user.reg", "userdef.reg"}) {
    if (error) break;
    fs::remove(to / registry, error);
    if (!error) fs::copy_file(from / registry, to / registry, error);
  }
  if (error) return testing::AssertionFailure() << "copying " << from << ": " << error.message();
  return testing::AssertionSuccess();
}

// The files still linked to the run's prefix that were written since the copy was made.
std::vector<std::string> WrittenThroughLinks(const fs::path& prefix, fs::file_time_type made_at) {
  std::vector<std::string> written;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(prefix, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    // A link count below 2 means the file belongs to this prefix alone, like the copied registry
    // files, so a write to it reaches no other test.
    if (!it->is_regular_file(error) || it->is_symlink(error) || it->hard_link_count(error) < 2) continue;
    if (it->last_write_time(error) >= made_at) written.push_back(fs::relative(it->path(), prefix).string());
  }
  return written;
}

}  // namespace

testing::AssertionResult WinePrefix::Make() {
  const fs::path shared = QUIZ_WINE_PREFIX;
  if (!fs::exists(shared / "system.reg")) {
    return testing::AssertionFailure() << "no Wine prefix at " << shared << " (the test Wine.PrefixMade makes it)";
  }
  // The name depends on the process id alone: leftovers under it are cleared, and one process can
  // hold only one such prefix at a time.
  const fs::path own = shared.parent_path() / ("test-" + std::to_string(getpid()));
  fs::remove_all(own);
  // Taken before the copying, so that a write during it counts too; a new hard link keeps the
  // file's old modification time and is not mistaken for a write.
  made_at_ = fs::file_time_type::clock::now();
  auto copied = CopyLinked(shared, own);
  if (!copied) return copied;
  // Set only after a whole copy: when Make fails, path_ stays empty and the destructor does
  // nothing.
  path_ = own.string();
  return testing::AssertionSuccess();
}

WinePrefix::~WinePrefix() {
  if (path_.empty()) return;
  // The server is stopped before the scan and the removal, since Wine processes still running
  // could write into the tree meanwhile.
  LaunchOptions options = Options("", {"-k"});
  std::string error;
  if (auto server = ChildProcess::Launch("wineserver", options, &error)) server->WaitForExit(kRunDeadline);
  const auto written = WrittenThroughLinks(path_, made_at_);
  if (!written.empty()) {
    ADD_FAILURE() << "Wine wrote into " << written.size()
                  << " files this prefix shares with the run's and every other test's, first " << written.front();
  }
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

LaunchOptions WinePrefix::Options(const std::string& display, std::vector<std::string> args) const {
  LaunchOptions options;
  options.args = std::move(args);
  options.env["WINEPREFIX"] = path_;
  options.env["WINEDEBUG"] = "-all";
  options.env["WINEDLLOVERRIDES"] = kDllOverrides;
  options.env["DISPLAY"] = display;
  return options;
}

std::optional<ChildProcess> WinePrefix::Start(const std::string& display, std::vector<std::string> args,
                                              std::string* error) const {
  return ChildProcess::Launch("wine", Options(display, std::move(args)), error);
}

testing::AssertionResult WinePrefix::Run(const std::string& display, std::vector<std::string> args,
                                         std::string* out) const {
  LaunchOptions options = Options(display, args);
  options.capture_stdout = out != nullptr;
  std::string error;
  auto child = ChildProcess::Launch("wine", options, &error);
  if (!child) return testing::AssertionFailure() << "wine: " << error;
  auto status = child->WaitForExit(kRunDeadline);
  // Filled before the checks below, so that a caller can show the output even of a run that failed
  // or timed out.
  if (out != nullptr) *out = child->CapturedStdout();
  std::string command = "wine";
  for (const auto& arg : args) command += " " + arg;
  if (!status) return testing::AssertionFailure() << command << " did not end in time";
  if (!status->Succeeded()) return testing::AssertionFailure() << command << " " << status->Describe();
  return testing::AssertionSuccess();
}

std::string WinePrefix::UnixPath(const std::string& windows_path) const {
  std::string path = windows_path;
  std::replace(path.begin(), path.end(), '\\', '/');
  // The drive becomes a directory of the prefix with its letter in lower case: C:\Temp\a.txt gives
  // drive_c/Temp/a.txt, which is then put under path_.
  if (path.size() >= 2 && path[1] == ':') path = "drive_" + std::string(1, char(std::tolower(path[0]))) + path.substr(2);
  return (fs::path(path_) / path).string();
}

}  // namespace wine
