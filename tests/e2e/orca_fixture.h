#pragma once
// A real screen reader beside the quiz: Orca (as Debian ships it) on a private accessibility bus, with
// a home of its own, its speech server on ALSA's null device (it hangs without a sound card), and what
// it says and shows on braille read from its own debug log.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessibility_bus.h"
#include "quiz_fixture.h"

namespace e2e {

// The words of `pattern` for question and tile `n` (kRightAnswerWords, kWrongAnswerWords).
std::string Words(const char* pattern, int n);

class OrcaTest : public QuizTest {
 protected:
  void TearDown() override;

  static bool OrcaInstalled();
  // Orca's major version (43 on Debian 12, 48 on Debian 13); 0 if it does not say.
  static int OrcaVersion();
  // Starts Orca with braille on and waits until it speaks; a fatal failure otherwise. `customizations`
  // are Python lines run as it starts (its orca-customizations.py, where `orca.settings` may be
  // changed; `HOME` there is its home); `env` goes into its environment.
  void StartOrca(const std::string& customizations = "",
                 const std::map<std::string, std::optional<std::string>>& env = {});
  // The quiz on the same accessibility bus, its window focused, once Orca has said the focused tab.
  void StartQuizForOrca();

  // What Orca has spoken so far, one utterance a line, in order (or, with `braille`, the lines it
  // has put on the braille display).
  std::vector<std::string> Spoken(bool braille = false);
  // Waits until Orca has said `words` (an utterance starting so) since utterance `from`; moves `from`
  // past it, or fails.
  testing::AssertionResult Says(const std::string& words, size_t& from, bool braille = false);
  // How often Orca has said `words` so far.
  size_t TimesSaid(const std::string& words);
  // How many lines of Orca's debug log hold `text` so far.
  size_t TimesLogged(const std::string& text);
  // Waits until Orca has dropped what it keeps of the objects it presented: Orca 48 keeps each one's
  // description for up to 2 s, so a control presented again sooner is read with the description it
  // had before. Orca 43 reads it anew each time: no wait.
  testing::AssertionResult ForgetsDescriptions();

  std::unique_ptr<AccessibilityBus> bus_;
  std::optional<ChildProcess> orca_;
  std::filesystem::path home_;
  int orca_version_ = 0;  // OrcaVersion() of the one started
};

}  // namespace e2e
