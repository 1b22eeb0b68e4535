// The installer under Wine, as an administrator pushes it to a room: installed silently with its
// Start-menu entry, the installed program runs, and uninstalling leaves the computer's files as they
// were before.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "tests/support/quiz_facts.h"
#include "wine_quiz.h"

namespace wine {
namespace {
namespace fs = std::filesystem;

constexpr char kInstalledExe[] = "C:\\Program Files\\Logic Quiz\\logic-quiz.exe";
// The Start menu of every user, where Windows puts a per-machine install's entry; Wine 8 puts it in
// the installing user's.
constexpr const char* kStartMenuEntries[] = {
    "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Logic Quiz.lnk",
    "C:\\users\\%USER%\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Logic Quiz.lnk"};

// The Start-menu entry installed, as its file's contents; nothing when there is none.
std::optional<std::string> StartMenuEntry(const WinePrefix& prefix) {
  const char* user = std::getenv("USER");
  if (user == nullptr) user = getpwuid(getuid())->pw_name;
  for (std::string entry : kStartMenuEntries) {
    if (auto at = entry.find("%USER%"); at != std::string::npos) entry.replace(at, 6, user);
    std::ifstream in(prefix.UnixPath(entry), std::ios::binary);
    if (in) return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return std::nullopt;
}

// The folder Windows keeps installers' copies in is Windows' own, made by the first install.
bool IsWindowsOwn(const std::string& file) { return file == "windows/Installer"; }

// Every file and folder on the prefix's C: drive.
std::set<std::string> FilesOn(const WinePrefix& prefix) {
  std::set<std::string> files;
  const fs::path drive = prefix.UnixPath("C:\\");
  for (const auto& entry : fs::recursive_directory_iterator(drive)) {
    files.insert(fs::relative(entry.path(), drive).string());
  }
  return files;
}

class WindowsInstaller : public WineQuizTest {};

TEST_F(WindowsInstaller, InstallsItsProgramAndStartMenuEntryAndUninstallsEveryFile) {
  if (!fs::exists(QuizMsi())) GTEST_SKIP() << "no " << QuizMsi() << ": scripts/build-windows.sh makes it";
  const std::string display = x_->display_name();
  // Wine's own start: the files it makes once in a new prefix are not the installer's. (Not
  // --update: that rewrites Wine's own files, which this prefix shares with every other test's.)
  ASSERT_TRUE(prefix_.Run(display, {"wineboot", "--init"}));
  const auto before = FilesOn(prefix_);

  ASSERT_TRUE(prefix_.Run(display, {"msiexec", "/i", QuizMsi(), "/qn"}));
  EXPECT_TRUE(fs::exists(prefix_.UnixPath(kInstalledExe)));
  auto entry = StartMenuEntry(prefix_);
  ASSERT_TRUE(entry) << "no Start-menu entry";
  EXPECT_NE(entry->find("logic-quiz.exe"), std::string::npos) << "the entry does not start the program";

  ASSERT_NO_FATAL_FAILURE(StartQuiz(kInstalledExe));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectCleanExit());

  ASSERT_TRUE(prefix_.Run(display, {"msiexec", "/x", QuizMsi(), "/qn"}));
  std::set<std::string> left, gone;
  const auto after = FilesOn(prefix_);
  for (const auto& file : after) {
    if (!before.contains(file) && !IsWindowsOwn(file)) left.insert(file);
  }
  for (const auto& file : before) {
    if (!after.contains(file)) gone.insert(file);
  }
  EXPECT_TRUE(left.empty()) << "left behind: " << testing::PrintToString(left);
  EXPECT_TRUE(gone.empty()) << "taken away: " << testing::PrintToString(gone);
}

}  // namespace
}  // namespace wine
