// The order of keys sent to a screen reader: each acts (unless consumed) as soon as it and every key
// before it have their answers, whatever order the answers come in; a key whose wait ended unanswered
// acts as if not consumed; keys sent while nobody listened wait behind the others.
#include <gtest/gtest.h>

#include <string>

#include "backend/atspi/atspi_keys.h"

namespace {

tk::KeyInput Key(const char* name, bool pressed = true) {
  tk::KeyInput key;
  key.name = name;
  key.pressed = pressed;
  return key;
}

struct Order {
  atspi::KeyOrder order;
  std::string acted;
  void Release() {
    order.Release([this](const tk::KeyInput& k) { acted += k.name + (k.pressed ? "+ " : "- "); });
  }
};

TEST(AccessibilityKeys, KeysActInTheOrderTheyCameWhateverOrderTheAnswersComeIn) {
  Order o;
  o.order.Add(Key("Tab"), 1);
  o.order.Add(Key("Tab", false), 2);
  o.order.Add(Key("Down"), 3);
  o.order.Add(Key("KP_Enter"), 4);
  // Later keys answered first wait for the first.
  o.order.Answered(3, false);
  o.order.Answered(2, false);
  o.Release();
  EXPECT_EQ(o.acted, "");
  o.order.Answered(1, false);
  o.Release();
  EXPECT_EQ(o.acted, "Tab+ Tab- Down+ ");
  // Consumed: never acts; the queue is empty after it.
  o.order.Answered(4, true);
  o.Release();
  EXPECT_EQ(o.acted, "Tab+ Tab- Down+ ");
  EXPECT_TRUE(o.order.Empty());
}

TEST(AccessibilityKeys, UnansweredUnknownAndUnsentKeys) {
  Order o;
  o.order.Add(Key("a"), 7);
  // Not sent (nobody listens any more, or the call failed): it waits only for those before it.
  o.order.Add(Key("b"), 0);
  o.order.Add(Key("c"), 8);
  // An answer to no call of ours, to call 0, or twice, changes nothing.
  o.order.Answered(99, true);
  o.order.Answered(0, true);
  o.Release();
  EXPECT_EQ(o.acted, "");
  // The wait ended unanswered: sd-bus hands over an error, read as not consumed.
  o.order.Answered(7, false);
  o.order.Answered(7, true);
  o.Release();
  EXPECT_EQ(o.acted, "a+ b+ ");
  EXPECT_FALSE(o.order.Empty());
  // The readers are gone: every key left acts, in order.
  o.order.Add(Key("d"), 9);
  o.order.ReleaseAll([&](const tk::KeyInput& k) { o.acted += k.name + "! "; });
  EXPECT_EQ(o.acted, "a+ b+ c! d! ");
  EXPECT_TRUE(o.order.Empty());
}

}  // namespace
