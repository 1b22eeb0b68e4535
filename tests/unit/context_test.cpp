// The toolkit context: what one context registers, installs or replaces is its own, switching back
// brings all of it back, and once the last one is gone nothing quietly keeps using its state. Its
// font service (with fontconfig's configuration and FreeType's library) ends with it.
#include <cairo-ft.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/fonts/fontconfig_fonts.h"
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
  auto fonts = std::make_unique<backend::HeadlessFonts>();
  tk::FontProvider* fonts_of_a = fonts.get();
  tk::Context* a = tk::CreateContext();
  tk::Context* b = tk::CreateContext();
  std::vector<std::string> reported_in_a;
  Silent listener;

  tk::SetCurrentContext(a);
  tk::RegisterBuiltins(std::move(fonts), jpeg::Decode);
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
  EXPECT_EQ(tk::Fonts::Provider(), fonts_of_a);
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

// Text drawn black on white with a sized font; the pixels, to compare.
std::vector<std::uint32_t> Drawn(cairo_scaled_font_t* font) {
  tk::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 24));
  {
    tk::ContextPtr cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_set_scaled_font(cr.get(), font);
    cairo_move_to(cr.get(), 2, 18);
    cairo_show_text(cr.get(), "Вопрос 20");
  }
  cairo_surface_flush(surface.get());
  std::vector<std::uint32_t> pixels(120 * 24);
  auto* data = cairo_image_surface_get_data(surface.get());
  for (int y = 0; y < 24; ++y)
    std::memcpy(&pixels[y * 120], data + y * cairo_image_surface_get_stride(surface.get()), 120 * 4);
  return pixels;
}

FT_Library LibraryOf(cairo_scaled_font_t* font) {
  FT_Face face = cairo_ft_scaled_font_lock_face(font);
  FT_Library library = face ? face->glyph->library : nullptr;
  cairo_ft_scaled_font_unlock_face(font);
  return library;
}

TEST_F(ContextTest, EachContextHasItsOwnFontsAndEndingOneLeavesTheOtherDrawing) {
  const tk::TFont font{"MS Sans Serif", 13, false};
  tk::Context* a = tk::CreateContext();
  tk::Context* b = tk::CreateContext();
  tk::SetCurrentContext(a);
  tk::RegisterBuiltins(std::make_unique<backend::FontconfigFonts>(), jpeg::Decode);
  tk::FontProvider* fonts_of_a = tk::Fonts::Provider();
  // As cairo's own caches may: a sized font of a's, held past a's end.
  tk::ScaledFontPtr kept(cairo_scaled_font_reference(tk::Fonts::Scaled(font)));
  FT_Library library_of_a = LibraryOf(kept.get());

  tk::SetCurrentContext(b);
  tk::RegisterBuiltins(std::make_unique<backend::FontconfigFonts>(), jpeg::Decode);
  EXPECT_NE(tk::Fonts::Provider(), fonts_of_a);
  EXPECT_NE(LibraryOf(tk::Fonts::Scaled(font)), library_of_a) << "each font service loads into its own library";
  EXPECT_NE(cairo_scaled_font_get_font_face(tk::Fonts::Scaled(font)), cairo_scaled_font_get_font_face(kept.get()));
  std::vector<std::uint32_t> before = Drawn(tk::Fonts::Scaled(font));
  ASSERT_NE(before, std::vector<std::uint32_t>(before.size(), before[0])) << "the text drew nothing";

  tk::DestroyContext(a);
  EXPECT_EQ(tk::CurrentContext(), b);
  EXPECT_EQ(Drawn(tk::Fonts::Scaled(font)), before) << "b draws on after a has gone";
  // The same face and size: the same pixels, from a face whose service has gone.
  EXPECT_EQ(Drawn(kept.get()), before);
  kept.reset();
  tk::DestroyContext(b);
}

// The context owns its font service: another one put in its place, or the context's end, ends it.
// (Under the leak checker a service the context lost track of would show as a leak.)
TEST_F(ContextTest, AFontServiceEndsWhenReplacedAndWithItsContext) {
  struct Watched : backend::HeadlessFonts {
    explicit Watched(int* ended) : ended(ended) {}
    ~Watched() override { ++*ended; }
    int* ended;
  };
  int ended = 0;
  tk::Context* context = tk::CreateContext();
  tk::SetCurrentContext(context);
  tk::RegisterBuiltins(std::make_unique<Watched>(&ended), jpeg::Decode);
  EXPECT_GT(tk::Fonts::Metrics(tk::TFont{}).Height(), 0);
  tk::RegisterBuiltins(std::make_unique<Watched>(&ended), jpeg::Decode);
  EXPECT_EQ(ended, 1) << "the replaced service";
  EXPECT_GT(tk::Fonts::Metrics(tk::TFont{}).Height(), 0) << "sized fonts of the old service were dropped";
  tk::DestroyContext(context);
  EXPECT_EQ(ended, 2) << "the context's own service ends with it";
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
