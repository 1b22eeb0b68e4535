// Every end-to-end test process speaks to an X server of its own, started here before its tests and
// taken away after them. ctest runs each test as a process of its own, so tests can run side by side:
// no window, focus, root window property or settings manager of one is seen by another.
#include <stdlib.h>

#include "private_x_server.h"

namespace e2e {
namespace {

class OwnDisplay : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    setenv("DISPLAY", server_.Display().c_str(), 1);
  }
  void TearDown() override { server_.Crash(); }

 private:
  PrivateXServer server_;
};

// gtest owns the environment; registered before main runs, as the tests themselves are.
[[maybe_unused]] testing::Environment* const kOwnDisplay = testing::AddGlobalTestEnvironment(new OwnDisplay);

}  // namespace
}  // namespace e2e
