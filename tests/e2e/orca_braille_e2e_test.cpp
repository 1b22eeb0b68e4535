// What a deaf-blind pupil reads: Orca's braille through BRLTTY to a braille display, BRLTTY's display
// on the screen (its X driver) on the test's own X server, Orca reaching BRLTTY by BrlAPI on the
// loopback address. The cells are read back as BRLTTY renders them for Orca's connection (a BrlAPI
// client may watch only its own rendered cells, so Orca's customizations file watches them and writes
// each line down), then turned back into text with BRLTTY's own Russian table.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>

#include "orca_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Debian 12 installs BRLTTY in /usr/sbin, Debian 13 in /usr/bin.
const char* Brltty() { return access("/usr/sbin/brltty", X_OK) == 0 ? "/usr/sbin/brltty" : "/usr/bin/brltty"; }
constexpr char kTranslate[] = "/usr/bin/brltty-trtxt";
constexpr int kBrlapiPort = 4101;  // BrlAPI's host "127.0.0.1:N" is this port plus N

// Orca's customizations: once its braille is up, every line BRLTTY has put on the display, as
// Unicode braille cells, one line each, to $HOME/cells.
constexpr char kWatchCells[] = R"(
import os, brlapi, orca.braille
def _keep_cells(parameter, subparameter, flags, cells):
    with open(os.path.join(os.environ["HOME"], "cells"), "a", encoding="utf-8") as f:
        f.write("".join(chr(0x2800 + c) for c in cells) + "\n")
_start_braille = orca.braille.init
def _start_braille_and_watch(*args, **kwargs):
    started = _start_braille(*args, **kwargs)
    if started and orca.braille._brlAPI:
        orca.braille._brlAPI.watchParameter(brlapi.PARAM_RENDERED_CELLS, 0, brlapi.PARAMF_SELF, _keep_cells)
    return started
orca.braille.init = _start_braille_and_watch
)";

sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Whether nothing listens on the loopback `port` (a server could), and whether something does.
bool Free(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(port);
  bool free = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return free;
}
bool Accepting(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(port);
  bool accepted = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return accepted;
}

// What each of the 256 eight-dot cells reads as in BRLTTY's table `table`, asked of BRLTTY's own
// translator once: all cells on one line in, one character each out (some are line ends).
std::optional<std::array<std::string, 256>> CellTable(const fs::path& dir, const std::string& table) {
  fs::path cells = dir / "all-cells";
  {
    std::ofstream out(cells);
    for (unsigned dots = 0; dots < 256; ++dots)  // U+2800 + dots in UTF-8
      out << '\xE2' << static_cast<char>(0xA0 | (dots >> 6)) << static_cast<char>(0x80 | (dots & 0x3F));
    out << "\n";
  }
  LaunchOptions options;
  options.args = {"-i", table, "-o", table, cells.string()};
  options.capture_stdout = true;
  std::string error;
  auto translator = ChildProcess::Launch(kTranslate, options, &error);
  if (!translator) return std::nullopt;
  auto status = translator->WaitForExit(kDeadline);
  fs::remove(cells);
  if (!status || !status->Succeeded()) return std::nullopt;
  std::array<std::string, 256> text;
  size_t next = 0;
  for (char byte : translator->CapturedStdout()) {
    bool starts = (byte & 0xC0) != 0x80;
    if (starts && ++next > 256) break;
    if (next > 0) text[next - 1] += byte;
  }
  if (next < 256) return std::nullopt;
  return text;
}

