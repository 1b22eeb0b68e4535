#pragma once
// A Wine prefix of the test's own: a copy, by hard links, of the one the run makes once
// (scripts/windows/wine-prefix.sh), so that it costs nothing and has a wineserver of its own: no Wine
// process of one test ever speaks to another test's X server. Its Wine processes end with it.
// A linked file is the same file in every test's prefix: one written in place (wineboot --update
// rewrites all of Wine's own) changes under the Wine processes of every other test, so a test whose
// Wine wrote into one fails, naming it.
#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include "tests/support/child_process.h"

namespace wine {
using namespace testing_support;

class WinePrefix {
 public:
  WinePrefix() = default;
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;
  ~WinePrefix();

  testing::AssertionResult Make();
  const std::string& path() const { return path_; }
  // What a Wine process in this prefix is started with, on the given X display.
  LaunchOptions Options(const std::string& display, std::vector<std::string> args) const;
  // `wine args...` started in the background.
  std::optional<ChildProcess> Start(const std::string& display, std::vector<std::string> args,
                                    std::string* error) const;
  // `wine args...` run to its end (msiexec, a helper): its output in `out`. A failure says how it ended.
  testing::AssertionResult Run(const std::string& display, std::vector<std::string> args,
                               std::string* out = nullptr) const;
  // A path inside the prefix, from one Windows gives ("C:\\Program Files\\...").
  std::string UnixPath(const std::string& windows_path) const;

 private:
  std::string path_;
  std::filesystem::file_time_type made_at_;
};

}  // namespace wine
