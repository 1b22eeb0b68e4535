// A seeded storm of random input on the real main window: clicks anywhere, drags, keys, resizes.
// After every event the quiz's rules must still hold. A failure names its seed and event, and
// QUIZ_STORM_SEED=<seed> replays just that seed; QUIZ_STORM_EVENTS sets the events per seed.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/quiz_facts.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/core/exceptions.h"

namespace {

using testing_support::kRightOption;

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class Storm {
 public:
  explicit Storm(unsigned seed) : random_(seed) { Start(); }

  int restarts = 0;

  // One random event, then the rules are checked; returns a description of what broke, if anything.
  std::string Step() {
    if (form_->Closed()) {  // the exit button or Alt+F4: the user starts the quiz again
      ++restarts;
      Start();
    }
    Event();
    return Check();
  }

 private:
  void Start() {
    window_.reset();
    form_ = testing_support::BuildQuizForm();
    window_ = std::make_unique<backend::HeadlessWindow>(*form_);
    for (int n = 1; n <= 20; ++n) {
      groups_[n - 1] = testing_support::Group(*form_, n);
      tiles_[n - 1] = testing_support::Tile(*form_, n);
      group_was_hidden_[n - 1] = tile_was_hidden_[n - 1] = false;
    }
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // Points mostly inside the window, where the controls are, sometimes outside it.
  tk::Point AnyPoint() {
    if (Uniform(0, 9) == 0) return {Uniform(-50, 1300), Uniform(-50, 700)};
    if (Uniform(0, 2) == 0) {  // on an option row of the shown page
      tk::TRadioGroup* g = groups_[form_->PageControl1->ActivePageIndex()];
      if (g->Showing()) {
        tk::Rect row = g->ItemRect(Uniform(0, static_cast<int>(g->Items().size()) - 1));
        tk::Rect at = g->RectInForm();
        return {at.x + row.x + Uniform(0, row.w - 1), at.y + row.y + Uniform(0, row.h - 1)};
      }
    }
    return {Uniform(0, form_->ClientWidth()), Uniform(0, form_->ClientHeight())};
  }

  void Event() {
    static constexpr tk::Key kKeys[] = {tk::Key::Tab,  tk::Key::Left,  tk::Key::Right, tk::Key::Up, tk::Key::Down,
                                        tk::Key::Space, tk::Key::Enter, tk::Key::F4,    tk::Key::Other};
    int kind = Uniform(0, 99);
    if (kind < 40) {
      tk::Point p = AnyPoint();
      window_->Click(p.x, p.y);
    } else if (kind < 50) {  // a drag from one place to another
      tk::Point a = AnyPoint(), b = AnyPoint();
      window_->MouseDown(a.x, a.y);
      window_->MouseMove((a.x + b.x) / 2, (a.y + b.y) / 2);
      window_->MouseMove(b.x, b.y);
      window_->MouseUp(b.x, b.y);
    } else if (kind < 55) {
      tk::Point p = AnyPoint();
      window_->MouseMove(p.x, p.y);
    } else if (kind < 99) {
      unsigned modifiers = 0;
      int m = Uniform(0, 9);
      if (m < 3) modifiers = tk::kCtrl;
      else if (m < 4) modifiers = tk::kCtrl | tk::kShift;
      else if (m < 5) modifiers = tk::kShift;
      else if (m < 6 && Uniform(0, 19) == 0) modifiers = tk::kAlt;  // Alt+F4 now and then
      window_->Key(kKeys[Uniform(0, std::size(kKeys) - 1)], modifiers);
    } else {
      static constexpr tk::Point kSizes[] = {{0, 0}, {1, 1}, {40, 30}, {700, 300}, {1137, 527}, {2200, 1400}};
      tk::Point s = kSizes[Uniform(0, std::size(kSizes) - 1)];
      window_->Resize(s.x, s.y);
    }
  }

  std::string Check() {
    for (int n = 1; n <= 20; ++n) {
      tk::TRadioGroup* g = groups_[n - 1];
      tk::TPanel* t = tiles_[n - 1];
      bool answered = g->ItemIndex() != -1;
      std::string q = "question " + std::to_string(n) + ": ";
      if (g->Visible() == answered) return q + "its group is visible exactly when it is unanswered";
      if (t->Visible() == (answered && g->ItemIndex() == kRightOption[n - 1]))
        return q + "its tile is hidden exactly when the answer was right";
      if (group_was_hidden_[n - 1] && g->Visible()) return q + "its group came back";
      if (tile_was_hidden_[n - 1] && t->Visible()) return q + "its tile came back";
      group_was_hidden_[n - 1] = !g->Visible();
      tile_was_hidden_[n - 1] = !t->Visible();
    }
    if (form_->ActiveControl() && !form_->ActiveControl()->Showing()) return "the focus is on a hidden control";
    if (form_->HasDamage()) return "damage left unpainted";
    return {};
  }

  std::mt19937 random_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<backend::HeadlessWindow> window_;
  std::array<tk::TRadioGroup*, 20> groups_{};
  std::array<tk::TPanel*, 20> tiles_{};
  std::array<bool, 20> group_was_hidden_{}, tile_was_hidden_{};
};

TEST(InputStorm, TheQuizsRulesHoldWhateverTheUserDoes) {
  std::vector<unsigned> seeds{11, 22, 33, 44, 55};
  if (int only = EnvInt("QUIZ_STORM_SEED", -1); only >= 0) seeds = {static_cast<unsigned>(only)};
  const int events = EnvInt("QUIZ_STORM_EVENTS", 20000);

  testing_support::StartPlatform();  // the reporter belongs to the toolkit context it starts
  std::vector<std::string> reports;
  auto previous = tk::SetExceptionReporter([&](const std::exception& e) { reports.push_back(e.what()); });
  long survived = 0;
  int restarts = 0;
  for (unsigned seed : seeds) {
    Storm storm(seed);
    for (int i = 0; i < events; ++i) {
      std::string broken = storm.Step();
      if (!reports.empty()) broken = "an exception escaped: " + reports.front();
      if (!broken.empty()) {
        tk::SetExceptionReporter(previous);
        FAIL() << "seed " << seed << ", event " << i << ": " << broken << " (replay with QUIZ_STORM_SEED=" << seed
               << ")";
      }
      ++survived;
    }
    restarts += storm.restarts;
  }
  tk::SetExceptionReporter(previous);
  RecordProperty("events", std::to_string(survived));
  std::cout << survived << " events over " << seeds.size() << " seeds, " << restarts << " restarts\n";
}

}  // namespace
