// What a pupil hears from a real screen reader (tests/e2e/orca_fixture.h), its speech and its braille
// lines read from its own debug log, while the quiz is answered by keyboard. A right answer and a
// wrong one, on two questions, and a return to the first: the reward must be spoken each time, in the
// quiz's words, once, and shown on the braille line at the answer. Orca's own keys (where am I, the
// title) reach it through the quiz.
#include "orca_fixture.h"

namespace e2e {
namespace {

TEST_F(OrcaTest, OrcaSpeaksTheRewardOfRightAndWrongAnswersAndAgainOnReturning) {
  if (!OrcaInstalled()) GTEST_SKIP() << "Orca is not installed (scripts/setup.sh installs it)";
  ASSERT_NO_FATAL_FAILURE(StartOrca());
  ASSERT_NO_FATAL_FAILURE(StartQuizForOrca());
  size_t at = 0, shown = 0;

  // Question 1, right: into the question (the keys give the window the focus), Space on its first option.
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("это наука о формах и способах мышления", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), at));
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), shown, true));

  // Question 2, wrong: the next page, into it, down to the second option, Space.
  ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
  EXPECT_EQ(TimesSaid(Words(kRightAnswerWords, 1)), 1u) << "the words of an answer said more than once";
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("понятие, высказывание, умозаключение", at));
  ASSERT_TRUE(PressKeys(window_, "Down"));
  ASSERT_TRUE(Says("понятие, высказывание, доказательство", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
  ASSERT_TRUE(Says(Words(kWrongAnswerWords, 2), at));
  ASSERT_TRUE(Says(Words(kWrongAnswerWords, 2), shown, true));

  // Back to question 1, as a pupil does after listening, not within Orca 48's two seconds: what
  // became of its tile is said again.
  ASSERT_TRUE(ForgetsDescriptions());
  ASSERT_TRUE(PressKeys(window_, "ctrl+shift+Tab"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  EXPECT_EQ(TimesSaid(Words(kWrongAnswerWords, 2)), 1u) << "the words of an answer said more than once";
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), at));

  // Orca's own keys reach it before the quiz, which leaves them to it: "where am I" speaks the
  // focused tab and its place, Insert+KP_Enter the window's title; the quiz's own keys still work.
  ASSERT_TRUE(PressKeys(window_, "KP_Enter"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  ASSERT_TRUE(Says("1 of 20", at));
  // Another key first: KP_Enter again at once would count as its second press (the status bar).
  ASSERT_TRUE(PressKeys(window_, "a"));
  ASSERT_TRUE(PressKeys(window_, "Insert+KP_Enter"));
  ASSERT_TRUE(Says(kQuizTitle, at));
  ASSERT_TRUE(PressKeys(window_, "ctrl+Tab"));
  ASSERT_TRUE(Says("Вопрос 2 page tab", at));
}

// "Where am I" (KP_Enter) says a control's place in its whole set: each page tab among all twenty,
// though only some show in the scrolled row, and an option among its question's three.
TEST_F(OrcaTest, WhereAmISaysThePlaceOfATabAmongAllTwentyAndOfAnOptionAmongItsThree) {
  if (!OrcaInstalled()) GTEST_SKIP() << "Orca is not installed (scripts/setup.sh installs it)";
  ASSERT_NO_FATAL_FAILURE(StartOrca());
  ASSERT_NO_FATAL_FAILURE(StartQuizForOrca());
  size_t at = 0;

  ASSERT_TRUE(PressKeys(window_, "KP_Enter"));
  ASSERT_TRUE(Says("1 of 20", at)) << "where am I on tab 1";
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("это наука о формах и способах мышления", at));
  ASSERT_TRUE(PressKeys(window_, "KP_Enter"));
  ASSERT_TRUE(Says("1 of 3", at)) << "where am I on the first option";

  // Back to the tabs, on to tab 10, then tab 20; "a" first, or KP_Enter would count as pressed twice.
  ASSERT_TRUE(PressKeys(window_, "shift+Tab"));
  ASSERT_TRUE(Says("Вопрос 1 page tab", at));
  for (auto [from, to] : {std::pair{1, 10}, std::pair{10, 20}}) {
    std::vector<std::string> keys{"windowfocus", "--sync", std::to_string(window_), "key", "--window",
                                  std::to_string(window_), "a"};
    for (int tab = from; tab < to; ++tab) keys.push_back("ctrl+Tab");
    ASSERT_TRUE(Xdotool(keys));
    ASSERT_TRUE(Says("Вопрос " + std::to_string(to) + " page tab", at));
    ASSERT_TRUE(PressKeys(window_, "KP_Enter"));
    ASSERT_TRUE(Says(std::to_string(to) + " of 20", at)) << "where am I on tab " << to;
  }
}

// Space on an option says that it is selected, and then the reward.
TEST_F(OrcaTest, SpaceOnAnOptionSaysSelectedBeforeTheReward) {
  if (!OrcaInstalled()) GTEST_SKIP() << "Orca is not installed (scripts/setup.sh installs it)";
  ASSERT_NO_FATAL_FAILURE(StartOrca());
  ASSERT_NO_FATAL_FAILURE(StartQuizForOrca());
  size_t at = 0;

  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("это наука о формах и способах мышления", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  ASSERT_TRUE(Says("selected", at));
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), at)) << "the reward after \"selected\"";
}

}  // namespace
}  // namespace e2e
