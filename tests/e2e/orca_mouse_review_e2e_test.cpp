// What a low-vision pupil hears pointing with the mouse: Orca with mouse review on, under a window
// manager (Orca finds the window under the pointer in the desktop's window list), the pointer moved
// as a user moves it. A tile is read where a tile lies, the picture where a tile has gone.
#include <unistd.h>

#include "orca_fixture.h"
#include "tests/support/quiz_harness.h"
#include "window_manager.h"

namespace e2e {
namespace {

class OrcaMouseReviewTest : public OrcaTest {
 protected:
  void TearDown() override {
    OrcaTest::TearDown();
    wm_.reset();
  }

  // Moves the pointer to the middle of `part` (client coordinates), as a user does.
  testing::AssertionResult PointAt(tk::Rect part) {
    return Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(part.x + part.w / 2),
                    std::to_string(part.y + part.h / 2)});
  }

  std::optional<ChildProcess> wm_;
};

TEST_F(OrcaMouseReviewTest, PointingAtATileSpeaksItsNumberAndWhereOneHasGoneThePicture) {
  if (!OrcaInstalled() || access("/usr/bin/openbox", X_OK) != 0)
    GTEST_SKIP() << "Orca or openbox is not installed (scripts/setup.sh installs them)";
  ASSERT_TRUE(StartWindowManager(&wm_));
  // The pointer rests off the window. Orca 48, pointed from a question's option to a tile, says
  // nothing: the empty words for leaving the question's panel stand in for the tile's name.
  ASSERT_TRUE(Xdotool({"mousemove", "0", "0"}));
  ASSERT_NO_FATAL_FAILURE(StartOrca("import orca.settings\norca.settings.enableMouseReview = True\n"));
  ASSERT_NO_FATAL_FAILURE(StartQuizForOrca());
  auto layout = testing_support::BuildQuizForm();
  size_t at = 0;

  // Orca 43 reads the tile as an object, Orca 48 reads the line of its text under the pointer.
  const std::string panel = orca_version_ < 48 ? " panel" : "";
  for (int tile : {5, 12, 20}) {
    ASSERT_TRUE(PointAt(testing_support::Tile(*layout, tile)->RectInForm()));
    ASSERT_TRUE(Says(std::to_string(tile) + panel, at)) << "pointing at tile " << tile;
  }

  // Question 1, right, by keyboard: tile 1 goes, and the picture shows where it lay.
  ASSERT_TRUE(PressKeys(window_, "Tab"));
  ASSERT_TRUE(Says("это наука о формах и способах мышления", at));
  ASSERT_TRUE(PressKeys(window_, "space"));
  ASSERT_TRUE(Says(Words(kRightAnswerWords, 1), at));
  ASSERT_TRUE(PointAt(testing_support::Tile(*layout, 1)->RectInForm()));
  ASSERT_TRUE(Says(Words(kPictureWords, 1) + " image", at)) << "pointing where tile 1 lay";
  // And back on a tile, the tile again.
  ASSERT_TRUE(PointAt(testing_support::Tile(*layout, 5)->RectInForm()));
  ASSERT_TRUE(Says("5" + panel, at)) << "pointing at tile 5 again";
}

}  // namespace
}  // namespace e2e
