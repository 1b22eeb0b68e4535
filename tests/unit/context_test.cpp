// The toolkit context: what one context registers, installs or replaces is its own, switching back
// brings all of it back, and once the last one is gone nothing quietly keeps using its state.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "backend/headless/headless_fonts.h"
#include "backend/jpeg/jpeg_decoder.h"
#include "toolkit/app/builtins.h"
#include "toolkit/app/context.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/class_registry.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/core/notify.h"
#include "toolkit/graphics/fonts.h"
#include "toolkit/graphics/picture.h"

namespace {

// Leaves whichever context the process had current as it found it.
class ContextTest : public ::testing::Test {
 protected:
  void TearDown() override { tk::SetCurrentContext(outer_); }
  tk::Context* outer_ = tk::CurrentContext();
};

struct Silent : tk::a11y::Observer {
  void Changed() override {}
  void FocusChanged(tk::a11y::Node*) override {}
  void NodeDestroyed(tk::a11y::Node&) override {}
};

TEST_F(ContextTest, TwoContextsShareNothingAndSwitchingBackRestoresAll) {
  backend::HeadlessFonts fonts;
  tk::Context* a = tk::CreateContext();
  tk::Context* b = tk::CreateContext();
  std::vector<std::string> reported_in_a;
  Silent listener;

  tk::SetCurrentContext(a);
  tk::RegisterBuiltins(fonts, jpeg::DecodeLinkedIn);
  tk::SetExceptionReporter([&](const std::exception& e) { reported_in_a.emplace_back(e.what()); });
  tk::a11y::SetObserver(&listener);
  EXPECT_EQ(tk::Application, &a->application);

  tk::SetCurrentContext(b);
  EXPECT_EQ(tk::Application, &b->application);
  EXPECT_EQ(tk::ClassRegistry::Create("TLabel"), nullptr);
  EXPECT_EQ(tk::TPicture::FindFileFormat("jpg"), nullptr);
  EXPECT_EQ(tk::Fonts::Provider(), nullptr);
  EXPECT_EQ(tk::a11y::CurrentObserver(), nullptr);
  EXPECT_THROW(tk::Fonts::Metrics(tk::TFont{}), std::logic_error) << "b has no font service";

  tk::SetCurrentContext(a);
  auto label = tk::ClassRegistry::Create("TLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->ClassName(), "TLabel");
  ASSERT_NE(tk::TPicture::FindFileFormat("jpg"), nullptr);
  EXPECT_EQ(tk::Fonts::Provider(), &fonts);
  EXPECT_GT(tk::Fonts::Metrics(tk::TFont{}).Height(), 0);
  EXPECT_EQ(tk::a11y::CurrentObserver(), &listener);
  tk::ReportException(std::runtime_error("in a"));
  EXPECT_EQ(reported_in_a, std::vector<std::string>{"in a"});

  label.reset();
  tk::DestroyContext(b);
  EXPECT_EQ(tk::CurrentContext(), a) << "ending another context leaves the current one";
  tk::DestroyContext(a);
  EXPECT_EQ(tk::CurrentContext(), nullptr);
  EXPECT_EQ(tk::Application, nullptr);
}

TEST_F(ContextTest, WithoutAContextTheToolkitRefusesRatherThanUseStaleState) {
  tk::SetCurrentContext(nullptr);
  EXPECT_THROW(tk::ClassRegistry::Create("TLabel"), std::logic_error);
  EXPECT_THROW(tk::TPicture::FindFileFormat("jpg"), std::logic_error);
  EXPECT_THROW(tk::Fonts::Provider(), std::logic_error);
  // What may run on the way out still works: no listener, and a report goes to standard error.
  EXPECT_EQ(tk::a11y::CurrentObserver(), nullptr);
  testing::internal::CaptureStderr();
  tk::ReportException(std::runtime_error("late"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("late"), std::string::npos);
}

}  // namespace
