// A control wholly hidden under opaque controls painted after it is not painted at all (the picture
// under its tiles); one that shows through anywhere, by as little as a pixel, is. A container paints
// only what its opaque children leave showing (a notebook beneath its page).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backend/headless/headless_window.h"
#include "tests/support/canvas_clip.h"
#include "tests/support/quiz_harness.h"
#include "toolkit/controls/panel.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/system_colors.h"

namespace {

using tk::Rect;

class CountingControl : public tk::TControl {
 public:
  std::string_view ClassName() const override { return "TCountingControl"; }
  void Paint(tk::TCanvas&) override { ++paints; }
  int paints = 0;
};

class CountingContainer : public tk::TWinControl {
 public:
  std::string_view ClassName() const override { return "TCountingContainer"; }
  void Paint(tk::TCanvas& canvas) override {
    ++paints;
    clip = testing_support::ClipBounds(canvas);
  }
  int paints = 0;
  Rect clip;
};

class OcclusionForm : public tk::TForm {
 public:
  std::string_view ClassName() const override { return "TOcclusionForm"; }
  std::string_view DescriptionName() const override { return "occlusion.json"; }
};

TEST(Occlusion, OnlyWhatShowsSomewhereIsPainted) {
  testing_support::StartPlatform();
  const Rect beneath{20, 20, 50, 50};
  struct Case {
    const char* name;
    std::vector<Rect> covers;  // opaque panels over the control
    bool painted;
  };
  const Case cases[] = {
      {"nothing over it", {}, true},
      {"one panel larger than it", {{10, 10, 100, 100}}, false},
      {"one panel a pixel short", {{20, 20, 50, 49}}, true},
      {"two halves that meet", {{20, 20, 25, 50}, {45, 20, 25, 50}}, false},
      {"two halves a pixel apart", {{20, 20, 25, 50}, {46, 20, 24, 50}}, true},
      {"four overlapping quarters", {{15, 15, 32, 32}, {40, 15, 40, 30}, {15, 40, 30, 40}, {40, 40, 40, 40}}, false},
      {"a panel beside it", {{70, 20, 30, 50}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OcclusionForm form;
    form.SetClientSize(200, 200);
    auto* control = static_cast<CountingControl*>(form.InsertComponent(std::make_unique<CountingControl>()));
    control->SetParent(&form);
    control->SetBounds(beneath);
    for (const Rect& r : c.covers) {
      auto* panel = static_cast<tk::TPanel*>(form.InsertComponent(std::make_unique<tk::TPanel>()));
      panel->SetParent(&form);
      panel->SetBounds(r);
    }
    backend::HeadlessWindow window(form);
    EXPECT_EQ(control->paints > 0, c.painted);
  }
}

// Hiding a cover uncovers what lies beneath: it is painted where the cover was, and only then.
TEST(Occlusion, HidingTheCoverPaintsWhatWasBeneath) {
  testing_support::StartPlatform();
  OcclusionForm form;
  form.SetClientSize(200, 200);
  auto* control = static_cast<CountingControl*>(form.InsertComponent(std::make_unique<CountingControl>()));
  control->SetParent(&form);
  control->SetBounds({20, 20, 50, 50});
  auto* left = static_cast<tk::TPanel*>(form.InsertComponent(std::make_unique<tk::TPanel>()));
  left->SetParent(&form);
  left->SetBounds({20, 20, 25, 50});
  auto* right = static_cast<tk::TPanel*>(form.InsertComponent(std::make_unique<tk::TPanel>()));
  right->SetParent(&form);
  right->SetBounds({45, 20, 25, 50});
  backend::HeadlessWindow window(form);
  EXPECT_EQ(control->paints, 0);

  right->SetVisible(false);
  window.Render();
  EXPECT_EQ(control->paints, 1);
  EXPECT_EQ(window.Pixel(60, 40), tk::ColorToRgb(form.Color())) << "the form's background shows where the tile was";
}

// The damage wholly on an opaque child leaves its container unpainted; damage that reaches past the
// child has the container paint only the part outside it.
TEST(Occlusion, AContainerPaintsOnlyWhatItsOpaqueChildrenLeaveShowing) {
  testing_support::StartPlatform();
  OcclusionForm form;
  form.SetClientSize(200, 200);
  auto* container = static_cast<CountingContainer*>(form.InsertComponent(std::make_unique<CountingContainer>()));
  container->SetParent(&form);
  container->SetBounds({10, 10, 150, 150});
  auto* panel = static_cast<tk::TPanel*>(form.InsertComponent(std::make_unique<tk::TPanel>()));
  panel->SetParent(container);
  panel->SetBounds({20, 20, 60, 60});  // (30, 30) in the form
  backend::HeadlessWindow window(form);
  ASSERT_EQ(container->paints, 1);
  EXPECT_EQ(container->clip, (Rect{0, 0, 150, 150}));

  form.InvalidateFormRect({40, 40, 20, 20});
  window.Render();
  EXPECT_EQ(container->paints, 1) << "damage wholly on the panel";

  form.InvalidateFormRect({20, 40, 30, 20});
  window.Render();
  EXPECT_EQ(container->paints, 2);
  EXPECT_EQ(container->clip, (Rect{10, 30, 10, 20})) << "only the part left of the panel";

  panel->SetVisible(false);
  window.Render();
  EXPECT_EQ(container->paints, 3);
  EXPECT_EQ(container->clip, (Rect{20, 20, 60, 60})) << "where the panel was";
}

}  // namespace
