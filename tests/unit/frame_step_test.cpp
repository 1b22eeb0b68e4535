// The event loop's turn, as every platform runs it: input first, one event at a time; then a frame in
// its order (paint, tell the reader, send; the bridge started and the first-frame work done once the
// window is on the screen and the display has caught up, or before the next frame at the latest);
// then one wait, which blocks only when the bridge has nothing read and unhandled. And the road of a
// key: the reader's, then the form's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/quiz_harness.h"
#include "toolkit/app/frame_step.h"

namespace {

// Writes down each call, in order; what each answers is set by the test.
struct Platform final : tk::FramePlatform {
  std::string& log;
  explicit Platform(std::string& l) : log(l) {}
  int input = 0;              // events waiting
  int input_after_paint = 0;  // events that arrive while a frame is drawn
  bool shown = false, settles = true, bridge_ready = false;

  bool InputWaiting() override { return input > 0; }
  void HandleInput() override { --input, log += "input "; }
  void Paint() override {
    log += "paint ";
    input += input_after_paint;
    input_after_paint = 0;
  }
  void Flush() override { log += "send "; }
  bool OnScreen() override { return shown; }
  bool Settle() override { return log += "settle ", settles; }
  void Prepare() override { log += "prepare "; }
  bool Wait(bool block) override { return log += block ? "block " : "look ", bridge_ready; }
};

struct Accessibility final : tk::FrameAccessibility {
  std::string& log;
  explicit Accessibility(std::string& l) : log(l) {}
  bool pending = false, takes_keys = false;
  std::vector<tk::KeyInput> taken;

  void Flush() override { log += "tell "; }
  void Start() override { log += "start "; }
  bool Pending() override { return pending; }
  void Dispatch() override { log += "dispatch "; }
  bool TakeKey(const tk::KeyInput& key) override {
    if (takes_keys) taken.push_back(key);
    return takes_keys;
  }
};

struct Loop {
  std::unique_ptr<TForm1> form = testing_support::BuildQuizForm();
  std::string log;
  Platform platform{log};
  Accessibility accessibility{log};
  tk::FrameLoop loop{*form, platform, accessibility};

  std::string Turn() {
    log.clear();
    loop.Turn();
    return log;
  }
};

TEST(FrameStep, OneTurnIsOneInputOrOneFrameAndOneWait) {
  Loop l;
  // Before the window is on the screen: painted and sent, nothing started, nothing prepared.
  EXPECT_EQ(l.Turn(), "paint tell send block ");
  // Input goes first, one event a turn, with no frame between.
  l.platform.input = 2;
  EXPECT_EQ(l.Turn(), "input ");
  EXPECT_EQ(l.Turn(), "input ");
  // The first frame on the screen: the bridge starts, the display catches up, the first-frame work.
  l.platform.shown = true;
  EXPECT_EQ(l.Turn(), "paint tell send start settle prepare block ");
  // That work is done once; the bridge is told at each frame (it starts once by itself).
  EXPECT_EQ(l.Turn(), "paint tell send start block ");
}

TEST(FrameStep, ShowingPaintsTheFirstFrameBeforeAnyInput) {
  Loop l;
  // An exposure already waits: it must find the whole window painted into the buffer.
  l.platform.input = 1;
  l.loop.Show();
  EXPECT_EQ(l.log, "paint tell send ");
  EXPECT_NE(l.form->ActiveControl(), nullptr) << "the first tab stop has the focus";
  EXPECT_EQ(l.Turn(), "input ");
}

TEST(FrameStep, InputThatComesMeanwhileGoesFirst) {
  Loop l;
  l.platform.shown = true;
  // Input came while the display caught up: it goes first. Input that changed nothing drawn leaves
  // the first-frame work for a quiet frame, after the frame is sent.
  l.form->TakeDamage();  // (the fake platform paints nothing)
  l.platform.settles = false;
  l.platform.input_after_paint = 1;
  EXPECT_EQ(l.Turn(), "paint tell send start settle ");
  EXPECT_EQ(l.Turn(), "input ");
  l.platform.input_after_paint = 1;
  EXPECT_EQ(l.Turn(), "paint tell send start settle ");
  // Input that changed what is drawn: the work is done before that is painted, so that it never
  // lacks it (a picture's pixels under a tile the input opened).
  EXPECT_EQ(l.Turn(), "input ");
  l.form->InvalidateFormRect({0, 0, 10, 10});
  EXPECT_EQ(l.Turn(), "prepare paint tell send start block ");
  // Input that came while the frame was drawn: no wait.
  l.platform.input_after_paint = 1;
  EXPECT_EQ(l.Turn(), "paint tell send start ");
}

TEST(FrameStep, TheWaitBlocksOnlyWhenTheBridgeHasNothingUnhandled) {
  Loop l;
  l.platform.bridge_ready = true;
  EXPECT_EQ(l.Turn(), "paint tell send block dispatch ");
  l.platform.bridge_ready = false;
  l.accessibility.pending = true;
  EXPECT_EQ(l.Turn(), "paint tell send look dispatch ");
}

TEST(FrameStep, AKeyGoesToTheReaderFirstAndToTheFormOnlyWhenNotTaken) {
  Loop l;
  l.form->Show();
  tk::TControl* first = l.form->ActiveControl();
  ASSERT_NE(first, nullptr);
  tk::KeyInput tab;
  tab.event.key = tk::Key::Tab;
  // Taken: the form does not see it.
  l.accessibility.takes_keys = true;
  l.loop.KeyArrived(tab);
  ASSERT_EQ(l.accessibility.taken.size(), 1u);
  EXPECT_EQ(l.form->ActiveControl(), first);
  // Given back unconsumed, it acts.
  tk::ActOnKey(*l.form, l.accessibility.taken[0]);
  tk::TControl* second = l.form->ActiveControl();
  EXPECT_NE(second, first);
  // Not taken: it acts at once; a release never does.
  l.accessibility.takes_keys = false;
  tab.pressed = false;
  l.loop.KeyArrived(tab);
  EXPECT_EQ(l.form->ActiveControl(), second);
  tab.pressed = true;
  l.loop.KeyArrived(tab);
  EXPECT_NE(l.form->ActiveControl(), second);
}

}  // namespace
