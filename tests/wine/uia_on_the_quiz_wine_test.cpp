// UI Automation on the quiz's own window at 96, 120 and 144 dpi: the program of
// tests/windows/uia_on_the_quiz.cpp (the quiz with a client thread calling its providers) run to its
// end under Wine in a prefix of the density, every check of one density in one run. The places its
// providers gave, in screen pixels, are a headless copy's laid out at the same density, moved to where
// the window's client area lies on the screen.
#include <filesystem>
#include <map>
#include <sstream>

#include "headless_copy.h"
#include "tests/support/quiz_harness.h"
#include "ui/Unit1.h"

namespace wine {
namespace {

// What the program printed: where the client area lies, and each element's place by automation id.
struct Told {
  tk::Point client{-1, -1};
  std::map<std::string, tk::Rect> places;
};

Told Parse(const std::string& out) {
  Told told;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word, id;
    double x = 0, y = 0, w = 0, h = 0;
    words >> word;
    if (word == "client") words >> told.client.x >> told.client.y;
    if (word == "rect" && words >> id >> x >> y >> w >> h)
      told.places[id] = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
  }
  return told;
}

class UiaOnTheQuiz : public WineQuizTest, public testing::WithParamInterface<int> {};

TEST_P(UiaOnTheQuiz, ProvidersAnswerOnTheRealWindowInScreenPixels) {
  const int dpi = GetParam();
  const std::string exe = HelperExe("quiz-uia-on-the-quiz");
  if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no " << exe << ": scripts/build-windows.sh makes it";
  if (dpi != 96) WriteRegistry(prefix_, DensityValues(dpi));
  std::string out;
  // Its own checks (patterns, what is at a point, gone nodes, bad arguments), then Invoke on the
  // button, which ends the quiz with 0: the exit code says all of it.
  EXPECT_TRUE(prefix_.Run(x_->display_name(), {exe}, &out)) << out;

  Told told = Parse(out);
  ASSERT_GE(told.client.x, 0) << out;
  testing_support::StartPlatform();
  testing_support::Size screen = x_->ScreenSize();
  std::unique_ptr<TForm1> copy = testing_support::BuildQuizForm(tk::ScreenInfo(dpi, {0, 0, screen.width, screen.height}));
  const std::pair<const char*, tk::TControl*> controls[] = {
      {"PageControl1", copy->PageControl1}, {"Image1", copy->Image1}, {"Panel5", copy->Panel5},
      {"Panel12", copy->Panel12},           {"Panel20", copy->Panel20}, {"Button1", copy->Button1}};
  for (const auto& [id, control] : controls) {
    tk::Rect in_form = control->RectInForm();
    EXPECT_EQ(told.places[id], (tk::Rect{told.client.x + in_form.x, told.client.y + in_form.y, in_form.w, in_form.h}))
        << id << " at " << dpi << " dpi";
  }
}

INSTANTIATE_TEST_SUITE_P(, UiaOnTheQuiz, testing::Values(96, 120, 144));

}  // namespace
}  // namespace wine
