// The Windows program's window under Wine: titled, its outer frame where and as large as designed
// (on Windows the designed sizes are the frame's literally), and what X shows of it is its client
// area, with a window manager's frame and without.
#include <gtest/gtest.h>

#include "tests/e2e/window_manager.h"
#include "tests/support/quiz_facts.h"
#include "wine_quiz.h"

namespace wine {
namespace {

constexpr tk::Rect kDesignedFrame{129, 119, 1153, 566};

struct Desktop {
  const char* name;
  bool window_manager;
};

void PrintTo(const Desktop& d, std::ostream* os) { *os << d.name; }

class WindowsWindow : public WineQuizTest, public testing::WithParamInterface<Desktop> {};

TEST_P(WindowsWindow, AppearsTitledAtItsPlaceAndOfItsSize) {
  // Wide enough for the frame where designed: on a smaller screen it moves to fit.
  ASSERT_NO_FATAL_FAILURE(UseScreen({1600, 1200}));
  std::optional<ChildProcess> wm;
  if (GetParam().window_manager) {
    e2e::DisplayOverride on_the_screen(x_->display_name());
    ASSERT_TRUE(e2e::StartWindowManager(&wm));
  }
  ASSERT_NO_FATAL_FAILURE(StartQuiz());
  EXPECT_EQ(x_->NetWmName(window_), kQuizTitle);

  WindowFacts facts;
  ASSERT_TRUE(AskWindowFacts(prefix_, x_->display_name(), kQuizTitle, &facts));
  EXPECT_EQ(facts.frame, kDesignedFrame);
  // The client area lies inside the frame, with the caption above it.
  EXPECT_GT(facts.client.y, facts.frame.y);
  EXPECT_LE(facts.client.x + facts.client.w, facts.frame.x + facts.frame.w);
  EXPECT_LE(facts.client.y + facts.client.h, facts.frame.y + facts.frame.h);

  EXPECT_EQ(x_->ClientSize(window_), (Size{facts.client.w, facts.client.h}));
  EXPECT_EQ(x_->ScreenPlace(window_), (Place{facts.client.x, facts.client.y}));
}

INSTANTIATE_TEST_SUITE_P(, WindowsWindow,
                         testing::Values(Desktop{"Bare", false}, Desktop{"WithOpenbox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wine