class OrcaBrailleTest : public OrcaTest {
 protected:
  void TearDown() override {
    if (HasFailure() && brltty_) std::printf("BRLTTY said:\n%s\n", brltty_->CapturedStderr().c_str());
    OrcaTest::TearDown();
    brltty_.reset();
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  // BRLTTY with its X display of 80 cells and BrlAPI on a free loopback port; returns the port's N.
  // Its writable folders are `dir`; no configuration file, its own table for the quiz's language.
  void StartBrltty(const fs::path& dir, int* n) {
    for (*n = 100 + getpid() % 500; !Free(kBrlapiPort + *n);) ASSERT_LT(++*n, 1000) << "no free port";
    LaunchOptions options;
    options.args = {"-n", "-e", "-q", "-f", "/dev/null", "-U", dir.string(), "-W", dir.string(),
                    "-b", "xw", "-B", "columns=80", "-t", "ru", "-x", "no", "-s", "no",
                    "-A", "host=127.0.0.1:" + std::to_string(*n) + ",auth=none"};
    options.capture_stderr = true;
    std::string error;
    brltty_ = ChildProcess::Launch(Brltty(), options, &error);
    ASSERT_TRUE(brltty_) << error;
    ASSERT_TRUE(WaitUntil([&] {
      return !brltty_->Running() || (brltty_->CapturedStderr().find("Braille Driver: xw") != std::string::npos &&
                                     Accepting(kBrlapiPort + *n));
    }));
    ASSERT_TRUE(brltty_->Running()) << "BRLTTY ended";
  }

  // The lines BRLTTY has shown so far, as text, right blanks cut.
  std::vector<std::string> Shown() {
    std::vector<std::string> lines;
    std::ifstream cells(home_ / "cells");
    for (std::string line; std::getline(cells, line);) {
      std::string text;
      for (size_t i = 0; i + 3 <= line.size(); i += 3) {
        unsigned dots = ((line[i + 1] & 0x03) << 6) | (line[i + 2] & 0x3F);
        text += (*table_)[dots];
      }
      lines.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    return lines;
  }

  // Waits until BRLTTY shows a line starting with `words` since line `from`; moves `from` past it.
  testing::AssertionResult Shows(const std::string& words, size_t& from) {
    if (WaitUntil([&] {
          std::vector<std::string> lines = Shown();
          for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(words, 0) == 0) return (from = i + 1), true;
          return false;
        }))
      return testing::AssertionSuccess();
    std::ostringstream seen;
    std::vector<std::string> lines = Shown();
    for (size_t i = from; i < lines.size(); ++i) seen << "\n  " << lines[i];
    return testing::AssertionFailure() << "BRLTTY did not show \"" << words << "\"; it showed:" << seen.str();
  }

  std::optional<ChildProcess> brltty_;
  fs::path dir_;  // BRLTTY's folders
  std::optional<std::array<std::string, 256>> table_;
};

TEST_F(OrcaBrailleTest, BrlttyShowsTheRewardOfRightAndWrongAnswersWithTheTilesNumber) {
  if (!OrcaInstalled() || access(Brltty(), X_OK) != 0 || access(kTranslate, X_OK) != 0)
    GTEST_SKIP() << "Orca or BRLTTY is not installed (scripts/setup.sh installs them)";
  dir_ = fs::temp_directory_path() / ("quiz-brltty-" + std::to_string(getpid()));
  fs::create_directories(dir_);
  table_ = CellTable(dir_, "ru");
  ASSERT_TRUE(table_) << "BRLTTY's translator did not read its Russian table";
  int n = 0;
  ASSERT_NO_FATAL_FAILURE(StartBrltty(dir_, &n));
  ASSERT_NO_FATAL_FAILURE(StartOrca(kWatchCells, {{"BRLAPI_HOST", "127.0.0.1:" + std::to_string(n)},
                                                   {"BRLAPI_AUTH", "none"}}));
  ASSERT_NO_FATAL_FAILURE(StartQuizForOrca());
  size_t at = 0, shown = 0;

  // Question 1, right, by keyboard: into the question, Space on its first option.
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("это наука о формах и способах мышления", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  EXPECT_TRUE(Shows(Words(kRightAnswerWords, 1), shown));

  // Question 2, wrong: the next page, into it, down to the second option, Space.
  ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("понятие, высказывание, умозаключение", at));
  ASSERT_TRUE(PressKeys(window_, "Down"));
  ASSERT_TRUE(Says("понятие, высказывание, доказательство", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  EXPECT_TRUE(Shows(Words(kWrongAnswerWords, 2), shown));
}

}  // namespace
}  // namespace e2e
